// Large scenes: a frame of a settled pile of 32-point bodies at 10, 100, 1,000 and 10,000 bodies,
// on one thread and on every core, the collision pass, the steps and the blow-up check apart,
// and the memory a body takes. The pile settles once per size before it is timed.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"
#include "scene/scene_threads.h"
#include "softbody/watched_step.h"

namespace {

// COUNT bodies in staggered rows above the floor of a box about twice as wide as the pile is high,
// dropped to pack into a pile, as the shipped pile scenes do.
SceneDescription Pile(int count) {
  const int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(count * 2.0))));
  const int rows = (count + columns - 1) / columns;
  const float spacing_x = 1.8f, spacing_y = 2.0f;
  const float half_width = columns * spacing_x / 2 + 2.0f;
  SceneDescription s;
  s.world = {-half_width, -2.0f, half_width, rows * spacing_y + 4.0f, -9.81f, 0.01111f, 2};
  for (int k = 0; k < count; ++k) {
    const int row = k / columns, column = k % columns;
    s.bodies.push_back({-half_width + 2.0f + spacing_x * (column + 0.25f + 0.5f * (row % 2)),
                        -1.0f + spacing_y * (row + 0.5f), 0.4f, 1.0f, 10.0f, 32,
                        DefaultBodyColour(k), false});
  }
  return s;
}

constexpr int SETTLING_FRAMES = 1200;  // some thirteen seconds of world time

// The settled pile of each size, built once.
const Scene& SettledPile(int count) {
  static std::map<int, std::unique_ptr<Scene>> piles;
  std::unique_ptr<Scene>& pile = piles[count];
  if (!pile) {
    InstallSceneMouse();
    pile = std::make_unique<Scene>();
    BuildScene(*pile, Pile(count));
    SetSceneThreads(0);
    for (int frame = 0; frame < SETTLING_FRAMES; ++frame) StepScene(*pile);
  }
  return *pile;
}

// A working copy of the settled pile, with the world's settings in place.
void CopyPile(const Scene& from, Scene& to) {
  BuildScene(to, from.description);
  std::copy(from.storage.get(), from.storage.get() + from.description.bodies.size(),
            to.storage.get());
}

// The settled pile's state again, bodies and the collision pass's working memory: the tests of
// the frame after settling start from the segments that crossed in the settling's last frame, as
// in a running scene, not from those of the round before, which are the same frame's.
void RestorePile(const Scene& from, Scene& to) {
  std::copy(from.storage.get(), from.storage.get() + from.description.bodies.size(),
            to.storage.get());
  to.collisions = from.collisions;
}

void Report(benchmark::State& state, int count) {
  state.counters["bodies"] = count;
  state.counters["scene threads"] = SceneThreadCount();
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Arguments: bodies, threads (0: every core).
void BM_PileFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Scene& settled = SettledPile(count);
  Scene scene;
  CopyPile(settled, scene);
  SetSceneThreads(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    // Every round times the same frame, the first after settling: left to run on, the pile
    // changes (some bodies are drawn out long by the spring of their last point), and so would
    // the cost.
    state.PauseTiming();
    RestorePile(settled, scene);
    state.ResumeTiming();
    StepScene(scene);
  }
  Report(state, count);
  state.counters["pairs"] = static_cast<double>(CandidatePairCount(scene.collisions));
  SetSceneThreads(0);
}

// Out of line, so that a profiler can be pointed at the timed pass alone.
[[gnu::noinline]] void TimedCollisionPass(std::span<GELVA2D_POLYGON> bodies,
                                          CollisionPassBuffers& buffers) {
  RunCollisionPass(bodies, 2, buffers);
}

void BM_PileCollisionPass(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Scene& settled = SettledPile(count);
  Scene scene;
  CopyPile(settled, scene);
  SetSceneThreads(static_cast<int>(state.range(1)));
  const std::span<GELVA2D_POLYGON> bodies = scene.bodies();
  // Every round times the pass of the frame after settling (see BM_PileFrame), on its own: it
  // takes every body's shape itself, where a frame's pass finds them taken after the steps.
  for (auto _ : state) {
    state.PauseTiming();
    RestorePile(settled, scene);
    scene.collisions.taken_bodies = -1;
    state.ResumeTiming();
    TimedCollisionPass(bodies, scene.collisions);
  }
  Report(state, count);
  SetSceneThreads(0);
}

// The steps of a frame on the settled pile, each watching its body's numbers when CHECK is set,
// as StepScene does until a world blows up, and asking early for the records of the bodies ahead
// as it does.
void StepPile(benchmark::State& state, bool check) {
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  CopyPile(SettledPile(count), scene);
  SetSceneThreads(static_cast<int>(state.range(1)));
  const std::span<GELVA2D_POLYGON> bodies = scene.bodies();
  GELVA2D_UPDATE(scene.description.world.time_step);
  std::atomic<std::int64_t> non_finite{0};
  for (auto _ : state) {
    SceneParallelFor(count, 32, [&](std::int64_t begin, std::int64_t end) {
      for (std::int64_t i = begin; i < end; ++i) {
        if (i + RECORDS_AHEAD < end)
          PrefetchBodyRecords(bodies[i + RECORDS_AHEAD].BODY, bodies[i].BODY.NUMPOINTS);
        if (!check) {
          bodies[i].BODY.UPDATE(GELVA2D_DELTA, GELVA2D_EANABLEALLAIR);
        } else if (!StepBodyWatchingNumbers(bodies[i].BODY, GELVA2D_DELTA, GELVA2D_EANABLEALLAIR)) {
          non_finite.fetch_add(1);
        }
      }
    });
  }
  Report(state, count);
  if (check) state.counters["not finite"] = static_cast<double>(non_finite.load());
  SetSceneThreads(0);
}

void BM_PileSteps(benchmark::State& state) {
  StepPile(state, false);
}

// The difference to BM_PileSteps is what the blow-up check costs a frame, the body's numbers
// still at hand from its step.
void BM_PileStepsWithBlowUpCheck(benchmark::State& state) {
  StepPile(state, true);
}

// A separate pass over every number of every body (BodyIsFinite), from memory, on one thread:
// what the check would cost a frame were it not done inside the steps.
void BM_PileBlowUpCheck(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Scene& settled = SettledPile(count);
  const std::span<const GELVA2D_POLYGON> bodies = settled.bodies();
  for (auto _ : state) {
    std::int64_t finite = 0;
    for (const GELVA2D_POLYGON& body : bodies) finite += BodyIsFinite(body.BODY) ? 1 : 0;
    benchmark::DoNotOptimize(finite);
  }
  Report(state, count);
}

// What a body of the settled 10,000-body pile costs in memory: its records and its share of the
// collision pass's working memory.
void BM_MemoryPerBody(benchmark::State& state) {
  const int count = 10000;
  Scene scene;
  CopyPile(SettledPile(count), scene);
  StepScene(scene);
  const CollisionPassBuffers& b = scene.collisions;
  auto bytes = [](const auto& v) { return static_cast<double>(v.capacity() * sizeof v[0]); };
  const double work = bytes(b.boxes) + bytes(b.ring_start) + bytes(b.ring_points) + bytes(b.rings) +
                      bytes(b.plain) + bytes(b.kind) + bytes(b.ranges) + bytes(b.extents) +
                      bytes(b.cell_start) + bytes(b.cell_bodies) + bytes(b.outsiders) +
                      bytes(b.cell_fill) + bytes(b.partner_slots) + bytes(b.pair_count) +
                      bytes(b.pairs) + bytes(b.last_pair_count) + bytes(b.last_pairs) +
                      bytes(b.position_start) + bytes(b.positions) + bytes(b.next_positions) +
                      bytes(b.response_start) + bytes(b.responses) + bytes(b.last_movable);
  for (auto _ : state) benchmark::DoNotOptimize(work);
  state.counters["record bytes/body"] = sizeof(GELVA2D_POLYGON);
  state.counters["pass bytes/body"] = work / count;
  state.counters["description bytes/body"] = sizeof(SceneBody);
}

// A pile of another layout: 200 x 50 balls of 32 points in a wide, low box, put in as two grids
// (the even rows, then the odd rows), so that bodies numbered far apart lie side by side.
constexpr const char* WIDE_LOW_PILE = R"(
[world]
min = [-100.0, -2.0]
max = [100.0, 60.0]
gravity = -9.81

[[grid]]
origin = [-99.0, -1.0]
count = [200, 25]
spacing = [0.99, 2.2]
radius = 0.4
mass = 1.0
pressure = 10.0
points = 32

[[grid]]
origin = [-98.5, 0.1]
count = [199, 25]
spacing = [0.99, 2.2]
radius = 0.4
mass = 1.0
pressure = 10.0
points = 32
)";

constexpr int WIDE_LOW_SETTLING_FRAMES = 600;
constexpr int WIDE_LOW_TIMED_FRAMES = 300;

// Frames 601 to 900 of the wide, low pile, per frame. Argument: threads (0: every core).
void BM_WideLowPileFrame(benchmark::State& state) {
  static std::unique_ptr<Scene> settled;
  if (!settled) {
    SceneDescription description;
    SceneFileError error;
    if (!ParseSceneText(WIDE_LOW_PILE, "wide-low pile", description, error)) {
      state.SkipWithError(error.message.c_str());
      return;
    }
    InstallSceneMouse();
    settled = std::make_unique<Scene>();
    BuildScene(*settled, description);
    SetSceneThreads(0);
    for (int frame = 0; frame < WIDE_LOW_SETTLING_FRAMES; ++frame) StepScene(*settled);
  }
  Scene scene;
  CopyPile(*settled, scene);
  SetSceneThreads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    RestorePile(*settled, scene);
    state.ResumeTiming();
    for (int frame = 0; frame < WIDE_LOW_TIMED_FRAMES; ++frame) StepScene(scene);
  }
  Report(state, static_cast<int>(settled->description.bodies.size()));
  state.counters["frames/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * WIDE_LOW_TIMED_FRAMES, benchmark::Counter::kIsRate);
  SetSceneThreads(0);
}

const std::vector<std::int64_t> SIZES = {10, 100, 1000, 10000};
const std::vector<std::int64_t> THREADS = {1, 0};

BENCHMARK(BM_PileFrame)
    ->ArgsProduct({SIZES, THREADS})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PileCollisionPass)
    ->ArgsProduct({SIZES, THREADS})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PileSteps)
    ->ArgsProduct({SIZES, THREADS})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PileStepsWithBlowUpCheck)
    ->ArgsProduct({{1000}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PileBlowUpCheck)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WideLowPileFrame)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_MemoryPerBody)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
