// The mouse spring driven the way a frame drives it: ADDMOUSESPRING with a chosen world mouse
// position, then the force it leads to in the body's next force accumulation.
#include "softbody/mouse_spring.h"

#include <gtest/gtest.h>

#include <cmath>

#include "body_fixtures.h"
#include "tests/support/case_name.h"

namespace {

constexpr float STEP = 0.01111f;

TGLVECTOR world_mouse{};
int unprojections = 0;
float last_depth = 0.0f;

TGLVECTOR ScriptedMouse(float depth) {
  ++unprojections;
  last_depth = depth;
  return world_mouse;
}

class MouseSpring : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimulationGlobals();
    InitDemoWorld();
    MOUSESPRINGUNPROJECT = &ScriptedMouse;
    world_mouse = {};
    unprojections = 0;
  }
  void TearDown() override {
    LEFTMOUSEDOWN = false;
    MOUSESPRINGUNPROJECT = nullptr;
  }
};

// The demo's first body as built: at rest, its springs at rest length, no pressure yet.
GELVA2D_POLYGON DemoBody(float mass = 1.0f) {
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(-4.0f, 3.0f, 0.52f, mass, 85.0f, 32);
  return p;
}

// The force the mouse spring adds to the chosen point: the accumulated force with the button
// held minus the same without it.
TGLVECTOR MouseSpringForce(const GELVA2D_BODY& body) {
  GELVA2D_BODY held = body, up = body;
  const bool was_down = LEFTMOUSEDOWN;
  LEFTMOUSEDOWN = true;
  held.ADDACCUMOLATIONFORCE();
  LEFTMOUSEDOWN = false;
  up.ADDACCUMOLATIONFORCE();
  LEFTMOUSEDOWN = was_down;
  const TGLVECTOR& a = held.POINTS[body.CLOSEPOINT].FORCE;
  const TGLVECTOR& b = up.POINTS[body.CLOSEPOINT].FORCE;
  return {a.X - b.X, a.Y - b.Y, 0.0f};
}

float Dot(TGLVECTOR a, TGLVECTOR b) {
  return a.X * b.X + a.Y * b.Y;
}

TGLVECTOR Towards(TGLVECTOR from, TGLVECTOR to) {
  return {to.X - from.X, to.Y - from.Y, 0.0f};
}

TEST_F(MouseSpring, UnProjectsOnEveryCallAtItsDepth) {
  GELVA2D_POLYGON p = DemoBody();
  p.BODY.ADDMOUSESPRING();
  LEFTMOUSEDOWN = true;
  p.BODY.ADDMOUSESPRING();
  EXPECT_EQ(unprojections, 2);
  EXPECT_EQ(last_depth, 1.5f);
}

TEST_F(MouseSpring, BodyWhoseSpringNeverRanIsNotPulled) {
  GELVA2D_POLYGON p = DemoBody();
  p.BODY.MOUSE = {5.0f, 5.0f, 0.0f};
  LEFTMOUSEDOWN = true;
  const TGLVECTOR force = MouseSpringForce(p.BODY);
  EXPECT_EQ(force.X, 0.0f);
  EXPECT_EQ(force.Y, 0.0f);
}

TEST_F(MouseSpring, BeforeTheFirstDragTheChosenPointIsNearestTheOrigin) {
  GELVA2D_POLYGON p = DemoBody();
  // The mouse is far from the origin, near the body's top point 32: it plays no part.
  world_mouse = {-4.0f, 3.6f, 0.0f};
  p.BODY.ADDMOUSESPRING();
  EXPECT_TRUE(p.BODY.ENABLEMOUSESPRING);
  EXPECT_EQ(p.BODY.MOUSE.X, 0.0f);
  EXPECT_EQ(p.BODY.MOUSE.Y, 0.0f);
  // The body's centre is at (-4, 3): the ring point facing the origin, down and to the right.
  const TGLVECTOR chosen = p.BODY.POINTS[p.BODY.CLOSEPOINT].POS;
  for (int i = 1; i <= p.BODY.NUMPOINTS - 1; ++i) {
    const TGLVECTOR q = p.BODY.POINTS[i].POS;
    EXPECT_LE(std::hypot(chosen.X, chosen.Y), std::hypot(q.X, q.Y)) << i;
  }
  EXPECT_GT(chosen.X, -4.0f);
  EXPECT_LT(chosen.Y, 3.0f);
}

TEST_F(MouseSpring, DraggingMovesTheAnchorButKeepsThePoint) {
  GELVA2D_POLYGON p = DemoBody();
  p.BODY.ADDMOUSESPRING();
  const int grabbed = p.BODY.CLOSEPOINT;
  LEFTMOUSEDOWN = true;
  world_mouse = {-4.0f, 3.6f, 0.75f};
  p.BODY.ADDMOUSESPRING();
  EXPECT_EQ(p.BODY.CLOSEPOINT, grabbed) << "the nearest point to the mouse is not re-chosen";
  EXPECT_EQ(p.BODY.MOUSE.X, -4.0f);
  EXPECT_EQ(p.BODY.MOUSE.Y, 3.6f);
  EXPECT_EQ(p.BODY.MOUSE.Z, 0.0f) << "only X and Y of the anchor are written";
}

struct DistanceCase {
  const char* name;
  float distance;  // from the chosen point to the anchor, straight to its right
  int direction;   // +1 pulled towards the anchor, -1 pushed away, 0 nothing
};

void PrintTo(const DistanceCase& c, std::ostream* os) {
  *os << c.name;
}

class MouseSpringDistance : public MouseSpring,
                            public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(MouseSpringDistance, PullsBeyondRestLengthAndPushesWithin) {
  GELVA2D_POLYGON p = DemoBody();
  p.BODY.ADDMOUSESPRING();
  const TGLVECTOR point = p.BODY.POINTS[p.BODY.CLOSEPOINT].POS;
  ASSERT_EQ(p.BODY.POINTS[p.BODY.CLOSEPOINT].VEL.X, 0.0f);  // at rest
  LEFTMOUSEDOWN = true;
  world_mouse = {point.X + GetParam().distance, point.Y, 0.0f};
  p.BODY.ADDMOUSESPRING();

  const TGLVECTOR force = MouseSpringForce(p.BODY);
  EXPECT_NEAR(force.Y, 0.0f, 1e-4);
  switch (GetParam().direction) {
    case 1:
      EXPECT_GT(force.X, 1.0f);
      break;
    case -1:
      EXPECT_LT(force.X, -1.0f);
      break;
    default:
      // 2.2 is not a float: what is left is the rounding of the distance, times 22.
      EXPECT_NEAR(force.X, 0.0f, 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, MouseSpringDistance,
                         ::testing::Values(DistanceCase{"Beyond", 3.0f, 1},
                                           DistanceCase{"Within", 1.0f, -1},
                                           DistanceCase{"AtRestLength", 2.2f, 0}),
                         CaseName{});

TEST_F(MouseSpring, MasslessBodyIsNeverPulled) {
  GELVA2D_POLYGON p = DemoBody(0.0f);
  p.BODY.ADDMOUSESPRING();
  LEFTMOUSEDOWN = true;
  world_mouse = {5.0f, -5.0f, 0.0f};
  p.BODY.ADDMOUSESPRING();
  ASSERT_TRUE(p.BODY.ENABLEMOUSESPRING);
  const TGLVECTOR force = MouseSpringForce(p.BODY);
  EXPECT_EQ(force.X, 0.0f);
  EXPECT_EQ(force.Y, 0.0f);
}

TEST_F(MouseSpring, PressElsewhereGrabsNearTheOldAnchorAndFirstPullsTowardsIt) {
  GELVA2D_POLYGON p = DemoBody();
  // A drag that ends above the body, then a release: the idle frame re-chooses the point
  // nearest that end.
  LEFTMOUSEDOWN = true;
  const TGLVECTOR old_end = {-4.0f, 6.0f, 0.0f};
  world_mouse = old_end;
  p.BODY.ADDMOUSESPRING();
  LEFTMOUSEDOWN = false;
  p.BODY.ADDMOUSESPRING();
  const int grabbed = p.BODY.CLOSEPOINT;
  EXPECT_GT(p.BODY.POINTS[grabbed].POS.Y, 3.4f) << "a point at the top of the ring";

  // Press far below the body. The frame steps first, so this step's pull is towards the old
  // end; only then does the anchor move to the press.
  LEFTMOUSEDOWN = true;
  const TGLVECTOR press = {-4.0f, -8.0f, 0.0f};
  world_mouse = press;
  const TGLVECTOR first_pull = MouseSpringForce(p.BODY);
  EXPECT_GT(Dot(first_pull, Towards(p.BODY.POINTS[grabbed].POS, old_end)), 0.0f);
  p.BODY.UPDATE(STEP, false);
  p.BODY.ADDMOUSESPRING();
  EXPECT_EQ(p.BODY.CLOSEPOINT, grabbed);
  EXPECT_EQ(p.BODY.MOUSE.Y, press.Y);
  const TGLVECTOR second_pull = MouseSpringForce(p.BODY);
  EXPECT_GT(Dot(second_pull, Towards(p.BODY.POINTS[grabbed].POS, press)), 0.0f);
}

TEST_F(MouseSpring, ReleaseKeepsTheAnchorAndChoosesFromIt) {
  GELVA2D_POLYGON p = DemoBody();
  LEFTMOUSEDOWN = true;
  world_mouse = {-4.0f, 0.0f, 0.0f};
  p.BODY.ADDMOUSESPRING();
  LEFTMOUSEDOWN = false;
  world_mouse = {-4.0f, 9.0f, 0.0f};
  p.BODY.ADDMOUSESPRING();
  EXPECT_EQ(p.BODY.MOUSE.X, -4.0f);
  EXPECT_EQ(p.BODY.MOUSE.Y, 0.0f);
  EXPECT_LT(p.BODY.POINTS[p.BODY.CLOSEPOINT].POS.Y, 2.6f) << "the bottom of the ring";
}

TEST(MouseSpringDeathTest, WithoutAnUnProjectionTheProgramStopsWithAMessage) {
  MOUSESPRINGUNPROJECT = nullptr;
  GELVA2D_POLYGON p = ZeroPolygon();
  EXPECT_DEATH(p.BODY.ADDMOUSESPRING(), "no mouse un-projection");
}

}  // namespace
