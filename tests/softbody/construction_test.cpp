/*
 * Checks what SETPOLYGON builds from a centre, a radius and a point count: the ring of points, the
 * springs between them and the world values copied into the body. The world has to be set before a
 * body is built, because the body takes its box and gravity at that moment and keeps them. Bodies
 * start zero-filled, and building again over an old one leaves what the new ring does not reach.
 * Point counts outside 3 to 128 must end the process.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "body_fixtures.h"

class Construction : public ::testing::Test {
 protected:
  // The world is held in globals that outlive a test, so without this reset a box set by an
  // earlier test would still be there in the test that sets none.
  void SetUp() override { ResetSimulationGlobals(); }
};

TEST_F(Construction, FirstDemoBodyMatchesTheKnownRing) {
  InitDemoWorld();
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(-4, 3, 0.52f, 1, 85, 32);
  const GELVA2D_BODY& b = p.BODY;
  EXPECT_EQ(b.NUMPOINTS, 33);
  // Point k stands k * 360 / 32 degrees clockwise from the top. Point 1 is at 11.25 degrees: -4 +
  // 0.52 * sin = -3.89855 and 3 + 0.52 * cos = 3.51001. Point 32 comes full circle to the top.
  EXPECT_EQ(b.POINTS[1].POS.X, -3.8985531f);
  EXPECT_EQ(b.POINTS[1].POS.Y, 3.5100083f);
  EXPECT_EQ(b.POINTS[32].POS.X, -4.0f);
  EXPECT_EQ(b.POINTS[32].POS.Y, 3.52f);
  EXPECT_EQ(b.POINTS[33].POS.X, b.POINTS[1].POS.X);
  EXPECT_EQ(b.POINTS[33].POS.Y, b.POINTS[1].POS.Y);

  for (int s = 1; s <= 31; ++s) {
    EXPECT_EQ(b.SPRINGS[s].I, s);
    EXPECT_EQ(b.SPRINGS[s].J, s + 1);
    // The rest length is the chord between neighbours: 2 * 0.52 * sin(180 / 32 degrees) = 0.10194.
    EXPECT_NEAR(b.SPRINGS[s].LENGTH, 0.1019379, 5e-7) << "spring " << s;
  }
  EXPECT_EQ(b.SPRINGS[32].I, 32);
  EXPECT_EQ(b.SPRINGS[32].J, 1);
  EXPECT_NEAR(b.SPRINGS[32].LENGTH, 0.1019379, 5e-7);
  EXPECT_EQ(b.SPRINGS[33].I, 33);
  EXPECT_EQ(b.SPRINGS[33].J, 34);
  // Spring 33 runs from the extra point to point 34, which is still zero, so its length is the
  // distance of point 1 from the origin: sqrt(3.89855^2 + 3.51001^2) = 5.24584.
  EXPECT_NEAR(b.SPRINGS[33].LENGTH, 5.2458434, 1e-6);
  EXPECT_EQ(b.POINTS[34].POS.X, 0.0f);  // point 34 is never touched
}

TEST_F(Construction, PointsRunClockwiseFromTheTopAndCopyTheWorld) {
  InitDemoWorld();
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(7, -2, 1.5f, 0, 85, 32);
  const GELVA2D_BODY& b = p.BODY;
  EXPECT_NEAR(b.SPRINGS[1].LENGTH, 0.2940515, 2e-7);
  EXPECT_EQ(b.POINTS[32].POS.X, 7.0f);
  EXPECT_EQ(b.POINTS[32].POS.Y, -0.5f);
  // Quarter of the way round (point 8) is due right of the centre: clockwise on screen.
  EXPECT_NEAR(b.POINTS[8].POS.X, 8.5f, 1e-6);
  EXPECT_NEAR(b.POINTS[8].POS.Y, -2.0f, 1e-6);
  EXPECT_EQ(b.MIN.X, -10.0f);
  EXPECT_EQ(b.MIN.Y, -12.0f);
  EXPECT_EQ(b.MAX.X, 10.0f);
  EXPECT_EQ(b.MAX.Y, 8.0f);
  EXPECT_EQ(b.GRAVITY, -9.81f);
  EXPECT_EQ(b.MASS, 0.0f);
  EXPECT_EQ(b.PRESSURE, 0.0f);
  EXPECT_EQ(b.ULTIMATEPRESSURE, 85.0f);
  for (int i = 1; i <= 130; ++i) {
    EXPECT_EQ(b.POINTS[i].POS.Z, 0.0f);
    EXPECT_EQ(b.POINTS[i].VEL.X, 0.0f);
    EXPECT_EQ(b.POINTS[i].VEL.Y, 0.0f);
    EXPECT_EQ(b.POINTS[i].FORCE.X, 0.0f);
    EXPECT_EQ(b.POINTS[i].FORCE.Y, 0.0f);
  }
}

TEST_F(Construction, ChangingTheWorldLaterLeavesBuiltBodiesAlone) {
  InitDemoWorld();
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(-4, 3, 0.52f, 1, 85, 32);
  GELVA2D_IINITWORLD(-1, -1, 1, 1, 5);
  EXPECT_EQ(p.BODY.MIN.X, -10.0f);
  EXPECT_EQ(p.BODY.MAX.Y, 8.0f);
  EXPECT_EQ(p.BODY.GRAVITY, -9.81f);
}

TEST_F(Construction, WithoutAWorldTheBoxIsTheOrigin) {
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(1, 1, 1, 1, 10, 8);
  EXPECT_EQ(p.BODY.MIN.X, 0.0f);
  EXPECT_EQ(p.BODY.MIN.Y, 0.0f);
  EXPECT_EQ(p.BODY.MAX.X, 0.0f);
  EXPECT_EQ(p.BODY.MAX.Y, 0.0f);
}

TEST_F(Construction, RebuildingKeepsVelocitiesAndLargestRingFits) {
  InitDemoWorld();
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(0, 0, 1, 1, 10, 128);
  EXPECT_EQ(p.BODY.NUMPOINTS, 129);
  EXPECT_EQ(p.BODY.SPRINGS[129].J, 130);
  p.BODY.POINTS[3].VEL = {1, 2, 0};
  p.SETPOLYGON(0, 0, 1, 1, 10, 3);
  EXPECT_EQ(p.BODY.NUMPOINTS, 4);
  EXPECT_EQ(p.BODY.POINTS[3].VEL.X, 1.0f);
  EXPECT_EQ(p.BODY.SPRINGS[3].I, 3);
  EXPECT_EQ(p.BODY.SPRINGS[3].J, 1);
  // The second build has N = 3 and writes springs 1 to 4, so spring 10 still joins 10 and 11.
  EXPECT_EQ(p.BODY.SPRINGS[10].J, 11);  // springs beyond N + 1 are kept from the first build
}

TEST(ConstructionDeathTest, RingSizeOutsideThreeTo128Stops) {
  GELVA2D_POLYGON p = ZeroPolygon();
  // The statement runs in a child process, so p stays usable for the next check. The values 129
  // and 2 are the nearest ones outside the range.
  EXPECT_DEATH(p.SETPOLYGON(0, 0, 1, 1, 10, 129), "SETPOLYGON point count is 129, outside 3..128");
  EXPECT_DEATH(p.SETPOLYGON(0, 0, 1, 1, 10, 2), "SETPOLYGON point count is 2, outside 3..128");
  EXPECT_DEATH(p.SETPOLYGON(0, 0, 1, 1, 10, -5), "outside 3..128");
}
