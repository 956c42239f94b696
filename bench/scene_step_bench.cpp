// Frames of a scene file's world stepped from C++, as gelva2d-sim steps them (the scene mouse set
// before each frame, then StepScene), timed from the first frame to the last: building the scene
// is not timed. bench/python_step_bench.py times the same frames stepped by the Python module
// against this.
//
//   bench-scene-step [benchmark flags] [SCENE_FILE [FRAMES]]
//
// Without a file it steps the shipped pile (scenes/pile.toml) 300 frames. Each repetition builds
// the scene anew and steps the same frames; "min" is the fastest repetition.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"

namespace {

void StepFrames(benchmark::State& state, const SceneDescription& description, long long frames) {
  // One frame beforehand, untimed, on a scene of its own, as the Python side takes one: the worker
  // threads are started before any timing, in both.
  Scene warm;
  InstallSceneMouse();
  BuildScene(warm, description);
  StepScene(warm);
  for (auto _ : state) {
    // A new scene, as every Python round loads one: the collision pass's working memory starts
    // empty and grows in the first frames, in both.
    Scene scene;
    InstallSceneMouse();
    BuildScene(scene, description);
    const auto start = std::chrono::steady_clock::now();
    for (long long frame = 0; frame < frames; ++frame) {
      SetSceneMouse(scene, false, 0.0f, 0.0f);
      StepScene(scene);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(scene.storage[0].BODY.POINTS[1].POS);
    state.SetIterationTime(took.count());
  }
  state.counters["bodies"] = static_cast<double>(description.bodies.size());
  state.counters["frames"] = static_cast<double>(frames);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string file = argc > 1 ? argv[1] : GELVA2D_SCENES_DIR "/pile.toml";
  const long long frames = argc > 2 ? std::atoll(argv[2]) : 300;
  if (argc > 3 || frames < 1) {
    std::fprintf(stderr, "usage: bench-scene-step [benchmark flags] [SCENE_FILE [FRAMES]]\n");
    return 2;
  }
  SceneDescription description;
  SceneFileError error;
  if (!LoadSceneFile(file, description, error)) {
    std::fprintf(stderr, "%s\n", FormatSceneFileError(error).c_str());
    return 2;
  }
  benchmark::RegisterBenchmark("StepScene", &StepFrames, description, frames)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("min", [](const std::vector<double>& times) {
        return *std::min_element(times.begin(), times.end());
      });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
