#include "sim/sim_run.h"

#include <cstdio>
#include <string>

#include "scene/scene_csv.h"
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

long long NextPrintedFrame(const SimOptions& options, long long frame) {
  if (frame >= options.frames) return 0;
  const long long next = (frame / options.every + 1) * options.every;
  return next < options.frames ? next : options.frames;
}

int RunSimulation(const SimOptions& options, Scene& scene, const SimFrameHooks& hooks) {
  std::puts(SCENE_CSV_HEADER);
  SimProgress progress;
  BeginProgress(progress, options.frames);
  for (long long frame = 1; frame <= options.frames; ++frame) {
    SetScriptedMouse(scene, options.drags, frame);
    hooks.step(scene, frame, hooks.context);
    if (scene.blow_up.frame == frame) {
      // Said once, in the frame it happened; the rows stay what the model computes.
      EndProgress(progress);
      std::fprintf(stderr, "gelva2d-sim: %s\n",
                   DescribeBlowUp(scene.description, scene.blow_up).c_str());
    }
    ShowProgress(progress, frame);
    if (frame % options.every != 0 && frame != options.frames) continue;
    PrintBodies(scene, frame);
    if (hooks.printed == nullptr) continue;
    const std::string error = hooks.printed(frame, NextPrintedFrame(options, frame), hooks.context);
    if (!error.empty()) {
      EndProgress(progress);
      std::fflush(stdout);
      std::fprintf(stderr, "gelva2d-sim: %s\n", error.c_str());
      return 1;
    }
  }
  EndProgress(progress);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("gelva2d-sim: writing the output");
    return 1;
  }
  return 0;
}
