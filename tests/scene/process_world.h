#pragma once
// Stepping a scene in the process's world, for tests that hold a scene's frame to the same frame
// written out from the routines, which read and leave the globals: the scene's frame starts from
// the process's mouse and INTERSECTIONPOINT_ and leaves its INTERSECTIONPOINT_ there.

#include "geometry/segment_intersection.h"
#include "scene/scene.h"
#include "scene/scene_mouse.h"
#include "window/framework_state.h"

inline void StepInProcessWorld(Scene& scene) {
  scene.world.intersection = INTERSECTIONPOINT_[0];
  const TGLVECTOR mouse = SceneMousePosition();
  SetSceneMouse(scene, LEFTMOUSEDOWN, mouse.X, mouse.Y);
  StepScene(scene);
  INTERSECTIONPOINT_[0] = scene.world.intersection;
}
