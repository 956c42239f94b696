// Cost of the simulation's hot paths: one body step, one collision test, one segment test.

#include <benchmark/benchmark.h>

#include "geometry/segment_intersection.h"
#include "softbody/body.h"
#include "softbody/collision.h"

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

// Two demo bodies far apart: nothing hits, so every pair of springs is tested.
void BM_CheckCollisionNoContact(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  GELVA2D_IINITWORLD(-10, -12, 10, 8, -9.81f);
  g_first.SETPOLYGON(-4, 3, 0.52f, 1, 85, 32);
  g_second.SETPOLYGON(4, 1.5f, 0.52f, 1, 85, 32);
  for (auto _ : state) {
    const bool hit = GELVA2D_CHECKCOLLISION(g_first.BODY, g_second.BODY, mode);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["mode"] = mode;
}
BENCHMARK(BM_CheckCollisionNoContact)->Arg(GELVA2D_HORIZONTAL_LINS)->Arg(GELVA2D_QUAD);

void BM_IntersectLines2D(benchmark::State& state) {
  TGLVECTOR p1{0, 0, 0}, p2{2, 2, 0}, p3{0, 2, 0}, p4{2, 0, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(p1);
    const bool hit = INTERSECTLINES2D(p1, p2, p3, p4);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_IntersectLines2D);
}  // namespace
