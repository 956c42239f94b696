// A scene as a value: a snapshot (copy) of the 10,000-body pile against one of its frames, its
// state file's bytes written and read back, and how many bytes a body of 32 points takes.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"
#include "scene/scene_state_file.h"
#include "scene/scene_threads.h"

namespace {

constexpr int SETTLING_FRAMES = 600;  // some seven seconds: the balls piled up

// The shipped 10,000-body pile, some way into its fall: built once.
const Scene& Pile() {
  static std::unique_ptr<Scene> pile;
  if (!pile) {
    InstallSceneMouse();
    SceneDescription description;
    SceneFileError error;
    if (!LoadSceneFile(GELVA2D_SCENES_DIR "/pile-10000.toml", description, error)) std::abort();
    pile = std::make_unique<Scene>();
    BuildScene(*pile, description);
    SetSceneThreads(0);
    for (int frame = 0; frame < SETTLING_FRAMES; ++frame) StepScene(*pile);
  }
  return *pile;
}

void Report(benchmark::State& state, const Scene& scene) {
  state.counters["bodies"] = static_cast<double>(scene.bodies().size());
  state.counters["scene threads"] = SceneThreadCount();
}

// One frame of the pile, each round from the same state. Argument: threads (0: every core).
void BM_Pile10000Frame(benchmark::State& state) {
  const Scene& pile = Pile();
  SetSceneThreads(static_cast<int>(state.range(0)));
  Scene scene = pile;
  for (auto _ : state) {
    state.PauseTiming();
    scene = pile;
    state.ResumeTiming();
    StepScene(scene);
  }
  Report(state, pile);
  SetSceneThreads(0);
}
BENCHMARK(BM_Pile10000Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A snapshot: the whole scene copied, into new memory as a program's first snapshot is.
void BM_Pile10000Copy(benchmark::State& state) {
  const Scene& pile = Pile();
  for (auto _ : state) {
    Scene copy = pile;
    benchmark::DoNotOptimize(copy.storage.get());
  }
  Report(state, pile);
}
BENCHMARK(BM_Pile10000Copy)->Unit(benchmark::kMillisecond)->UseRealTime();

// A snapshot taken again over the previous one, as the demo's S key does: no new memory.
void BM_Pile10000CopyOver(benchmark::State& state) {
  const Scene& pile = Pile();
  Scene copy = pile;
  for (auto _ : state) {
    copy = pile;
    benchmark::DoNotOptimize(copy.storage.get());
  }
  Report(state, pile);
}
BENCHMARK(BM_Pile10000CopyOver)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pile10000StateBytes(benchmark::State& state) {
  const Scene& pile = Pile();
  std::size_t size = 0;
  for (auto _ : state) size = SceneStateBytes(pile).size();
  Report(state, pile);
  state.counters["file bytes"] = static_cast<double>(size);
  state.SetBytesProcessed(static_cast<std::int64_t>(size) * state.iterations());
}
BENCHMARK(BM_Pile10000StateBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pile10000FromStateBytes(benchmark::State& state) {
  const Scene& pile = Pile();
  const std::vector<unsigned char> bytes = SceneStateBytes(pile);
  for (auto _ : state) {
    Scene loaded;
    if (!SceneFromStateBytes(bytes, loaded).empty()) std::abort();
    benchmark::DoNotOptimize(loaded.storage.get());
  }
  Report(state, pile);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(BM_Pile10000FromStateBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The state file's bytes a body of 32 points takes: the demo's world with and without its
// third body (all three have 32 points).
void BM_StateFileBytesPer32PointBody(benchmark::State& state) {
  InstallSceneMouse();
  SceneDescription three = DemoSceneDescription();
  SceneDescription two = three;
  two.bodies.pop_back();
  Scene with_three, with_two;
  BuildScene(with_three, three);
  BuildScene(with_two, two);
  double per_body = 0;
  for (auto _ : state)
    per_body = static_cast<double>(SceneStateBytes(with_three).size()) -
               static_cast<double>(SceneStateBytes(with_two).size());
  state.counters["bytes a body"] = per_body;
}
BENCHMARK(BM_StateFileBytesPer32PointBody);

}  // namespace

BENCHMARK_MAIN();
