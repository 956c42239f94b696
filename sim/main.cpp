// gelva2d-sim: the demo's soft-body world, stepped without drawing, printed as CSV.

#include <cstdio>

#include "sim/demo_scene.h"
#include "sim/scripted_mouse.h"
#include "sim/sim_options.h"

namespace {
GELVA2D_POLYGON POLY[demo_scene::BODY_COUNT];

void PrintBodies(long long frame) {
  for (int b = 0; b < demo_scene::BODY_COUNT; ++b) {
    const GELVA2D_BODY& body = POLY[b].BODY;
    for (int i = 1; i <= body.NUMPOINTS; ++i) {
      const GELVA2D_POINT& p = body.POINTS[i];
      std::printf("%lld,%d,%d,%.9g,%.9g,%.9g,%.9g\n", frame, b, i, p.POS.X, p.POS.Y, p.VEL.X,
                  p.VEL.Y);
    }
  }
}
}  // namespace

int main(int argc, char** argv) {
  SimOptions options;
  const std::string error = ParseSimOptions(argc, argv, options);
  if (!error.empty()) {
    std::fprintf(stderr, "gelva2d-sim: %s\nTry 'gelva2d-sim --help'.\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(SIM_USAGE, stdout);
    return 0;
  }

  demo_scene::Build(POLY);
  // The first body's mouse spring runs every frame, as in the demo; without --drag the button
  // is never held, so it only keeps choosing the point nearest its anchor.
  InstallScriptedMouse();
  std::puts("frame,body,point,x,y,vx,vy");
  for (long long frame = 1; frame <= options.frames; ++frame) {
    StepFrameWithScriptedMouse(POLY, options.drags, frame);
    if (frame % options.every == 0 || frame == options.frames) PrintBodies(frame);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("gelva2d-sim: writing the output");
    return 1;
  }
  return 0;
}
