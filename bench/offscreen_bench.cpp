// Frames per second of the demo's scene drawn off screen at 800 x 600 through EGL (no X
// server), as gelva2d-sim --png and --gif draw them: the frame alone (finished on the GPU or
// software renderer), then with reading the pixels back, and with writing them as PNG or GIF.

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "demo/demo.h"
#include "offscreen/egl_offscreen.h"
#include "offscreen/gif_animation.h"
#include "offscreen/offscreen_scene.h"
#include "offscreen/png_frames.h"
#include "sim/scripted_mouse.h"

namespace {
constexpr int W = 800, H = 600;
std::vector<std::uint8_t> pixels(static_cast<std::size_t>(W) * H * 4);
std::string scratch;

void OpenScene() {
  static bool open = false;
  if (open) return;
  open = true;
  std::string error;
  if (!OpenOffscreenScene(W, H, &error)) {
    std::fprintf(stderr, "bench-offscreen: %s\n", error.c_str());
    std::exit(1);
  }
  InstallScriptedMouse();
  char pattern[] = "/tmp/gelva2d-bench-XXXXXX";
  scratch = mkdtemp(pattern);
  std::fprintf(stderr, "bench-offscreen: %s\n", OffscreenRendererName().c_str());
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations());
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_OffscreenFrame(benchmark::State& state) {
  OpenScene();
  for (auto _ : state) {
    OPENGL_DRAW();
    glFinish();
  }
  Report(state);
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OffscreenFrameReadBack(benchmark::State& state) {
  OpenScene();
  for (auto _ : state) {
    OPENGL_DRAW();
    ReadOffscreenPixels(W, H, pixels.data());
    benchmark::DoNotOptimize(pixels.data());
  }
  Report(state);
}
BENCHMARK(BM_OffscreenFrameReadBack)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OffscreenFramePng(benchmark::State& state) {
  OpenScene();
  PngFrames png;
  OpenPngFrames(scratch + "/png", W, H, png);
  long long frame = 0;
  for (auto _ : state) {
    OPENGL_DRAW();
    ReadOffscreenPixels(W, H, pixels.data());
    // The same few names over and over, so the benchmark does not fill the disk.
    if (!WritePngFrame(png, ++frame % 8, pixels.data()).empty()) state.SkipWithError("PNG");
  }
  Report(state);
}
BENCHMARK(BM_OffscreenFramePng)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OffscreenFrameGif(benchmark::State& state) {
  OpenScene();
  GifAnimation gif;
  OpenGifAnimation(scratch + "/run.gif", W, H, gif);
  for (auto _ : state) {
    OPENGL_DRAW();
    ReadOffscreenPixels(W, H, pixels.data());
    if (!AddGifPicture(gif, pixels.data(), 3).empty()) state.SkipWithError("GIF");
  }
  Report(state);
  AbandonGifAnimation(gif);
}
BENCHMARK(BM_OffscreenFrameGif)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
  CloseOffscreenScene();
  return 0;
}
