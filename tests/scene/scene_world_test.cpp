// Each scene holds its whole world: scenes stepped in any interleaving give exactly the bytes
// each gives alone, and a frame leaves the process's globals as it found them.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geometry/segment_intersection.h"
#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"
#include "softbody/body.h"
#include "softbody/mouse_spring.h"
#include "tests/scene/scene_values.h"
#include "window/framework_state.h"

namespace {

constexpr int FRAMES = 200;

TEST(SceneWorlds, ScenesSteppedInARandomInterleavingEachGiveWhatTheyGiveAlone) {
  // The demo's world dragged and not, and a pile dragged: the two of one world tell whose mouse
  // and whose INTERSECTIONPOINT_ a frame took.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"demo.toml", true}, {"demo.toml", false}, {"pile.toml", true}};
  std::vector<DraggedRun> alone(cases.size()), together(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    for (std::vector<DraggedRun>* runs : {&alone, &together}) {
      DraggedRun& run = (*runs)[i];
      run.description = Shipped(cases[i].first);
      run.dragged = cases[i].second;
      BuildScene(run.scene, run.description);
    }
  }
  for (DraggedRun& run : alone)
    for (int frame = 0; frame < FRAMES; ++frame) StepWithDrag(run);

  std::mt19937 order(2026);
  for (bool left = true; left;) {
    std::vector<std::size_t> live;
    for (std::size_t i = 0; i < together.size(); ++i)
      if (together[i].scene.frame < FRAMES) live.push_back(i);
    left = !live.empty();
    if (left) StepWithDrag(together[live[order() % live.size()]]);
  }
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_TRUE(SameBytes(alone[i].scene, together[i].scene)) << cases[i].first << " " << i;
  // The drag moved the dragged demo's first body away from the undragged one's.
  EXPECT_FALSE(SameBytes(together[0].scene, together[1].scene));
}

TEST(SceneWorlds, AFrameLeavesTheProcesssGlobalsAsItFoundThem) {
  // Whatever the program holds in them, its scene mouse included.
  InstallSceneMouse();
  SetSceneMouse(true, 7.0f, -3.0f);
  GELVA2D_IINITWORLD(-1.0f, -2.0f, 3.0f, 4.0f, -5.0f);
  GELVA2D_UPDATE(0.25f);
  GELVA2D_MOUSESPRINGON();
  INTERSECTIONPOINT_[0] = GLVECTOR(9.0f, 8.0f, 7.0f);
  auto globals = [] {
    return std::vector<float>{GELVA2D_MIN.X,
                              GELVA2D_MIN.Y,
                              GELVA2D_MAX.X,
                              GELVA2D_MAX.Y,
                              GELVA2D_GRAVITY.Y,
                              GELVA2D_DELTA,
                              GELVA2D_EANABLEMOUSESPRING ? 1.0f : 0.0f,
                              GELVA2D_EANABLEALLAIR ? 1.0f : 0.0f,
                              INTERSECTIONPOINT_[0].X,
                              INTERSECTIONPOINT_[0].Y,
                              LEFTMOUSEDOWN ? 1.0f : 0.0f,
                              SceneMousePosition().X,
                              SceneMousePosition().Y};
  };
  const std::vector<float> before = globals();
  const MouseUnprojection unprojection = MOUSESPRINGUNPROJECT;

  Scene scene;
  BuildScene(scene, Shipped("pile.toml"));
  EXPECT_EQ(globals(), before);
  SetSceneMouse(scene, true, 0.0f, 0.0f);
  for (int frame = 0; frame < 300; ++frame) StepScene(scene);
  EXPECT_EQ(globals(), before);
  EXPECT_EQ(MOUSESPRINGUNPROJECT, unprojection);
  // The scene's own world moved on: its time step, and a crossing recorded in the pile.
  EXPECT_EQ(scene.world.delta, scene.description.world.time_step);
  EXPECT_NE(scene.world.intersection.X, 9.0f);
  SetSceneMouse(false, 0.0f, 0.0f);
  MOUSESPRINGUNPROJECT = nullptr;
}

TEST(SceneWorlds, AProgramWithAMouseOfItsOwnStepsItsScenesWithIt) {
  // The demo's way: the window's button and its un-projection, not a scene mouse.
  static TGLVECTOR pointer{};
  MOUSESPRINGUNPROJECT = [](float) { return pointer; };
  Scene scene;
  BuildScene(scene, Shipped("demo.toml"));
  EXPECT_FALSE(scene.world.own_mouse);
  SetSceneMouse(scene, false, 0.0f, 0.0f);  // the scene's own mouse, unused by this program
  pointer = GLVECTOR(-3.0f, 2.0f, 0.0f);
  LEFTMOUSEDOWN = true;
  StepScene(scene);
  EXPECT_EQ(scene.bodies()[0].BODY.MOUSE.X, -3.0f);
  EXPECT_EQ(scene.bodies()[0].BODY.MOUSE.Y, 2.0f);
  EXPECT_TRUE(LEFTMOUSEDOWN);
  LEFTMOUSEDOWN = false;
  MOUSESPRINGUNPROJECT = nullptr;
}

TEST(SceneWorlds, ACopyKeepsNothingOfItsSceneWhenTheSceneMovesOnAndGoes) {
  // A settled pile, whose frames find every body's shape taken after the frame before.
  auto scene = std::make_unique<Scene>();
  BuildScene(*scene, Shipped("pile.toml"));
  for (int frame = 0; frame < 300; ++frame) StepScene(*scene);
  const std::int64_t count = static_cast<std::int64_t>(scene->description.bodies.size());
  ASSERT_EQ(scene->collisions.taken_bodies, count);
  Scene copy = *scene;
  // The reference takes every shape anew at its next frame.
  Scene reference = *scene;
  reference.bodies();
  ASSERT_EQ(copy.collisions.taken_bodies, count);
  ASSERT_EQ(reference.collisions.taken_bodies, -1);
  // The scene moves on, and its memory goes.
  const Scene before = *scene;
  for (int frame = 0; frame < 50; ++frame) StepScene(*scene);
  EXPECT_FALSE(SameBytes(*scene, before));
  scene.reset();
  for (int frame = 0; frame < 20; ++frame) {
    StepScene(copy);
    StepScene(reference);
  }
  EXPECT_TRUE(SameBytes(copy, reference));
}

TEST(SceneWorlds, ASceneBuiltAgainStepsAsAFreshOne) {
  const SceneDescription pile = Shipped("pile.toml");
  Scene scene;
  BuildScene(scene, pile);
  for (int frame = 0; frame < 300; ++frame) StepScene(scene);
  ASSERT_EQ(scene.collisions.taken_bodies, static_cast<std::int64_t>(pile.bodies.size()));
  BuildScene(scene, pile);
  Scene fresh;
  BuildScene(fresh, pile);
  for (int frame = 0; frame < 5; ++frame) {
    StepScene(scene);
    StepScene(fresh);
  }
  EXPECT_TRUE(SameBytes(scene, fresh));
}

TEST(SceneWorlds, ACopyIsASnapshotThatStepsAsItsScene) {
  DraggedRun run{Shipped("pile.toml"), true, {}};
  BuildScene(run.scene, run.description);
  for (int frame = 0; frame < 80; ++frame) StepWithDrag(run);  // into the drag
  DraggedRun snapshot{run.description, true, run.scene};
  const Scene kept = snapshot.scene;
  ASSERT_TRUE(SameBytes(snapshot.scene, run.scene));
  for (int frame = 80; frame < FRAMES; ++frame) StepWithDrag(run);
  EXPECT_TRUE(SameBytes(snapshot.scene, kept)) << "stepping the scene changed its copy";
  for (int frame = 80; frame < FRAMES; ++frame) StepWithDrag(snapshot);
  EXPECT_TRUE(SameBytes(snapshot.scene, run.scene));
  EXPECT_EQ(snapshot.scene.frame, FRAMES);

  // Assigned over a scene of more bodies: the copy's, and only those.
  Scene larger;
  BuildScene(larger, Shipped("pile-1000.toml"));
  larger = kept;
  EXPECT_TRUE(SameBytes(larger, kept));
  EXPECT_EQ(larger.capacity, static_cast<std::int64_t>(kept.bodies().size()));

  // Assigned over a scene of as many bodies: into its own storage, and stepping on as the scene.
  Scene same;
  BuildScene(same, run.description);
  const GELVA2D_POLYGON* own = same.storage.get();
  same = kept;
  EXPECT_EQ(same.storage.get(), own);
  EXPECT_TRUE(SameBytes(same, kept));
  EXPECT_EQ(same.frame, kept.frame);
  DraggedRun reused{run.description, true, std::move(same)};
  for (int frame = 80; frame < FRAMES; ++frame) StepWithDrag(reused);
  EXPECT_TRUE(SameBytes(reused.scene, run.scene));
}

}  // namespace
