/*
 * Checks how a body moves through time: single-point bodies isolate the Euler step, the wall
 * response and the pressure ramp, and one full body then runs all of them together. Tests that
 * call ADDEULER directly supply the force themselves, while those that call UPDATE let the body
 * work out its own forces and pressure. Expected values are often exact floats, so reordering the
 * arithmetic can fail a test even when the motion looks the same.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "body_fixtures.h"

namespace {
// One point (NUMPOINTS 1) in the demo's box with the given state.
GELVA2D_POLYGON OnePoint(TGLVECTOR pos, TGLVECTOR vel, TGLVECTOR force, float mass = 1) {
  GELVA2D_POLYGON p = ZeroPolygon();
  p.BODY.NUMPOINTS = 1;
  p.BODY.MASS = mass;
  p.BODY.MIN = {-10, -12, 0};
  p.BODY.MAX = {10, 8, 0};
  p.BODY.POINTS[1] = {pos, vel, force};
  p.BODY.SPRINGS[1] = {1, 1, 0, {}};  // a spring of no length: forces come from gravity only
  return p;
}
}  // namespace

class Integration : public ::testing::Test {
 protected:
  // Globals such as LEFTMOUSEDOWN outlive a test, so each one starts from a reset.
  void SetUp() override { ResetSimulationGlobals(); }
};

TEST_F(Integration, SemiImplicitEulerUsesTheNewVelocity) {
  GELVA2D_POLYGON p = OnePoint({0, 0, 0}, {0, 0, 0}, {0, -9.81f, 0});
  p.BODY.ADDEULER(0.01111f);
  EXPECT_NEAR(p.BODY.POINTS[1].VEL.Y, -0.1089891f, 1e-7);
  // The new velocity times the step: -0.1089891 * 0.01111. Using the old velocity would leave the
  // point at 0.
  EXPECT_NEAR(p.BODY.POINTS[1].POS.Y, -0.0012108689f, 1e-10);
  EXPECT_EQ(p.BODY.POINTS[1].POS.X, 0.0f);
}

TEST_F(Integration, LeftWallPutsThePointOnTheWallAndDampsItsVelocity) {
  GELVA2D_POLYGON p = OnePoint({-9.99f, 0, 0}, {-2, 1, 0}, {0, 0, 0});
  p.BODY.ADDEULER(0.01f);
  // The step would reach -10.01, so X is set to the wall; its velocity becomes -2 * -0.1 and the Y
  // velocity 1 * 0.95.
  EXPECT_EQ(p.BODY.POINTS[1].POS.X, -10.0f);
  EXPECT_NEAR(p.BODY.POINTS[1].VEL.X, 0.2f, 1e-7);
  EXPECT_NEAR(p.BODY.POINTS[1].VEL.Y, 0.95f, 1e-7);
}

TEST_F(Integration, LandingExactlyOnAWallIsNoBounce) {
  GELVA2D_POLYGON p = OnePoint({9, 0, 0}, {100, 0, 0}, {0, 0, 0});
  p.BODY.ADDEULER(0.01f);
  EXPECT_EQ(p.BODY.POINTS[1].POS.X, 10.0f);
  EXPECT_EQ(p.BODY.POINTS[1].VEL.X, 100.0f);
}

TEST_F(Integration, CornerHitDampsBothAxesInTheStatedOrder) {
  // Crosses the right wall and the floor in one step with a downward force.
  GELVA2D_POLYGON p = OnePoint({9.99f, -11.99f, 0}, {2, -2, 0}, {0, -100, 0});
  p.BODY.ADDEULER(0.01f);
  const GELVA2D_POINT& q = p.BODY.POINTS[1];
  EXPECT_EQ(q.POS.X, 10.0f);
  EXPECT_EQ(q.POS.Y, -12.0f);
  // X: *-0.1 at the side wall, later *0.95 at the floor.
  EXPECT_FLOAT_EQ(q.VEL.X, static_cast<float>(static_cast<float>(2 * -0.1) * 0.95));
  // Y: *0.95 before the force update, *-0.1 after it.
  const float vy_reduced = static_cast<float>(-2 * 0.95);
  const float vy_forced = static_cast<float>(vy_reduced + -100.0 * 0.01f);
  // -2 becomes -1.9, the force makes it -2.9, and the floor turns that into 0.29. Damping after
  // the force would give a different value.
  EXPECT_FLOAT_EQ(q.VEL.Y, static_cast<float>(vy_forced * -0.1));
}

TEST_F(Integration, PointOutsideASmallerBoxComesBackInOneStepEvenWithoutTime) {
  GELVA2D_POLYGON p = OnePoint({5, 5, 0}, {0, 0, 0}, {0, 0, 0});
  p.BODY.INTWORLD(-1, -1, 1, 1, 0);
  p.BODY.POINTS[1].VEL = {1, 1, 0};
  // With a zero step the point stays at 5, still beyond the limit of 1: walls test the position,
  // not a crossing.
  p.BODY.ADDEULER(0.0f);
  EXPECT_EQ(p.BODY.POINTS[1].POS.X, 1.0f);
  EXPECT_EQ(p.BODY.POINTS[1].POS.Y, 1.0f);
  EXPECT_FLOAT_EQ(p.BODY.POINTS[1].VEL.X, -0.1f * 0.95f);
  EXPECT_FLOAT_EQ(p.BODY.POINTS[1].VEL.Y, -0.1f * 0.95f);
}

TEST_F(Integration, ImmovableBodyHasNoWalls) {
  GELVA2D_POLYGON p = OnePoint({9.99f, 0, 0}, {100, 0, 0}, {0, 0, 0}, 0.0f);
  p.BODY.ADDEULER(0.01f);
  EXPECT_NEAR(p.BODY.POINTS[1].POS.X, 10.99f, 1e-5);
  EXPECT_EQ(p.BODY.POINTS[1].VEL.X, 100.0f);
}

TEST_F(Integration, PressureRampsUpOverAHundredSteps) {
  struct RampCase {
    float target;
    int steps;
    float reached;
  };
  // Each step adds a hundredth of the target. A hundred float additions of 0.85 end just short of
  // 85, so one more step overshoots; 0.5 and 1 add up exactly.
  const RampCase cases[] = {{85, 101, 85.849915f}, {50, 100, 50.0f}, {100, 100, 100.0f}};
  for (const RampCase& c : cases) {
    GELVA2D_POLYGON p = OnePoint({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    p.BODY.ULTIMATEPRESSURE = c.target;
    int steps = 0;
    while (p.BODY.PRESSURE < c.target) {
      p.BODY.UPDATE(0.0f, false);
      ++steps;
    }
    EXPECT_EQ(steps, c.steps) << c.target;
    EXPECT_EQ(p.BODY.PRESSURE, c.reached) << c.target;
    p.BODY.UPDATE(0.0f, false);  // stays where it is
    EXPECT_EQ(p.BODY.PRESSURE, c.reached) << c.target;
    p.BODY.UPDATE(0.0f, true);  // ALLAIR undoes an overshoot
    EXPECT_EQ(p.BODY.PRESSURE, c.target) << c.target;
  }
}

TEST_F(Integration, AllAirInflatesAfterTheFirstStepWhichRunsWithoutGravity) {
  GELVA2D_POLYGON p = OnePoint({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
  p.BODY.GRAVITY = -9.81f;
  p.BODY.ULTIMATEPRESSURE = 85;
  p.BODY.UPDATE(0.01111f, true);
  EXPECT_EQ(p.BODY.PRESSURE, 85.0f);
  // Forces are computed while the pressure is still 0, before this call raises it to 85, so
  // gravity first acts in the next call.
  EXPECT_EQ(p.BODY.POINTS[1].VEL.Y, 0.0f);
  p.BODY.UPDATE(0.01111f, true);
  EXPECT_LT(p.BODY.POINTS[1].VEL.Y, 0.0f);
}

TEST_F(Integration, DemoBodyInflatesFallsAndStaysInsideItsBox) {
  InitDemoWorld();
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(-4, 3, 0.52f, 1, 85, 32);
  float lowest = 1e9f;
  for (int step = 0; step < 600; ++step) {
    p.BODY.UPDATE(0.01111f, false);
    for (int i = 1; i <= p.BODY.NUMPOINTS; ++i) {
      const TGLVECTOR& pos = p.BODY.POINTS[i].POS;
      ASSERT_TRUE(std::isfinite(pos.X) && std::isfinite(pos.Y)) << step;
      ASSERT_GE(pos.X, -10.0f);
      ASSERT_LE(pos.X, 10.0f);
      ASSERT_GE(pos.Y, -12.0f);
      ASSERT_LE(pos.Y, 8.0f);
      // Tracked over all steps, because the body may have bounced off the floor by the end.
      lowest = std::min(lowest, pos.Y);
    }
  }
  EXPECT_EQ(lowest, -12.0f);  // it reached the floor
  float min_x = 1e9f, max_x = -1e9f;
  // Ring points only; point 33 is the extra one and has no part in the width.
  for (int i = 1; i <= 32; ++i) {
    min_x = std::min(min_x, p.BODY.POINTS[i].POS.X);
    max_x = std::max(max_x, p.BODY.POINTS[i].POS.X);
  }
  EXPECT_GT(max_x - min_x, 3.0f);  // inflated well beyond its built diameter of 1.04
  EXPECT_LT(max_x - min_x, 5.0f);
}
