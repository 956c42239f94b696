// Every shipped scene stepped 5,000 frames (some 55 s of its world): no ring (its points 1 to N)
// ever spans more than half of its world's smaller side, and every number stays finite. A scene
// whose bodies swell across the world, or tear, shows nothing of what its comment says. Prints
// the widest span of each scene as a share of that side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"
#include "tests/support/case_name.h"

namespace {

constexpr int FRAMES = 5000;

// The scenes of each test; together they must be every file of the scenes folder.
const char* const SMALL_SCENES[] = {"demo", "pile", "soft-stack", "ring-sizes", "wide-world"};
const char* const LARGE_SCENES[] = {"pile-1000", "pile-10000"};

struct ShippedScene {
  const char* name;
};

void PrintTo(const ShippedScene& scene, std::ostream* os) {
  *os << scene.name;
}

// The larger side of the box around a body's ring points.
double RingSpan(const GELVA2D_BODY& body) {
  float min_x = body.POINTS[1].POS.X, max_x = min_x;
  float min_y = body.POINTS[1].POS.Y, max_y = min_y;
  for (int i = 2; i <= body.NUMPOINTS - 1; ++i) {
    const TGLVECTOR& p = body.POINTS[i].POS;
    min_x = std::min(min_x, p.X);
    max_x = std::max(max_x, p.X);
    min_y = std::min(min_y, p.Y);
    max_y = std::max(max_y, p.Y);
  }
  return std::max(static_cast<double>(max_x) - min_x, static_cast<double>(max_y) - min_y);
}

class ShippedScenes : public ::testing::TestWithParam<ShippedScene> {
 protected:
  void SetUp() override { InstallSceneMouse(); }
};

TEST_P(ShippedScenes, NoRingEverSpansHalfTheWorldsSmallerSide) {
  const std::string name = GetParam().name;
  SceneDescription description;
  SceneFileError error;
  ASSERT_TRUE(
      LoadSceneFile(std::string(GELVA2D_SCENES_DIR) + "/" + name + ".toml", description, error))
      << FormatSceneFileError(error);
  const SceneWorld& w = description.world;
  const double side =
      std::min(static_cast<double>(w.max_x) - w.min_x, static_cast<double>(w.max_y) - w.min_y);
  Scene scene;
  BuildScene(scene, description);
  double widest = 0.0;
  long long widest_frame = 0;
  std::size_t widest_body = 0;
  for (long long frame = 1; frame <= FRAMES; ++frame) {
    StepScene(scene);
    const std::span<const GELVA2D_POLYGON> bodies = scene.bodies();
    for (std::size_t b = 0; b < bodies.size(); ++b) {
      const double span = RingSpan(bodies[b].BODY);
      if (span > widest) {
        widest = span;
        widest_frame = frame;
        widest_body = b;
      }
    }
  }
  EXPECT_EQ(scene.blow_up.frame, 0) << DescribeBlowUp(scene.description, scene.blow_up);
  EXPECT_LE(widest, side / 2) << "body " << widest_body << " spans " << widest << " at frame "
                              << widest_frame << ", the world's smaller side being " << side;
  std::printf(
      "%s: the widest ring spans %.2f of the world's smaller side (%.2f of %.0f units: "
      "body %zu, frame %lld)\n",
      name.c_str(), widest / side, widest, side, widest_body, widest_frame);
  RecordProperty("widest_share", std::to_string(widest / side));
}

#ifdef GELVA2D_LARGE_SHIPPED_SCENES
INSTANTIATE_TEST_SUITE_P(Large, ShippedScenes,
                         ::testing::Values(ShippedScene{LARGE_SCENES[0]},
                                           ShippedScene{LARGE_SCENES[1]}),
                         CaseName());
#else
INSTANTIATE_TEST_SUITE_P(Small, ShippedScenes,
                         ::testing::Values(ShippedScene{SMALL_SCENES[0]},
                                           ShippedScene{SMALL_SCENES[1]},
                                           ShippedScene{SMALL_SCENES[2]},
                                           ShippedScene{SMALL_SCENES[3]},
                                           ShippedScene{SMALL_SCENES[4]}),
                         CaseName());

TEST(ShippedSceneList, TheTwoTestsTogetherHoldEveryShippedScene) {
  std::set<std::string> listed;
  for (const char* name : SMALL_SCENES) listed.insert(name);
  for (const char* name : LARGE_SCENES) listed.insert(name);
  std::set<std::string> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(GELVA2D_SCENES_DIR))
    if (entry.path().extension() == ".toml") shipped.insert(entry.path().stem().string());
  EXPECT_EQ(listed, shipped);
}
#endif

}  // namespace
