// A world that blows up is noted once, at the first frame at which a body's points are no longer
// finite, with the lowest-numbered such body, whatever the number of threads; a world that holds
// notes nothing. The frame is found against a reference that looks at every number of every
// body after each whole frame.

#include "scene/blow_up.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"
#include "scene/scene_threads.h"
#include "tests/support/case_name.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

SceneDescription Shipped(const char* name, float time_step) {
  SceneDescription description;
  SceneFileError error;
  EXPECT_TRUE(LoadSceneFile(std::string(GELVA2D_SCENES_DIR) + "/" + name, description, error))
      << FormatSceneFileError(error);
  description.world.time_step = time_step;
  return description;
}

// The reference: every position, velocity and force of points 1 to NUMPOINTS, by std::isfinite.
std::int64_t FirstNonFiniteBody(const Scene& scene) {
  const std::span<const GELVA2D_POLYGON> bodies = scene.bodies();
  for (std::size_t b = 0; b < bodies.size(); ++b) {
    const GELVA2D_BODY& body = bodies[b].BODY;
    for (int i = 1; i <= body.NUMPOINTS; ++i) {
      const GELVA2D_POINT& p = body.POINTS[i];
      for (const float value :
           {p.POS.X, p.POS.Y, p.POS.Z, p.VEL.X, p.VEL.Y, p.VEL.Z, p.FORCE.X, p.FORCE.Y, p.FORCE.Z})
        if (!std::isfinite(value)) return static_cast<std::int64_t>(b);
    }
  }
  return -1;
}

struct BlowUpCase {
  const char* name;
  const char* scene;
  float time_step;
  int threads;
  long long frames;  // stepped
};

void PrintTo(const BlowUpCase& c, std::ostream* os) {
  *os << c.name;
}

class SceneBlowUpFrame : public ::testing::TestWithParam<BlowUpCase> {
 protected:
  void SetUp() override { InstallSceneMouse(); }
  void TearDown() override { SetSceneThreads(0); }
};

TEST_P(SceneBlowUpFrame, IsTheFirstFrameAtWhichABodyIsNoLongerFinite) {
  const BlowUpCase& c = GetParam();
  SetSceneThreads(c.threads);
  Scene scene;
  BuildScene(scene, Shipped(c.scene, c.time_step));
  long long expected_frame = 0;
  std::int64_t expected_body = -1;
  for (long long frame = 1; frame <= c.frames; ++frame) {
    StepScene(scene);
    if (expected_frame == 0) {
      expected_body = FirstNonFiniteBody(scene);
      if (expected_body >= 0) expected_frame = frame;
    }
    // Noted in the frame it happens, and kept as it was from then on.
    EXPECT_EQ(scene.blow_up.frame, expected_frame) << "after frame " << frame;
    EXPECT_EQ(scene.blow_up.body, expected_body) << "after frame " << frame;
    if (scene.blow_up.frame != expected_frame) break;
  }
  ASSERT_GT(expected_frame, 0) << "the world did not blow up";
  // The world goes on as the model computes it: the numbers spread through the collisions.
  std::int64_t non_finite = 0;
  for (const GELVA2D_POLYGON& body : scene.bodies()) non_finite += BodyIsFinite(body.BODY) ? 0 : 1;
  EXPECT_GT(non_finite, 1);

  // Built anew, the world holds again until it blows up again, at the same frame.
  BuildScene(scene, scene.description);
  EXPECT_EQ(scene.blow_up.frame, 0);
  EXPECT_EQ(scene.blow_up.body, -1);
  for (long long frame = 1; frame <= expected_frame; ++frame) StepScene(scene);
  EXPECT_EQ(scene.blow_up.frame, expected_frame);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneBlowUpFrame,
                         ::testing::Values(
                             // A few bodies: the plain frame.
                             BlowUpCase{"DemoAt0_02", "demo.toml", 0.02f, 1, 120},
                             BlowUpCase{"DemoAt0_014", "demo.toml", 0.014f, 1, 220},
                             // Bodies enough for the collision pass and the steps on every thread:
                             // the lowest body whichever thread saw it first.
                             BlowUpCase{"PileAt0_02OneThread", "pile.toml", 0.02f, 1, 120},
                             BlowUpCase{"PileAt0_02ThreeThreads", "pile.toml", 0.02f, 3, 120},
                             BlowUpCase{"PileAt0_02EveryCore", "pile.toml", 0.02f, 0, 120},
                             BlowUpCase{"WideWorldAt0_03", "wide-world.toml", 0.03f, 0, 100}),
                         CaseName());

// Random worlds of every ring size, with and without mass, at time steps from safe to far too
// long: the frame checks positions and velocities as the step stores them, and a force that is
// not finite shows in its velocity in the same step; the reference looks at every number.
TEST(SceneBlowUp, RandomWorldsAreNotedWhereTheReferenceFindsThem) {
  InstallSceneMouse();
  std::mt19937 random(74);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int blown = 0;
  for (int world = 0; world < 40; ++world) {
    SceneDescription d;
    d.world = {-12.0f, -12.0f, 12.0f, 12.0f, -9.81f, 0.008f + 0.04f * unit(random),
               static_cast<std::int32_t>(world % 3)};
    const int bodies = 2 + world % 4;
    for (int b = 0; b < bodies; ++b)
      d.bodies.push_back({-8.0f + 16.0f * unit(random), -8.0f + 16.0f * unit(random),
                          0.5f + 1.5f * unit(random), unit(random) < 0.3f ? 0.0f : 1.0f,
                          200.0f * unit(random),
                          3 + static_cast<std::int32_t>(125 * unit(random)), DefaultBodyColour(b)});
    ASSERT_EQ(CheckSceneDescription(d), "") << world;
    Scene scene;
    BuildScene(scene, d);
    long long expected_frame = 0;
    std::int64_t expected_body = -1;
    for (long long frame = 1; frame <= 300 && expected_frame == 0; ++frame) {
      StepScene(scene);
      expected_body = FirstNonFiniteBody(scene);
      if (expected_body >= 0) expected_frame = frame;
      ASSERT_EQ(scene.blow_up.frame, expected_frame) << "world " << world << ", frame " << frame;
      ASSERT_EQ(scene.blow_up.body, expected_body) << "world " << world << ", frame " << frame;
    }
    blown += expected_frame > 0 ? 1 : 0;
  }
  // Both kinds of world were among them.
  EXPECT_GT(blown, 5);
  EXPECT_LT(blown, 35);
}

TEST(SceneBlowUp, AWorldThatHoldsNotesNothing) {
  InstallSceneMouse();
  for (const char* name : {"demo.toml", "pile.toml", "wide-world.toml"}) {
    Scene scene;
    BuildScene(scene, Shipped(name, 0.01111f));
    for (int frame = 0; frame < 2000; ++frame) StepScene(scene);
    EXPECT_EQ(scene.blow_up.frame, 0) << name;
    EXPECT_EQ(FirstNonFiniteBody(scene), -1) << name;
    EXPECT_EQ(DescribeBlowUp(scene.description, scene.blow_up), "") << name;
  }
}

// Which numbers the check looks at: every one of points 1 to NUMPOINTS, none beyond.
struct NumberCase {
  const char* name;
  int point;  // 0: none spoilt
  int word;   // which of the point's nine numbers: POS X, Y, Z, VEL X, Y, Z, FORCE X, Y, Z
  float value;
  bool finite;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name;
}

class BodyFiniteness : public ::testing::TestWithParam<NumberCase> {};

TEST_P(BodyFiniteness, LooksAtEveryNumberOfItsPoints) {
  const NumberCase& c = GetParam();
  GELVA2D_POLYGON polygon{};
  GELVA2D_IINITWORLD(-10, -10, 10, 10, -9.81f);
  polygon.SETPOLYGON(0, 0, 1, 1, 40, 16);  // points 1 to 17
  if (c.point > 0) {
    GELVA2D_POINT& p = polygon.BODY.POINTS[c.point];
    float* numbers[9] = {&p.POS.X, &p.POS.Y,   &p.POS.Z,   &p.VEL.X,  &p.VEL.Y,
                         &p.VEL.Z, &p.FORCE.X, &p.FORCE.Y, &p.FORCE.Z};
    *numbers[c.word] = c.value;
  }
  EXPECT_EQ(BodyIsFinite(polygon.BODY), c.finite);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, BodyFiniteness,
    ::testing::Values(
        NumberCase{"AsBuilt", 0, 0, 0, true},
        NumberCase{"NaNPositionOfTheFirstPoint", 1, 0, NaN, false},
        NumberCase{"InfinitePositionY", 5, 1, INF, false},
        NumberCase{"NegativeInfiniteVelocity", 9, 3, -INF, false},
        NumberCase{"NaNVelocityY", 16, 4, NaN, false}, NumberCase{"NaNForce", 2, 7, NaN, false},
        NumberCase{"NaNZ", 3, 2, NaN, false},
        // The extra point N + 1 is one of the body's points.
        NumberCase{"InfiniteExtraPoint", 17, 0, INF, false},
        // Point N + 2 is not.
        NumberCase{"NaNBeyondTheBody", 18, 0, NaN, true},
        NumberCase{"LargestFiniteNumber", 4, 3, std::numeric_limits<float>::max(), true},
        NumberCase{"SmallestSubnormal", 4, 6, std::numeric_limits<float>::denorm_min(), true}),
    CaseName());

TEST(SceneBlowUp, TheMessageNamesTheFrameTheBodyAndTheLikelyCause) {
  SceneDescription description = Shipped("demo.toml", 0.02f);
  EXPECT_EQ(DescribeBlowUp(description, {74, 2}),
            "the world blew up at frame 74: the points of body 2 are no longer finite; likely "
            "cause: it has no mass, so no wall holds it, and its pressure of 85 on 32 ring points "
            "is more than its springs hold at a time step of 0.02 s (steps up to 0.0115 s hold "
            "every such body: time_step in [world])");
  description.world.time_step = 0.0115f;
  EXPECT_EQ(DescribeBlowUp(description, {74, 2}),
            "the world blew up at frame 74: the points of body 2 are no longer finite; likely "
            "cause: it has no mass, so no wall holds it, and its pressure of 85 on 32 ring points "
            "is more than its springs hold at a time step of 0.0115 s (lower the pressure, or "
            "time_step in [world])");
  description.world.time_step = 0.05f;
  EXPECT_EQ(DescribeBlowUp(description, {30, 0}),
            "the world blew up at frame 30: the points of body 0 are no longer finite; likely "
            "cause: a time step of 0.05 s, longer than the model holds (steps up to 0.0115 s "
            "hold every body: time_step in [world])");
  EXPECT_EQ(DescribeBlowUp(description, {}), "");
}

}  // namespace
