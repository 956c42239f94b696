#pragma once
// Shipped scene files by name, and scenes compared byte for byte: their bodies' records (unused
// slots included), their worlds and their counters.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"

inline SceneDescription Shipped(const std::string& name) {
  SceneDescription description;
  SceneFileError error;
  EXPECT_TRUE(LoadSceneFile(std::string(GELVA2D_SCENES_DIR) + "/" + name, description, error))
      << FormatSceneFileError(error);
  return description;
}

inline bool SameBits(const TGLVECTOR& a, const TGLVECTOR& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool SameWorld(const SceneWorldState& a, const SceneWorldState& b) {
  return SameBits(a.min, b.min) && SameBits(a.max, b.max) && SameBits(a.gravity, b.gravity) &&
         std::memcmp(&a.delta, &b.delta, sizeof a.delta) == 0 && a.all_air == b.all_air &&
         a.mouse_spring == b.mouse_spring && SameBits(a.intersection, b.intersection) &&
         a.own_mouse == b.own_mouse && a.button_down == b.button_down && SameBits(a.mouse, b.mouse);
}

inline bool SameBytes(const Scene& a, const Scene& b) {
  return a.bodies().size() == b.bodies().size() &&
         std::memcmp(static_cast<const void*>(a.bodies().data()),
                     static_cast<const void*>(b.bodies().data()),
                     sizeof(GELVA2D_POLYGON) * a.bodies().size()) == 0 &&
         SameWorld(a.world, b.world) && a.dragged == b.dragged;
}

// A scene and the drag its frames take: held from frame 40 to 120, moving across its world.
struct DraggedRun {
  SceneDescription description;
  bool dragged;
  Scene scene;
};

inline void StepWithDrag(DraggedRun& run) {
  const long long frame = run.scene.frame + 1;
  const SceneWorld& w = run.description.world;
  const float t = static_cast<float>(frame - 40) / 80.0f;
  SetSceneMouse(run.scene, run.dragged && frame >= 40 && frame <= 120,
                w.min_x + (w.max_x - w.min_x) * t, w.max_y - (w.max_y - w.min_y) * 0.3f);
  StepScene(run.scene);
}
