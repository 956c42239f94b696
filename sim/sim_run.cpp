#include "sim/sim_run.h"

#include <cstdio>

#include "sim/progress.h"
#include "sim/scripted_mouse.h"

namespace {
void PrintBodies(const Scene& scene, long long frame) {
  const std::span<const GELVA2D_POLYGON> bodies = scene.bodies();
  for (std::size_t b = 0; b < bodies.size(); ++b) {
    const GELVA2D_BODY& body = bodies[b].BODY;
    for (int i = 1; i <= body.NUMPOINTS; ++i) {
      const GELVA2D_POINT& p = body.POINTS[i];
      std::printf("%lld,%zu,%d,%.9g,%.9g,%.9g,%.9g\n", frame, b, i, p.POS.X, p.POS.Y, p.VEL.X,
                  p.VEL.Y);
    }
  }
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
  std::puts("frame,body,point,x,y,vx,vy");
  SimProgress progress;
  BeginProgress(progress, options.frames);
  for (long long frame = 1; frame <= options.frames; ++frame) {
    SetScriptedMouse(options.drags, frame);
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
