// Grabbing any body: presses on a settled pile, inside bodies (also where two overlap), on the
// immovable obstacle and outside every body. Each grabs the body it should by the ring point it
// should, and every frame equals the reference written out from the routines: the plain frame,
// with the grabbed body made the dragged one and its point chosen at the press, and let go at the
// release.

#include "scene/scene_grab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/segment_intersection.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"
#include "tests/scene/plain_frame.h"
#include "tests/support/case_name.h"
#include "window/framework_state.h"
#include "tests/scene/process_world.h"

namespace {

// ---- What the test knows on its own --------------------------------------------------------

struct Point2 {
  double x, y;
};

// Even-odd crossings of the ring's outline: for the bodies of a settled pile, whose rings do not
// fold over themselves, the same as any other rule.
bool Inside(const GELVA2D_BODY& body, Point2 p) {
  const int ring = body.NUMPOINTS - 1;
  bool inside = false;
  for (int i = 1, j = ring; i <= ring; j = i++) {
    const TGLVECTOR& a = body.POINTS[i].POS;
    const TGLVECTOR& b = body.POINTS[j].POS;
    if ((a.Y > p.y) != (b.Y > p.y) &&
        p.x <
            (static_cast<double>(b.X) - a.X) * (p.y - a.Y) / (static_cast<double>(b.Y) - a.Y) + a.X)
      inside = !inside;
  }
  return inside;
}

Point2 Centroid(const GELVA2D_BODY& body) {
  Point2 c{0, 0};
  const int ring = body.NUMPOINTS - 1;
  for (int i = 1; i <= ring; ++i) {
    c.x += body.POINTS[i].POS.X;
    c.y += body.POINTS[i].POS.Y;
  }
  return {c.x / ring, c.y / ring};
}

// The body drawn last among the movable ones whose outline holds P, or -1.
std::int64_t TopMovableBodyAt(const std::vector<GELVA2D_POLYGON>& bodies, Point2 p) {
  std::int64_t top = -1;
  for (std::size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i].BODY.MASS != 0.0f && Inside(bodies[i].BODY, p))
      top = static_cast<std::int64_t>(i);
  return top;
}

std::int32_t NearestPoint(const GELVA2D_BODY& body, Point2 p) {
  std::int32_t nearest = 1;
  double least = INFINITY;
  for (std::int32_t i = 1; i <= body.NUMPOINTS - 1; ++i) {
    const double d = std::hypot(body.POINTS[i].POS.X - p.x, body.POINTS[i].POS.Y - p.y);
    if (d < least) {
      least = d;
      nearest = i;
    }
  }
  return nearest;
}

// A point inside two movable bodies at once, the second drawn after the first: a ring point of the
// lower one pushed into the higher one in the pile, stepped a little into its own body.
bool Overlap(const std::vector<GELVA2D_POLYGON>& bodies, std::int64_t& lower, std::int64_t& upper,
             Point2& point) {
  for (std::size_t a = 0; a < bodies.size(); ++a) {
    if (bodies[a].BODY.MASS == 0.0f) continue;
    const Point2 centre = Centroid(bodies[a].BODY);
    for (std::size_t b = a + 1; b < bodies.size(); ++b) {
      if (bodies[b].BODY.MASS == 0.0f) continue;
      for (int i = 1; i <= bodies[a].BODY.NUMPOINTS - 1; ++i) {
        const TGLVECTOR& q = bodies[a].BODY.POINTS[i].POS;
        const Point2 p{q.X + 0.05 * (centre.x - q.X), q.Y + 0.05 * (centre.y - q.Y)};
        if (Inside(bodies[a].BODY, p) && Inside(bodies[b].BODY, p) &&
            TopMovableBodyAt(bodies, p) == static_cast<std::int64_t>(b)) {
          lower = static_cast<std::int64_t>(a);
          upper = static_cast<std::int64_t>(b);
          point = p;
          return true;
        }
      }
    }
  }
  return false;
}

// ---- The pile -----------------------------------------------------------------------------

// The shipped pile with any body to grab, settled for SETTLING frames with the button up.
constexpr int SETTLING = 400;

SceneDescription PileToGrab() {
  SceneDescription description;
  SceneFileError error;
  EXPECT_TRUE(LoadSceneFile(GELVA2D_SCENES_DIR "/pile.toml", description, error))
      << FormatSceneFileError(error);
  description.world.grab = SceneGrab::Any;
  for (SceneBody& body : description.bodies) body.drag = false;
  return description;
}

bool SameBodies(const Scene& scene, const std::vector<GELVA2D_POLYGON>& plain) {
  return std::memcmp(static_cast<const void*>(scene.storage.get()),
                     static_cast<const void*>(plain.data()),
                     sizeof(GELVA2D_POLYGON) * plain.size()) == 0;
}

// Where a press lands, found on the settled pile.
enum class Target {
  CentreOfBody,        // the centre of BODY, on top of everything there
  CoveredCentre,       // the centre of the first body that a body drawn after it covers
  OverlapOfTwoBodies,  // a point inside two bodies
  Obstacle,            // the centre of the immovable obstacle (body 1)
  Fixed,               // FIXED
};

struct GrabCase {
  const char* name;
  Target target;
  std::int64_t body;  // CentreOfBody: which
  Point2 fixed;       // Fixed: where
};

void PrintTo(const GrabCase& c, std::ostream* os) {
  *os << c.name;
}

class SceneGrabs : public ::testing::TestWithParam<GrabCase> {
 protected:
  void SetUp() override {
    InstallSceneMouse();
    SetSceneMouse(false, 0.0f, 0.0f);
  }
  void TearDown() override {
    SetSceneMouse(false, 0.0f, 0.0f);
    MOUSESPRINGUNPROJECT = nullptr;
  }
};

TEST_P(SceneGrabs, GrabWhatIsUnderThePressAsTheRoutinesWould) {
  const GrabCase& c = GetParam();
  Scene scene;
  BuildScene(scene, PileToGrab());
  ASSERT_EQ(scene.dragged, -1);
  for (int frame = 0; frame < SETTLING; ++frame) StepScene(scene);
  std::vector<GELVA2D_POLYGON> plain(scene.storage.get(),
                                     scene.storage.get() + scene.bodies().size());
  const SceneWorld& world = scene.description.world;
  // The same frames with nobody grabbed, to see what the grab did.
  std::vector<GELVA2D_POLYGON> unpulled = plain;

  // Where to press, and what that must grab, from the settled pile.
  Point2 press = c.fixed;
  std::int64_t expected = -1;
  switch (c.target) {
    case Target::CentreOfBody:
      press = Centroid(plain[static_cast<std::size_t>(c.body)].BODY);
      expected = c.body;
      break;
    case Target::CoveredCentre: {
      std::size_t covered = 0;
      while (covered < plain.size() && (plain[covered].BODY.MASS == 0.0f ||
                                        TopMovableBodyAt(plain, Centroid(plain[covered].BODY)) <=
                                            static_cast<std::int64_t>(covered)))
        ++covered;
      ASSERT_LT(covered, plain.size()) << "no body lies over another's centre";
      press = Centroid(plain[covered].BODY);
      expected = TopMovableBodyAt(plain, press);
      EXPECT_TRUE(Inside(plain[covered].BODY, press));
      break;
    }
    case Target::OverlapOfTwoBodies: {
      std::int64_t lower = -1;
      ASSERT_TRUE(Overlap(plain, lower, expected, press)) << "no two bodies overlap in the pile";
      break;
    }
    case Target::Obstacle:
      ASSERT_EQ(plain[1].BODY.MASS, 0.0f);
      press = Centroid(plain[1].BODY);
      break;
    case Target::Fixed:
      break;
  }
  ASSERT_EQ(TopMovableBodyAt(plain, press), expected) << "the case's press is not what it says";
  const std::int32_t point =
      expected >= 0 ? NearestPoint(plain[static_cast<std::size_t>(expected)].BODY, press) : 0;

  // Held for 80 frames while the mouse moves 3 units right and 2 up, then released for 40.
  std::int64_t dragged = -1;
  for (int frame = 1; frame <= 120; ++frame) {
    const bool held = frame <= 80;
    const double t = std::min(frame - 1, 79) / 79.0;
    const float mx = static_cast<float>(press.x + 3.0 * t);
    const float my = static_cast<float>(press.y + 2.0 * t);
    SetSceneMouse(held, mx, my);
    // The reference: at the press the expected body becomes the dragged one, its point chosen;
    // at the release it is let go, its mouse spring inactive.
    if (frame == 1 && expected >= 0) {
      dragged = expected;
      plain[static_cast<std::size_t>(expected)].BODY.CLOSEPOINT = point;
    }
    if (frame == 81 && dragged >= 0) {
      plain[static_cast<std::size_t>(dragged)].BODY.ENABLEMOUSESPRING = false;
      dragged = -1;
    }
    const auto start = INTERSECTIONPOINT_;
    StepInProcessWorld(scene);
    const auto after_scene = INTERSECTIONPOINT_;
    INTERSECTIONPOINT_ = start;
    PlainFrame(plain, world, dragged);
    ASSERT_EQ(scene.dragged, dragged) << "frame " << frame;
    ASSERT_TRUE(SameBodies(scene, plain)) << "frame " << frame;
    ASSERT_EQ(std::memcmp(&after_scene, &INTERSECTIONPOINT_, sizeof after_scene), 0);
    if (frame <= 80) {
      INTERSECTIONPOINT_ = start;
      PlainFrame(unpulled, world, -1);
      INTERSECTIONPOINT_ = after_scene;
    }
    if (frame == 1 && expected >= 0) {
      EXPECT_EQ(scene.bodies()[static_cast<std::size_t>(expected)].BODY.CLOSEPOINT, point);
    }
    if (frame == 80 && expected >= 0) {
      // The drag did something: the anchor followed the mouse, and the grabbed point, which
      // settles 2.2 units from it, was pulled along.
      const GELVA2D_BODY& body = plain[static_cast<std::size_t>(expected)].BODY;
      EXPECT_TRUE(body.ENABLEMOUSESPRING);
      EXPECT_EQ(body.MOUSE.X, mx);
      EXPECT_EQ(body.MOUSE.Y, my);
      // Against the same frames with nobody grabbed, the mouse spring moved the grabbed point.
      const TGLVECTOR& pulled = body.POINTS[point].POS;
      const TGLVECTOR& left = unpulled[static_cast<std::size_t>(expected)].BODY.POINTS[point].POS;
      EXPECT_GT(std::hypot(pulled.X - left.X, pulled.Y - left.Y), 0.01);
    }
  }
  for (const GELVA2D_POLYGON& body : scene.bodies()) EXPECT_FALSE(body.BODY.ENABLEMOUSESPRING);
}

INSTANTIATE_TEST_SUITE_P(
    Pile, SceneGrabs,
    ::testing::Values(
        // The yellow ball, the first body, and the last, drawn over every other.
        GrabCase{"TheYellowBall", Target::CentreOfBody, 0, {}},
        GrabCase{"TheLastBall", Target::CentreOfBody, 33, {}},
        // Where bodies overlap, the one drawn last.
        GrabCase{"ABallPartlyUnderAnother", Target::CoveredCentre, 0, {}},
        GrabCase{"WhereTwoBallsOverlap", Target::OverlapOfTwoBodies, 0, {}},
        // The dark green obstacle has no mass: nothing is grabbed.
        GrabCase{"TheImmovableObstacle", Target::Obstacle, 0, {}},
        GrabCase{"OutsideEveryBody", Target::Fixed, 0, {-9.5, 7.5}},
        GrabCase{"OutsideTheWorld", Target::Fixed, 0, {25.0, -3.0}}),
    CaseName());

TEST(SceneGrab, ThePressThatMissedGrabsNothingWhileHeldOverABody) {
  InstallSceneMouse();
  Scene scene;
  BuildScene(scene, PileToGrab());
  for (int frame = 0; frame < SETTLING; ++frame) StepScene(scene);
  const Point2 over = Centroid(scene.bodies()[33].BODY);
  SetSceneMouse(scene, true, -9.5f, 7.5f);
  StepScene(scene);
  SetSceneMouse(scene, true, static_cast<float>(over.x), static_cast<float>(over.y));
  for (int frame = 0; frame < 10; ++frame) StepScene(scene);
  EXPECT_EQ(scene.dragged, -1);
  // Released and pressed again there, it grabs.
  SetSceneMouse(scene, false, static_cast<float>(over.x), static_cast<float>(over.y));
  StepScene(scene);
  SetSceneMouse(scene, true, static_cast<float>(over.x), static_cast<float>(over.y));
  StepScene(scene);
  EXPECT_EQ(scene.dragged, 33);
  SetSceneMouse(false, 0.0f, 0.0f);
  MOUSESPRINGUNPROJECT = nullptr;
}

TEST(SceneGrab, AWorldThatDragsOneBodyKeepsIt) {
  // The demo's way: the press grabs nothing new, whatever lies under it.
  InstallSceneMouse();
  Scene scene;
  BuildScene(scene, DemoSceneDescription());
  for (int frame = 0; frame < 100; ++frame) StepScene(scene);
  const Point2 orange = Centroid(scene.bodies()[1].BODY);
  SetSceneMouse(scene, true, static_cast<float>(orange.x), static_cast<float>(orange.y));
  for (int frame = 0; frame < 20; ++frame) StepScene(scene);
  EXPECT_EQ(scene.dragged, 0);
  EXPECT_FALSE(scene.bodies()[1].BODY.ENABLEMOUSESPRING);
  SetSceneMouse(false, 0.0f, 0.0f);
  MOUSESPRINGUNPROJECT = nullptr;
}

// The outline test by itself: a square ring, a ring folded over itself, and points on its edges.
TEST(SceneGrab, OutlinesHoldWhatTheyEncloseAndNothingElse) {
  GELVA2D_POLYGON square{};
  GELVA2D_IINITWORLD(-10, -10, 10, 10, 0);
  square.SETPOLYGON(0, 0, 1.5f, 1, 0, 4);  // a square on its corner: (1.5, 0), (0, -1.5), ...
  EXPECT_TRUE(OutlineHolds(square.BODY, 0.0f, 0.0f));
  EXPECT_TRUE(OutlineHolds(square.BODY, 0.7f, -0.7f));
  EXPECT_TRUE(OutlineHolds(square.BODY, 1.4f, 0.0f));
  EXPECT_FALSE(OutlineHolds(square.BODY, 0.8f, 0.8f));
  EXPECT_FALSE(OutlineHolds(square.BODY, 1.6f, 0.0f));
  EXPECT_FALSE(OutlineHolds(square.BODY, 0.0f, -1.6f));
  // The extra point, on top of point 1 at first, is no part of the outline: moved far away, the
  // outline is the same.
  square.BODY.POINTS[5].POS = {8.0f, 8.0f, 0.0f};
  EXPECT_FALSE(OutlineHolds(square.BODY, 4.0f, 4.0f));
  EXPECT_EQ(NearestRingPoint(square.BODY, 8.0f, 8.0f), NearestPoint(square.BODY, {8.0, 8.0}));
  // A ring folded into a figure of eight holds both loops.
  GELVA2D_POLYGON eight{};
  eight.SETPOLYGON(0, 0, 1, 1, 0, 4);
  const TGLVECTOR corners[4] = {{-2, 1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, -1, 0}};
  for (int i = 0; i < 4; ++i) eight.BODY.POINTS[i + 1].POS = corners[i];
  EXPECT_TRUE(OutlineHolds(eight.BODY, -1.5f, 0.0f));
  EXPECT_TRUE(OutlineHolds(eight.BODY, 1.5f, 0.0f));
  EXPECT_FALSE(OutlineHolds(eight.BODY, 0.0f, 0.9f));
}

}  // namespace
