// Building and stepping a scene: the module's frame against the frame written out by hand from the
// soft-body routines, bit for bit, for a scene unlike the demo's in every setting it has.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "geometry/segment_intersection.h"
#include "scene/scene.h"
#include "scene/scene_mouse.h"
#include "softbody/collision.h"
#include "softbody/mouse_spring.h"
#include "tests/support/allocation_counter.h"
#include "window/framework_state.h"
#include "tests/scene/process_world.h"

namespace {

// Ring sizes from 3 to 128, an immovable body, pressures from 0 up, the quad collision mode, a
// stronger gravity, and the dragged body in the middle of the list. Packed so that they touch.
SceneDescription MixedScene() {
  SceneDescription s;
  s.world = {-4.0f, -5.0f, 5.0f, 3.0f, -14.5f, 0.0125f, 0};
  s.bodies = {
      {-2.0f, 1.0f, 0.6f, 1.0f, 40.0f, 3, {1, 0, 0}, false},
      {0.0f, 1.2f, 0.7f, 2.5f, 0.0f, 12, {0, 1, 0}, false},
      {2.0f, 0.8f, 0.5f, 1.0f, 85.0f, 32, {0, 0, 1}, true},
      {0.5f, -3.0f, 1.4f, 0.0f, 60.0f, 128, {1, 1, 0}, false},
      {-2.5f, -2.0f, 0.5f, 0.3f, 25.0f, 7, {1, 0, 1}, false},
      {3.5f, -2.5f, 0.9f, 1.0f, 120.0f, 64, {0, 1, 1}, false},
  };
  return s;
}

bool SameBodies(const GELVA2D_POLYGON* a, const GELVA2D_POLYGON* b, std::size_t count) {
  return std::memcmp(static_cast<const void*>(a), static_cast<const void*>(b),
                     sizeof(GELVA2D_POLYGON) * count) == 0;
}

// The frame written out from the routines: time step, every pair, every body's step with the
// dragged one's switch and mouse spring around it.
void PlainFrame(std::vector<GELVA2D_POLYGON>& bodies, const SceneWorld& world,
                std::size_t dragged) {
  GELVA2D_UPDATE(world.time_step);
  for (std::size_t i = 0; i < bodies.size(); ++i)
    for (std::size_t j = i + 1; j < bodies.size(); ++j)
      GELVA2D_ADDCOLLISION(bodies[i], bodies[j], world.collision_mode);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (i == dragged) GELVA2D_MOUSESPRINGON();
    bodies[i].BODY.UPDATE(GELVA2D_DELTA, GELVA2D_EANABLEALLAIR);
    if (GELVA2D_EANABLEMOUSESPRING) bodies[i].BODY.ADDMOUSESPRING();
    if (i == dragged) GELVA2D_MOUSESPRINGOFF();
  }
}

class SceneStep : public ::testing::Test {
 protected:
  void SetUp() override { InstallSceneMouse(); }
  void TearDown() override {
    LEFTMOUSEDOWN = false;
    MOUSESPRINGUNPROJECT = nullptr;
  }
};

TEST_F(SceneStep, EqualsTheFrameWrittenOutFromTheRoutinesToTheBit) {
  const SceneDescription description = MixedScene();
  ASSERT_EQ(CheckSceneDescription(description), "");
  Scene scene;
  BuildScene(scene, description);

  std::vector<GELVA2D_POLYGON> plain(description.bodies.size());
  std::memset(static_cast<void*>(plain.data()), 0, sizeof(GELVA2D_POLYGON) * plain.size());
  const SceneWorld& w = description.world;
  GELVA2D_IINITWORLD(w.min_x, w.min_y, w.max_x, w.max_y, w.gravity);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const SceneBody& b = description.bodies[i];
    plain[i].SETPOLYGON(b.x, b.y, b.radius, b.mass, b.pressure, b.points);
  }
  ASSERT_TRUE(SameBodies(scene.storage.get(), plain.data(), plain.size()));
  EXPECT_EQ(scene.dragged, 2);

  int frames_with_contact = 0;
  for (int frame = 1; frame <= 400; ++frame) {
    // Held from frame 100 to 250, pulling the dragged body down to the left.
    const float t = (frame - 100) / 150.0f;
    SetSceneMouse(frame >= 100 && frame <= 250, 2.0f - 5.0f * t, 0.8f - 4.0f * t);
    bool contact = false;
    for (std::size_t i = 0; i < plain.size() && !contact; ++i)
      for (std::size_t j = i + 1; j < plain.size() && !contact; ++j)
        contact = GELVA2D_CHECKCOLLISION(plain[i].BODY, plain[j].BODY, w.collision_mode);
    frames_with_contact += contact ? 1 : 0;

    const auto start = INTERSECTIONPOINT_;
    StepInProcessWorld(scene);
    const auto after_scene = INTERSECTIONPOINT_;
    INTERSECTIONPOINT_ = start;
    PlainFrame(plain, w, 2);
    ASSERT_TRUE(SameBodies(scene.storage.get(), plain.data(), plain.size())) << frame;
    ASSERT_EQ(std::memcmp(&after_scene, &INTERSECTIONPOINT_, sizeof after_scene), 0) << frame;
  }
  EXPECT_EQ(scene.frame, 400);
  // The comparison meant something: bodies in contact, the drag pulling.
  EXPECT_GT(frames_with_contact, 100);
  EXPECT_TRUE(plain[2].BODY.ENABLEMOUSESPRING);
  EXPECT_FALSE(plain[0].BODY.ENABLEMOUSESPRING);
}

TEST_F(SceneStep, BuildingAgainStartsFromZeroFilledRecords) {
  Scene reused;
  BuildScene(reused, MixedScene());
  SetSceneMouse(reused, true, 1.0f, 1.0f);
  for (int frame = 0; frame < 50; ++frame) StepScene(reused);
  // Fewer bodies into the larger storage: the slots past them are cleared too.
  BuildScene(reused, DemoSceneDescription());
  Scene fresh;
  BuildScene(fresh, DemoSceneDescription());
  ASSERT_EQ(reused.bodies().size(), 3u);
  EXPECT_TRUE(SameBodies(reused.storage.get(), fresh.storage.get(), 3));
  EXPECT_EQ(reused.frame, 0);
  EXPECT_EQ(reused.dragged, 0);
  std::vector<GELVA2D_POLYGON> zero(static_cast<std::size_t>(reused.capacity - 3));
  std::memset(static_cast<void*>(zero.data()), 0, sizeof(GELVA2D_POLYGON) * zero.size());
  EXPECT_TRUE(SameBodies(reused.storage.get() + 3, zero.data(), zero.size()));
  // Building a scene from its own description is building it anew.
  BuildScene(reused, reused.description);
  EXPECT_TRUE(SameBodies(reused.storage.get(), fresh.storage.get(), 3));
}

TEST_F(SceneStep, AWorldWithoutADraggedBodyNeverSwitchesTheMouseSpringOn) {
  SceneDescription description = MixedScene();
  description.bodies[2].drag = false;
  Scene scene;
  BuildScene(scene, description);
  EXPECT_EQ(scene.dragged, -1);
  // No un-projection at all: the mouse spring is never asked for one.
  MOUSESPRINGUNPROJECT = nullptr;
  LEFTMOUSEDOWN = true;
  for (int frame = 0; frame < 20; ++frame) StepScene(scene);
  for (const GELVA2D_POLYGON& body : scene.bodies()) EXPECT_FALSE(body.BODY.ENABLEMOUSESPRING);
}

TEST_F(SceneStep, WithoutAMouseOfTheProgramsOwnTheSceneMouseDrags) {
  MOUSESPRINGUNPROJECT = nullptr;
  Scene scene;
  BuildScene(scene, MixedScene());
  for (int frame = 0; frame < 10; ++frame) StepScene(scene);
  EXPECT_TRUE(scene.bodies()[2].BODY.ENABLEMOUSESPRING);
  SetSceneMouse(scene, true, -3.0f, 2.0f);
  StepScene(scene);
  EXPECT_EQ(scene.bodies()[2].BODY.MOUSE.X, -3.0f);
  EXPECT_EQ(scene.bodies()[2].BODY.MOUSE.Y, 2.0f);
}

TEST_F(SceneStep, FramesAllocateNothing) {
  Scene scene;
  BuildScene(scene, MixedScene());
  SetSceneMouse(scene, true, 0.0f, 0.0f);
  const long before = AllocationCount();
  for (int frame = 0; frame < 100; ++frame) StepScene(scene);
  EXPECT_EQ(AllocationCount(), before);
}

}  // namespace
