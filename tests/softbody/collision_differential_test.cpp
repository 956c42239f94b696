// The collision test against the plain loop it replaces, on random bodies of every kind the
// simulation can meet and several it should never meet: the result and INTERSECTIONPOINT_ must
// agree bit for bit, for every mode.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "body_fixtures.h"
#include "plain_collision_check.h"
#include "random_bodies.h"
#include "softbody/collision.h"

namespace {

TEST(CollisionDifferential, AgreesWithThePlainLoopBitForBitOnRandomBodies) {
  ResetSimulationGlobals();
  InitDemoWorld();
  BodyMaker maker(20261212);
  constexpr int PAIRS = 36000;
  int configurations = 0, hits = 0, misses_recorded = 0, misses_unrecorded = 0, failures = 0;
  for (int pair = 0; pair < PAIRS && failures < 5; ++pair) {
    const BodyPair bodies = maker.Pair();
    const GELVA2D_POLYGON& p1 = bodies.first;
    const GELVA2D_POLYGON& p2 = bodies.second;
    const Shape shape1 = bodies.shape1, shape2 = bodies.shape2;
    const float dx = bodies.dx, dy = bodies.dy;

    IntersectionRecord start{};
    start[0] = {maker.Real(-5, 5), maker.Real(-5, 5), 0.0f};
    const bool also_unknown_mode = pair % 10 == 0;
    for (int mode : {GELVA2D_QUAD, GELVA2D_VERTICAL_LINS, GELVA2D_HORIZONTAL_LINS, -1, 3}) {
      if (mode < 0 || mode > 2) {
        if (!also_unknown_mode) continue;
      } else {
        ++configurations;
      }
      const CollisionOutcome expected =
          RunFromRecord(PlainCheckCollision, p1.BODY, p2.BODY, mode, start);
      const CollisionOutcome actual =
          RunFromRecord(GELVA2D_CHECKCOLLISION, p1.BODY, p2.BODY, mode, start);
      if (!SameOutcome(actual, expected)) {
        ++failures;
        ADD_FAILURE() << "pair " << pair << ": " << Name(shape1) << " (" << p1.BODY.NUMPOINTS
                      << " points) against " << Name(shape2) << " (" << p2.BODY.NUMPOINTS
                      << " points) at (" << dx << ", " << dy << "), mode " << mode << ": hit "
                      << actual.hit << " instead of " << expected.hit << ", recorded ("
                      << actual.record[0].X << ", " << actual.record[0].Y << ") instead of ("
                      << expected.record[0].X << ", " << expected.record[0].Y << ")";
      }
      if (expected.hit)
        ++hits;
      else if (std::memcmp(&expected.record, &start, sizeof start) != 0)
        ++misses_recorded;
      else
        ++misses_unrecorded;
    }
  }
  EXPECT_GE(configurations, 100000);
  // Every kind of outcome was met often: hits, misses that leave the last crossing, and misses
  // where no pair had a crossing point at all.
  EXPECT_GT(hits, 10000);
  EXPECT_GT(misses_recorded, 10000);
  EXPECT_GT(misses_unrecorded, 1000);
}

}  // namespace
