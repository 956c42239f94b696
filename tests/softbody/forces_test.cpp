#include <gtest/gtest.h>

#include <cmath>

#include "body_fixtures.h"

namespace {
// A body with one spring (1 -> 2) and two points; NUMPOINTS 2 walks spring 1 in pass 2 and
// spring 1 again as the only "ring" spring in passes 3 and 4.
GELVA2D_POLYGON TwoPointBody(TGLVECTOR a, TGLVECTOR b, float rest_length) {
  GELVA2D_POLYGON p = ZeroPolygon();
  p.BODY.NUMPOINTS = 2;
  p.BODY.MASS = 1;
  p.BODY.POINTS[1].POS = a;
  p.BODY.POINTS[2].POS = b;
  p.BODY.SPRINGS[1] = {1, 2, rest_length, {}};
  p.BODY.SPRINGS[2] = {2, 2, 0, {}};
  return p;
}
}  // namespace

class Forces : public ::testing::Test {
 protected:
  void SetUp() override { ResetSimulationGlobals(); }
};

TEST_F(Forces, GravityActsOnlyOnceTheBodyIsFullyInflated) {
  InitDemoWorld();
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(0, 0, 1, 1, 85, 8);
  p.BODY.ADDACCUMOLATIONFORCE();
  // Pressure 0 and a ring at rest length: no force at all.
  for (int i = 1; i <= 8; ++i) {
    EXPECT_NEAR(p.BODY.POINTS[i].FORCE.X, 0.0f, 1e-3);
    EXPECT_NEAR(p.BODY.POINTS[i].FORCE.Y, 0.0f, 1e-3);
  }
  // The extra point has only its spring to the origin; at rest length that is nothing either.
  EXPECT_EQ(p.BODY.POINTS[9].FORCE.Y, 0.0f);

  p.BODY.PRESSURE = 85;
  p.BODY.ULTIMATEPRESSURE = 85;
  p.BODY.ADDACCUMOLATIONFORCE();
  EXPECT_NEAR(p.BODY.POINTS[9].FORCE.Y, -9.81f, 1e-3);  // gravity on the extra point too

  GELVA2D_POLYGON heavyless = ZeroPolygon();
  heavyless.SETPOLYGON(0, 0, 1, 0, 0, 8);  // MASS 0, target 0: no gravity ever
  heavyless.BODY.ADDACCUMOLATIONFORCE();
  EXPECT_EQ(heavyless.BODY.POINTS[9].FORCE.Y, 0.0f);

  GELVA2D_POLYGON no_target = ZeroPolygon();
  no_target.SETPOLYGON(0, 0, 1, 1, 0, 8);  // target 0: gravity from the first step
  no_target.BODY.ADDACCUMOLATIONFORCE();
  EXPECT_EQ(no_target.BODY.POINTS[9].FORCE.Y, -9.81f);
}

TEST_F(Forces, StretchedSpringPullsItsEndsTogether) {
  GELVA2D_POLYGON p = TwoPointBody({1.5f, 0, 0}, {0, 0, 0}, 1.0f);
  p.BODY.ADDACCUMOLATIONFORCE();
  // HF = 0.5 * 1755 = 877.5 along x.
  EXPECT_EQ(p.BODY.POINTS[1].FORCE.X, -877.5f);
  EXPECT_EQ(p.BODY.POINTS[2].FORCE.X, 877.5f);
  EXPECT_EQ(p.BODY.POINTS[1].FORCE.Y, 0.0f);
  EXPECT_EQ(p.BODY.POINTS[2].FORCE.Y, 0.0f);
}

TEST_F(Forces, SpringDampingOpposesRelativeVelocity) {
  GELVA2D_POLYGON p = TwoPointBody({1, 0, 0}, {0, 0, 0}, 1.0f);
  p.BODY.POINTS[1].VEL = {2, 0, 0};
  p.BODY.ADDACCUMOLATIONFORCE();
  // HF = (1 * 2) * 35 / 1 = 70.
  EXPECT_EQ(p.BODY.POINTS[1].FORCE.X, -70.0f);
  EXPECT_EQ(p.BODY.POINTS[2].FORCE.X, 70.0f);
}

TEST_F(Forces, SpringNormalIsTheDirectionTurnedClockwise) {
  GELVA2D_POLYGON p = TwoPointBody({0, 1, 0}, {1, 1, 0}, 1.0f);
  p.BODY.ADDACCUMOLATIONFORCE();
  EXPECT_EQ(p.BODY.SPRINGS[1].NORM.X, 0.0f);
  EXPECT_EQ(p.BODY.SPRINGS[1].NORM.Y, 1.0f);
}

TEST_F(Forces, CoincidingEndsGiveNoForceAndAZeroNormal) {
  GELVA2D_POLYGON p = TwoPointBody({2, 3, 0}, {2, 3, 0}, 1.0f);
  p.BODY.PRESSURE = 85;
  p.BODY.ULTIMATEPRESSURE = 85;
  p.BODY.ADDACCUMOLATIONFORCE();
  EXPECT_EQ(p.BODY.SPRINGS[1].NORM.X, 0.0f);
  EXPECT_EQ(p.BODY.SPRINGS[1].NORM.Y, 0.0f);
  EXPECT_EQ(p.BODY.POINTS[1].FORCE.X, 0.0f);
  EXPECT_EQ(p.BODY.POINTS[1].FORCE.Y, 0.0f);  // MASS 1 but GRAVITY 0
  EXPECT_EQ(p.BODY.POINTS[2].FORCE.X, 0.0f);
}

TEST_F(Forces, ZeroVolumeAddsNoPressureAndNoNaN) {
  // An axis-aligned square: every spring is horizontal or vertical, so the volume measure is 0.
  GELVA2D_POLYGON p = ZeroPolygon();
  GELVA2D_BODY& b = p.BODY;
  b.NUMPOINTS = 5;
  b.MASS = 1;
  b.PRESSURE = 85;
  b.ULTIMATEPRESSURE = 85;
  const TGLVECTOR corners[4] = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
  for (int i = 1; i <= 4; ++i) b.POINTS[i].POS = corners[i - 1];
  b.POINTS[5].POS = corners[0];
  for (int s = 1; s <= 4; ++s) b.ADDSPRING(s, s % 4 + 1, s);
  b.ADDSPRING(5, 5, 5);
  b.ADDACCUMOLATIONFORCE();
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(std::isfinite(b.POINTS[i].FORCE.X)) << i;
    EXPECT_TRUE(std::isfinite(b.POINTS[i].FORCE.Y)) << i;
    EXPECT_EQ(b.POINTS[i].FORCE.X, 0.0f) << i;
  }
}

TEST_F(Forces, DemoBodyVolumeAndPressureForce) {
  InitDemoWorld();
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(-4, 3, 0.52f, 1, 85, 32);
  GELVA2D_BODY& b = p.BODY;
  b.PRESSURE = 85;

  // Recompute the volume measure from the normals the call leaves behind.
  b.ADDACCUMOLATIONFORCE();
  double volume = 0;
  for (int s = 1; s <= 32; ++s) {
    const auto& sp = b.SPRINGS[s];
    const double dx = double(b.POINTS[sp.I].POS.X) - b.POINTS[sp.J].POS.X;
    const double dy = double(b.POINTS[sp.I].POS.Y) - b.POINTS[sp.J].POS.Y;
    volume += 0.5 * std::fabs(dx) * std::fabs(sp.NORM.X) * std::sqrt(dx * dx + dy * dy);
  }
  EXPECT_NEAR(volume, 0.0533, 5e-5);

  // Point 8 sits due right of the centre, between springs 7 and 8; at pressure 85 it is pushed
  // outwards by two spring normals, each carrying about 162.7.
  const float pressure_force = 85 * b.SPRINGS[7].LENGTH / static_cast<float>(volume);
  EXPECT_NEAR(pressure_force, 162.7, 0.2);
  const double nx = b.SPRINGS[7].NORM.X + b.SPRINGS[8].NORM.X;
  EXPECT_NEAR(b.POINTS[8].FORCE.X, pressure_force * nx, 0.05);
  EXPECT_GT(b.POINTS[8].FORCE.X, 300.0f);
  EXPECT_NEAR(b.POINTS[8].FORCE.Y, -9.81f, 0.05);  // pressure cancels along y; gravity remains
  // Gravity is on (pressure reached), and pressure does not act on the extra point.
  EXPECT_NEAR(b.POINTS[33].FORCE.Y - (-9.81f), 0.0f, 0.5);
}

TEST_F(Forces, MouseSpringPullsTheChosenPointOnlyWhileTheButtonIsHeld) {
  GELVA2D_POLYGON p = TwoPointBody({0, 3, 0}, {0, 3, 0}, 0.0f);
  GELVA2D_BODY& b = p.BODY;
  b.CLOSEPOINT = 1;
  b.ENABLEMOUSESPRING = true;
  b.MOUSE = {0, 0, 0};

  b.ADDACCUMOLATIONFORCE();  // button up: nothing
  EXPECT_EQ(b.POINTS[1].FORCE.Y, 0.0f);

  LEFTMOUSEDOWN = true;
  b.ADDACCUMOLATIONFORCE();  // 3 above the anchor: HF = (3 - 2.2) * 22 = 17.6, pulled down
  EXPECT_NEAR(b.POINTS[1].FORCE.Y, -17.6f, 1e-5);
  EXPECT_EQ(b.POINTS[1].FORCE.X, 0.0f);
  EXPECT_EQ(b.POINTS[2].FORCE.Y, 0.0f);  // only CLOSEPOINT

  b.POINTS[1].POS = {0, 1, 0};  // nearer than 2.2: pushed away
  b.POINTS[2].POS = {0, 1, 0};
  b.ADDACCUMOLATIONFORCE();
  EXPECT_GT(b.POINTS[1].FORCE.Y, 0.0f);

  b.POINTS[1].POS = {0, 2.2f, 0};  // at rest length and at rest: nothing
  b.POINTS[2].POS = {0, 2.2f, 0};
  b.ADDACCUMOLATIONFORCE();
  EXPECT_NEAR(b.POINTS[1].FORCE.Y, 0.0f, 1e-5);

  b.POINTS[1].POS = {0, 0, 0};  // exactly on the anchor: no force and no NaN
  b.POINTS[2].POS = {0, 0, 0};
  b.ADDACCUMOLATIONFORCE();
  EXPECT_EQ(b.POINTS[1].FORCE.X, 0.0f);
  EXPECT_EQ(b.POINTS[1].FORCE.Y, 0.0f);
}

TEST_F(Forces, MouseSpringNeedsMassAndAnActiveSpring) {
  LEFTMOUSEDOWN = true;
  GELVA2D_POLYGON p = TwoPointBody({0, 3, 0}, {0, 3, 0}, 0.0f);
  GELVA2D_BODY& b = p.BODY;
  b.CLOSEPOINT = 1;
  b.ENABLEMOUSESPRING = false;  // never activated
  b.ADDACCUMOLATIONFORCE();
  EXPECT_EQ(b.POINTS[1].FORCE.Y, 0.0f);

  b.ENABLEMOUSESPRING = true;
  b.MASS = 0;  // immovable
  b.ADDACCUMOLATIONFORCE();
  EXPECT_EQ(b.POINTS[1].FORCE.Y, 0.0f);
}

TEST_F(Forces, MouseSpringDampingOpposesVelocityAlongTheLine) {
  LEFTMOUSEDOWN = true;
  GELVA2D_POLYGON p = TwoPointBody({0, 2.2f, 0}, {0, 2.2f, 0}, 0.0f);
  GELVA2D_BODY& b = p.BODY;
  b.CLOSEPOINT = 1;
  b.ENABLEMOUSESPRING = true;
  b.POINTS[1].VEL = {0, 1, 0};  // moving away from the anchor
  b.ADDACCUMOLATIONFORCE();
  // HF = (2.2 * 1) * 54 / 2.2 + 0 = 54: pulled back towards the anchor.
  EXPECT_NEAR(b.POINTS[1].FORCE.Y, -54.0f, 1e-4);
}
