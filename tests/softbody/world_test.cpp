/*
 * Checks the simulation's global settings and the calls that set up a single body. The settings
 * are globals shared by the whole program, so the fixture resets them before each of its tests.
 * The body tests fill a zeroed polygon with marker values first, to tell fields a call writes from
 * those it leaves alone.
 */
#include <gtest/gtest.h>

#include "body_fixtures.h"

class World : public ::testing::Test {
 protected:
  void SetUp() override { ResetSimulationGlobals(); }
};

TEST_F(World, InitWorldSetsCornersAndGravityAndClearsBothSwitches) {
  // Both switches are turned on first, otherwise finding them off afterwards would prove nothing.
  GELVA2D_EANABLEALLAIR = true;
  GELVA2D_MOUSESPRINGON();
  EXPECT_TRUE(GELVA2D_EANABLEMOUSESPRING);
  GELVA2D_IINITWORLD(-10, -12, 10, 8, -9.81f);
  EXPECT_EQ(GELVA2D_GRAVITY.X, 0.0f);
  EXPECT_EQ(GELVA2D_GRAVITY.Y, -9.81f);
  EXPECT_EQ(GELVA2D_GRAVITY.Z, 0.0f);
  EXPECT_FALSE(GELVA2D_EANABLEALLAIR);
  EXPECT_FALSE(GELVA2D_EANABLEMOUSESPRING);

  // Starting from 1 shows that GETWORLD writes Z too, rather than leaving it.
  TGLVECTOR min{1, 1, 1}, max{1, 1, 1};
  GELVA2D_GETWORLD(min, max);
  EXPECT_EQ(min.X, -10.0f);
  EXPECT_EQ(min.Y, -12.0f);
  EXPECT_EQ(min.Z, 0.0f);
  EXPECT_EQ(max.X, 10.0f);
  EXPECT_EQ(max.Y, 8.0f);
  EXPECT_EQ(max.Z, 0.0f);
}

TEST_F(World, UpdateOnlySetsTheTimeStepAndSwitchesToggle) {
  GELVA2D_UPDATE(0.01111f);
  EXPECT_EQ(GELVA2D_DELTA, 0.01111f);
  GELVA2D_MOUSESPRINGON();
  EXPECT_TRUE(GELVA2D_EANABLEMOUSESPRING);
  GELVA2D_MOUSESPRINGOFF();
  EXPECT_FALSE(GELVA2D_EANABLEMOUSESPRING);
}

TEST_F(World, IntBodySetsParametersInPlaceAndLeavesTheRest) {
  GELVA2D_POLYGON p = ZeroPolygon();
  GELVA2D_BODY& b = p.BODY;
  b.ENABLEMOUSESPRING = true;
  b.CLOSEPOINT = 7;
  b.PRESSURE = 3;
  b.POINTS[5].POS = {1, 2, 0};
  b.MOUSE = {4, 5, 0};
  b.INTBODY(1, 85, 32);
  // 32 ring points and the extra one that closes the ring.
  EXPECT_EQ(b.NUMPOINTS, 33);
  EXPECT_EQ(b.PRESSURE, 0.0f);
  EXPECT_EQ(b.ULTIMATEPRESSURE, 85.0f);
  EXPECT_EQ(b.MASS, 1.0f);
  EXPECT_EQ(b.CLOSEPOINT, 1);
  EXPECT_FALSE(b.ENABLEMOUSESPRING);
  EXPECT_EQ(b.POINTS[5].POS.X, 1.0f);
  EXPECT_EQ(b.MOUSE.X, 4.0f);
}

TEST_F(World, AddSpringMeasuresTheCurrentDistanceAndOverwrites) {
  GELVA2D_POLYGON p = ZeroPolygon();
  GELVA2D_BODY& b = p.BODY;
  b.POINTS[1].POS = {0, 0, 0};
  b.POINTS[2].POS = {3, 4, 0};
  b.POINTS[3].POS = {0, 0, 2};
  b.SPRINGS[1].NORM = {0.5f, 0.25f, 0};
  b.ADDSPRING(1, 2, 1);
  EXPECT_EQ(b.SPRINGS[1].I, 1);
  EXPECT_EQ(b.SPRINGS[1].J, 2);
  // Points (0, 0) and (3, 4) are 5 apart.
  EXPECT_EQ(b.SPRINGS[1].LENGTH, 5.0f);
  EXPECT_EQ(b.SPRINGS[1].NORM.X, 0.5f);  // the normal is left as it was

  // A spring from a point to itself is accepted and gets length zero.
  b.ADDSPRING(2, 2, 1);
  EXPECT_EQ(b.SPRINGS[1].I, 2);
  EXPECT_EQ(b.SPRINGS[1].J, 2);
  EXPECT_EQ(b.SPRINGS[1].LENGTH, 0.0f);

  b.ADDSPRING(1, 3, 2);  // Z counts
  EXPECT_EQ(b.SPRINGS[2].LENGTH, 2.0f);
}

TEST_F(World, IntWorldGivesTheBodyItsOwnCopy) {
  GELVA2D_POLYGON p = ZeroPolygon();
  p.BODY.INTWORLD(-1, -2, 3, 4, -5);
  EXPECT_EQ(p.BODY.MIN.X, -1.0f);
  EXPECT_EQ(p.BODY.MIN.Y, -2.0f);
  EXPECT_EQ(p.BODY.MAX.X, 3.0f);
  EXPECT_EQ(p.BODY.MAX.Y, 4.0f);
  EXPECT_EQ(p.BODY.MIN.Z, 0.0f);
  EXPECT_EQ(p.BODY.GRAVITY, -5.0f);
}

// Indexes start at 1, so 131 is just past the end and 0 just before the start. The spring's slot
// and its end points are checked separately, each naming its own array in the message.
TEST(WorldDeathTest, AddSpringOutsideTheArraysStops) {
  GELVA2D_POLYGON p = ZeroPolygon();
  EXPECT_DEATH(p.BODY.ADDSPRING(1, 2, 131), "index 131 out of range 1..130 in array SPRINGS");
  EXPECT_DEATH(p.BODY.ADDSPRING(0, 2, 1), "index 0 out of range 1..130 in array POINTS");
}
