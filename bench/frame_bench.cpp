// Cost of one demo frame (collisions, three body steps, drawing, swap) on the software renderer,
// next to the cost of an empty frame (clear and swap only), and of a frame of the 1,000-body pile.
// Needs an X display.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "demo/demo.h"
#include "render/gl_state.h"
#include "render/lighting.h"
#include "render/picking.h"
#include "scene/scene_file.h"
#include "softbody/mouse_spring.h"
#include "window/framework_state.h"
#include "window/platform/gl_context.h"
#include "window/window_lifecycle.h"

namespace {
void OpenDemoWindow() {
  static bool open = false;
  if (open) return;
  open = true;
  MOUSESPRINGUNPROJECT = &GETMOUSEINWORLD;  // as the demo installs it at start-up
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("Corvane Gelva 2D benchmark", 800, 600, 32, false);
  OPENGL_INIT(100, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  OPENGL_CREATELIST();
}

void BM_EmptyFrame(benchmark::State& state) {
  OpenDemoWindow();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SwapBuffers(DCWINDOW);
  }
  glFinish();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_DemoFrame(benchmark::State& state) {
  OpenDemoWindow();
  for (auto _ : state) {
    OPENGL_DRAW();
    SwapBuffers(DCWINDOW);
  }
  glFinish();
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMicrosecond);

// The demo's frame with the shipped 1,000-body pile, settled, drawn and swapped.
void BM_DemoFramePile1000(benchmark::State& state) {
  OpenDemoWindow();
  static bool built = false;
  if (!built) {
    built = true;
    SceneFileError error;
    if (!LoadSceneFile(GELVA2D_SCENES_DIR "/pile-1000.toml", SCENEDESCRIPTION, error)) {
      state.SkipWithError(FormatSceneFileError(error).c_str());
      return;
    }
    OPENGL_CREATELIST();
    for (int frame = 0; frame < 600; ++frame) {
      OPENGL_DRAW();
      SwapBuffers(DCWINDOW);
    }
  }
  for (auto _ : state) {
    OPENGL_DRAW();
    SwapBuffers(DCWINDOW);
  }
  glFinish();
  state.counters["bodies"] = static_cast<double>(SCENE.bodies().size());
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DemoFramePile1000)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr) {
    std::fputs("bench-frame: needs an X display (make bench starts a virtual one)\n", stderr);
    return 1;
  }
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
