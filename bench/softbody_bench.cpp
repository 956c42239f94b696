// Cost of the simulation's hot paths: one body step, one ring taken for the collision tests, one
// collision test, one segment test, and a whole headless run of the demo's world.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "geometry/segment_intersection.h"
#include "scene/scene.h"
#include "sim/scripted_mouse.h"
#include "softbody/body.h"
#include "softbody/collision.h"
#include "softbody/ring_collision.h"

namespace {
GELVA2D_POLYGON g_body, g_first, g_second;

void BM_UpdateBody(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  GELVA2D_IINITWORLD(-10, -12, 10, 8, -9.81f);
  g_body.SETPOLYGON(-4, 3, 0.52f, 1, 85, points);
  for (auto _ : state) {
    g_body.BODY.UPDATE(0.01111f, false);
    benchmark::DoNotOptimize(g_body.BODY.POINTS[1].POS);
  }
  state.counters["points"] = points;
}
BENCHMARK(BM_UpdateBody)->Arg(32)->Arg(128);

// What a frame of many bodies spends on each body before its tests, the body's records at hand:
// whether it is a plain ring, its points taken.
void BM_TakeRingPoints(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  GELVA2D_IINITWORLD(-10, -12, 10, 8, -9.81f);
  g_body.SETPOLYGON(-4, 3, 0.52f, 1, 85, points);
  std::vector<float> room(static_cast<std::size_t>(GELVA2D_RINGROOM(g_body.BODY.NUMPOINTS)));
  GELVA2D_RINGPOINTS ring{};
  for (auto _ : state) {
    bool taken =
        GELVA2D_ISPLAINRING(g_body.BODY) && GELVA2D_TAKERINGPOINTS(g_body.BODY, room.data(), ring);
    benchmark::DoNotOptimize(taken);
    benchmark::DoNotOptimize(ring);
    benchmark::ClobberMemory();
  }
  state.counters["points"] = points;
}
BENCHMARK(BM_TakeRingPoints)->Arg(32)->Arg(128);

// A body's collision responses in a frame of many bodies, everything at hand: the responses to
// ARG neighbours, from their points as the pass took them.
void BM_RespondToAll(benchmark::State& state) {
  const int responses = static_cast<int>(state.range(0));
  GELVA2D_IINITWORLD(-10, -12, 10, 8, -9.81f);
  g_body.SETPOLYGON(-4, 3, 0.52f, 1, 85, 32);
  g_second.SETPOLYGON(-3.1f, 3, 0.52f, 1, 85, 32);
  const int points = g_second.BODY.NUMPOINTS;
  std::vector<TGLVECTOR> places(static_cast<std::size_t>(points * responses));
  std::vector<GELVA2D_RESPONSE> all;
  for (int r = 0; r < responses; ++r) {
    for (int i = 0; i < points; ++i)
      places[static_cast<std::size_t>(r * points + i)] = g_second.BODY.POINTS[i + 1].POS;
    all.push_back({places.data() + r * points, points, &g_second.BODY});
  }
  for (auto _ : state) {
    GELVA2D_RESPONDTOALL(g_body.BODY, all.data(), responses);
    benchmark::ClobberMemory();
  }
  state.counters["responses"] = responses;
}
BENCHMARK(BM_RespondToAll)->Arg(1)->Arg(3);

// Where the second demo-sized body (32 points, radius 0.52) sits relative to the first.
enum Placement { APART, BOXES_OVERLAP_ONLY, JUST_TOUCHING, DEEPLY_OVERLAPPING };
struct PlacementCase {
  const char* label;
  float x, y;  // the second body's centre; the first one's is (-4, 3)
};
constexpr PlacementCase PLACEMENTS[] = {
    {"apart", 4.0f, 1.5f},                  // the demo's start: nothing can touch
    {"boxes overlap only", -3.25f, 3.75f},  // diagonal near miss: boxes overlap, rings don't
    {"just touching", -2.96f, 3.0f},        // side by side, the outlines cross at one side
    {"deeply overlapping", -3.74f, 3.0f},   // half a radius apart
};

// One collision test between two bodies placed as given, in the given mode.
void BM_CheckCollision(benchmark::State& state) {
  const PlacementCase& placement = PLACEMENTS[state.range(0)];
  const int mode = static_cast<int>(state.range(1));
  GELVA2D_IINITWORLD(-10, -12, 10, 8, -9.81f);
  g_first.SETPOLYGON(-4, 3, 0.52f, 1, 85, 32);
  g_second.SETPOLYGON(placement.x, placement.y, 0.52f, 1, 85, 32);
  bool hit = false;
  for (auto _ : state) {
    hit = GELVA2D_CHECKCOLLISION(g_first.BODY, g_second.BODY, mode);
    benchmark::DoNotOptimize(hit);
  }
  state.SetLabel(std::string(placement.label) + (mode == GELVA2D_QUAD ? ", mode 0" : ", mode 2"));
  state.counters["hit"] = hit;
}
BENCHMARK(BM_CheckCollision)
    ->ArgsProduct({{APART, BOXES_OVERLAP_ONLY, JUST_TOUCHING, DEEPLY_OVERLAPPING},
                   {GELVA2D_HORIZONTAL_LINS, GELVA2D_QUAD}});

void BM_IntersectLines2D(benchmark::State& state) {
  TGLVECTOR p1{0, 0, 0}, p2{2, 2, 0}, p3{0, 2, 0}, p4{2, 0, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(p1);
    const bool hit = INTERSECTLINES2D(p1, p2, p3, p4);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_IntersectLines2D);

// What `gelva2d-sim --frames 600` computes, without printing: the demo's world built and run
// for 600 frames, with its mouse spring but no drag. Compare with 1800 times BM_UpdateBody/32.
void BM_HeadlessDemoRun600Frames(benchmark::State& state) {
  static Scene scene;
  const std::vector<DragPath> no_drags;
  const SceneDescription demo = DemoSceneDescription();
  InstallScriptedMouse();
  for (auto _ : state) {
    BuildScene(scene, demo);
    for (long long frame = 1; frame <= 600; ++frame)
      StepFrameWithScriptedMouse(scene, no_drags, frame);
    benchmark::DoNotOptimize(scene.bodies()[0].BODY.POINTS[1].POS);
  }
}
BENCHMARK(BM_HeadlessDemoRun600Frames)->Unit(benchmark::kMicrosecond);

// What a frame pays for its scene holding its own world: the world put in the globals and taken
// back, as every StepScene does. Compare with a six-hundredth of BM_HeadlessDemoRun600Frames.
void BM_SceneWorldInstallAndTakeBack(benchmark::State& state) {
  static Scene scene;
  InstallScriptedMouse();
  BuildScene(scene, DemoSceneDescription());
  for (auto _ : state) {
    const InstalledSceneWorld installed(scene.world);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SceneWorldInstallAndTakeBack);
}  // namespace
