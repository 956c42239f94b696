// Drawing a scene against the recording GL: the view that holds its world, every body in its own
// colour, and a paused frame that draws without stepping.

#include "scene/scene_draw.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "scene/scene_mouse.h"
#include "scene/scene_view.h"
#include "softbody/mouse_spring.h"
#include "tests/render/gl_fixture.h"
#include "tests/support/case_name.h"

namespace {

using recording_gl::Call;

struct ViewCase {
  const char* name;
  SceneWorld world;
  int width, height;
  SceneView expected;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
  *os << c.name;
}

class WorldView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(WorldView, HoldsTheWholeWorld) {
  const ViewCase& c = GetParam();
  const SceneView view = ViewOfWorld(c.world, c.width, c.height);
  EXPECT_EQ(view.zoom, c.expected.zoom);
  EXPECT_EQ(view.centre_x, c.expected.centre_x);
  EXPECT_EQ(view.centre_y, c.expected.centre_y);
  EXPECT_EQ(view.centred, c.expected.centred);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, WorldView,
    ::testing::Values(
        // The demo's world keeps the demo's view, on every screen shape.
        ViewCase{"Demo800x600", {-10, -12, 10, 8, -9.81f}, 800, 600, {18.0f, 0, 0, true}},
        ViewCase{"Demo1920x1080", {-10, -12, 10, 8, -9.81f}, 1920, 1080, {24.0f, 0, 0, true}},
        // Exactly the default view's edges still fit it.
        ViewCase{"EdgeToEdge", {-18, -13.5f, 18, 13.5f, 0}, 800, 600, {18.0f, 0, 0, true}},
        // Wider: 80 units and a twentieth to spare each side, centred on the world.
        ViewCase{
            "Wide", {-20, -15, 60, 5, 0}, 800, 600, {static_cast<float>(40 * 1.1), 20, -5, false}},
        // Taller: the height decides, through the viewport's shape.
        ViewCase{"Tall",
                 {-5, -30, 5, 30, 0},
                 800,
                 600,
                 {static_cast<float>(30 * 1.1 * 800 / 600), 0, 0, false}},
        // Small but off in a corner: moved there.
        ViewCase{"OffCentre",
                 {20, 20, 40, 35, 0},
                 800,
                 600,
                 {static_cast<float>(10 * 1.1), 30, 27.5f, false}},
        ViewCase{"NoHeight", {20, 20, 40, 35, 0}, 800, 0, {18.0f, 0, 0, true}}),
    CaseName());

SceneDescription TwoBodies(SceneWorld world) {
  SceneDescription s;
  s.world = world;
  s.bodies = {{world.min_x + 2, world.min_y + 2, 0.5f, 1, 20, 5, {0.1f, 0.2f, 0.3f}, true},
              {world.min_x + 4, world.min_y + 2, 0.5f, 0, 20, 6, {0.7f, 0.8f, 0.9f}, false}};
  return s;
}

class SceneDraw : public RecordingGlTest {
 protected:
  void SetUp() override {
    RecordingGlTest::SetUp();
    InstallSceneMouse();
  }
  void TearDown() override {
    MOUSESPRINGUNPROJECT = nullptr;
    RecordingGlTest::TearDown();
  }
};

TEST_F(SceneDraw, AWorldOffTheOriginMovesTheViewAndEachBodyHasItsColour) {
  Scene scene;
  BuildScene(scene, TwoBodies({20, 20, 40, 35, -9.81f}));
  recording_gl::Reset();
  DrawSceneFrame(scene, 800, 600);
  const auto& calls = recording_gl::Calls();
  ASSERT_GE(calls.size(), 7u);
  EXPECT_EQ(calls[4], (Call{"gluOrtho2D", {-11.0f, 11.0f, -11.0f * 600 / 800, 11.0f * 600 / 800}}));
  EXPECT_EQ(calls[5], (Call{"glMatrixMode", {GL_MODELVIEW}}));
  EXPECT_EQ(calls[6], (Call{"glTranslatef", {-30, -27.5, 0}}));
  // Each body's fill quads in its own colour, one colour call a quad: as many as its ring points.
  const auto colours = recording_gl::CallsNamed("glColor4f");
  int first = 0, second = 0;
  for (const Call& c : colours) {
    first += c == Call{"glColor4f", {0.1f, 0.2f, 0.3f, 1.0f}} ? 1 : 0;
    second += c == Call{"glColor4f", {0.7f, 0.8f, 0.9f, 1.0f}} ? 1 : 0;
  }
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 6);
  EXPECT_EQ(scene.frame, 1);
}

TEST_F(SceneDraw, TheDemosWorldIsNotMoved) {
  Scene scene;
  BuildScene(scene, DemoSceneDescription());
  recording_gl::Reset();
  DrawSceneFrame(scene, 800, 600);
  EXPECT_TRUE(recording_gl::CallsNamed("glTranslatef").empty());
}

TEST_F(SceneDraw, APausedFrameDrawsTheSameShapesAndStepsNothing) {
  Scene scene;
  BuildScene(scene, TwoBodies({-10, -12, 10, 8, -9.81f}));
  for (int frame = 0; frame < 30; ++frame) StepScene(scene);
  Scene copy;
  BuildScene(copy, scene.description);
  std::memcpy(static_cast<void*>(copy.storage.get()), scene.storage.get(),
              sizeof(GELVA2D_POLYGON) * 2);

  recording_gl::Reset();
  DrawSceneFrame(scene, 800, 600, false);
  EXPECT_EQ(std::memcmp(static_cast<void*>(copy.storage.get()), scene.storage.get(),
                        sizeof(GELVA2D_POLYGON) * 2),
            0);
  EXPECT_EQ(scene.frame, 30);
  EXPECT_TRUE(recording_gl::CallsNamed("gluUnProject").empty());
  EXPECT_EQ(recording_gl::CallsNamed("glVertex2f").size(), (4u * 5 + 4u * 6));
}

}  // namespace
