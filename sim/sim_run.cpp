/*
 * Runs the frame loop: for each frame the mouse is set from the drags, the caller's hook steps the
 * scene, and the chosen frames go out as CSV rows. MakeSimScene has to fill the scene first, since
 * the loop counts on from the frame number stored in it. The state is saved only once the loop and
 * the output have succeeded.
 */
#include "sim/sim_run.h"

#include <cstdio>
#include <string>

#include "scene/scene_csv.h"
#include "scene/scene_state_file.h"
#include "sim/progress.h"
#include "sim/scripted_mouse.h"

namespace {
void PrintBodies(const Scene& scene, long long frame) {
  // Kept from frame to frame: it grows to a frame's rows once.
  static std::string rows;
  rows.clear();
  AppendSceneCsvRows(scene, frame, rows);
  std::fwrite(rows.data(), 1, rows.size(), stdout);
}
}  // namespace

void StepWithoutDrawing(Scene& scene, long long /*frame*/, void* /*context*/) {
  StepScene(scene);
}

long long NextPrintedFrame(const SimOptions& options, long long last, long long frame) {
  if (frame >= last) return 0;
  if (!options.every_given) return last;
  // Rounds to the next multiple strictly after FRAME: with every 3 and last 10, frame 3 gives 6,
  // and frame 9 gives 12, which is cut to 10.
  const long long next = (frame / options.every + 1) * options.every;
  return next < last ? next : last;
}

void MakeSimScene(SimOptions& options, Scene& scene) {
  if (options.state) {
    scene = std::move(*options.state);
    // Dropped once moved from, so a later call would build from the description.
    options.state.reset();
  } else {
    BuildScene(scene, options.scene);
  }
}

int RunSimulation(const SimOptions& options, Scene& scene, const SimFrameHooks& hooks) {
  std::puts(SCENE_CSV_HEADER);
  SimProgress progress;
  BeginProgress(progress, options.frames);
  // Frame numbers go on from a loaded state's; --every counts from the scene's start.
  const long long first = scene.frame + 1;
  const long long last = scene.frame + options.frames;
  for (long long frame = first; frame <= last; ++frame) {
    SetScriptedMouse(scene, options.drags, frame);
    hooks.step(scene, frame, hooks.context);
    if (scene.blow_up.frame == frame) {
      // Said once, in the frame it happened; the rows stay what the model computes.
      EndProgress(progress);
      std::fprintf(stderr, "gelva2d-sim: %s\n",
                   DescribeBlowUp(scene.description, scene.blow_up).c_str());
    }
    ShowProgress(progress, frame - first + 1);
    const bool multiple = options.every_given && frame % options.every == 0;
    if (!multiple && frame != last) continue;
    PrintBodies(scene, frame);
    if (hooks.printed == nullptr) continue;
    const std::string error =
        hooks.printed(frame, NextPrintedFrame(options, last, frame), hooks.context);
    if (!error.empty()) {
      EndProgress(progress);
      // This return skips the final flush, so the rows already printed are pushed out here.
      std::fflush(stdout);
      std::fprintf(stderr, "gelva2d-sim: %s\n", error.c_str());
      return 1;
    }
  }
  EndProgress(progress);
  // A failed write of buffered rows may show only at the flush, and no state is saved after one.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("gelva2d-sim: writing the output");
    return 1;
  }
  if (!options.save_state.empty()) {
    if (const std::string error = SaveSceneState(scene, options.save_state); !error.empty()) {
      std::fprintf(stderr, "gelva2d-sim: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
