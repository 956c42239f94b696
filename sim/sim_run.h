#pragma once
// The headless runner's loop, shared by gelva2d-sim and its picture-drawing helper: steps a
// scene frame by frame with the scripted mouse and prints the CSV rows of the chosen frames. How
// a frame is stepped, and what else happens at a printed frame, is the caller's.

#include <string>

#include "scene/scene.h"
#include "sim/sim_options.h"

struct SimFrameHooks {
  // Steps frame FRAME once; the scripted mouse for it is already in place.
  void (*step)(Scene& scene, long long frame, void* context);
  // Called after the rows of a printed frame; NEXT_PRINTED is the frame printed after it, or 0
  // when it is the last. Returns an empty string, or a message that ends the run with exit 1.
  std::string (*printed)(long long frame, long long next_printed, void* context);
  void* context;
};

// Steps the scene without drawing, exactly as the demo's frame steps it.
void StepWithoutDrawing(Scene& scene, long long frame, void* context);

// The frame printed after FRAME: the next multiple of --every, the LAST frame, or 0 after it.
long long NextPrintedFrame(const SimOptions& options, long long last, long long frame);

// The scene a run starts from: the one TakeSimOptions read from --load-state, or one built from
// OPTIONS.scene.
void MakeSimScene(SimOptions& options, Scene& scene);

// Runs OPTIONS.frames frames on SCENE (already built, or loaded at its frame F: then frames F + 1
// to F + N) and prints the CSV to standard output, then writes the state after the last frame
// when --save-state asks. A world that blows up is said once on standard error, in the frame it
// happens; the rows go on as the model computes them. Returns the exit status: 0, or 1 with a
// message on standard error.
int RunSimulation(const SimOptions& options, Scene& scene, const SimFrameHooks& hooks);
