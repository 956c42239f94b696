#include "scene/scene_world_state.h"

#include "geometry/segment_intersection.h"
#include "scene/scene_mouse.h"
#include "softbody/body.h"
#include "window/framework_state.h"

namespace {

// The world the globals hold now, if a scene's: installing it again changes nothing.
SceneWorldState* installed_world = nullptr;

// The globals as they stand, the scene mouse's included.
SceneWorldState Current(bool own_mouse) {
  SceneWorldState now;
  now.min = GELVA2D_MIN;
  now.max = GELVA2D_MAX;
  now.gravity = GELVA2D_GRAVITY;
  now.delta = GELVA2D_DELTA;
  now.all_air = GELVA2D_EANABLEALLAIR;
  now.mouse_spring = GELVA2D_EANABLEMOUSESPRING;
  now.intersection = INTERSECTIONPOINT_[0];
  now.own_mouse = own_mouse;
  now.button_down = LEFTMOUSEDOWN;
  now.mouse = SceneMousePosition();
  return now;
}

// Puts STATE in the globals; its mouse only if it is the scene's own.
void Put(const SceneWorldState& state) {
  GELVA2D_MIN = state.min;
  GELVA2D_MAX = state.max;
  GELVA2D_GRAVITY = state.gravity;
  GELVA2D_DELTA = state.delta;
  GELVA2D_EANABLEALLAIR = state.all_air;
  GELVA2D_EANABLEMOUSESPRING = state.mouse_spring;
  INTERSECTIONPOINT_[0] = state.intersection;
  if (state.own_mouse) SetSceneMouse(state.button_down, state.mouse.X, state.mouse.Y);
}

}  // namespace

InstalledSceneWorld::InstalledSceneWorld(SceneWorldState& world)
    : world_(world),
      nested_(installed_world == &world),
      saved_(Current(world.own_mouse)),
      saved_unprojection_(MOUSESPRINGUNPROJECT),
      saved_installed_(installed_world) {
  if (nested_) return;
  Put(world_);
  if (world_.own_mouse) InstallSceneMouse();
  installed_world = &world_;
}

InstalledSceneWorld::~InstalledSceneWorld() {
  if (nested_) return;
  const bool own_mouse = world_.own_mouse;
  const TGLVECTOR mouse = world_.mouse;
  world_ = Current(own_mouse);
  // The scene's mouse is set from outside (SetSceneMouse), never moved by a frame.
  if (!own_mouse) {
    world_.button_down = false;
    world_.mouse = mouse;
  }
  Put(saved_);
  MOUSESPRINGUNPROJECT = saved_unprojection_;
  installed_world = saved_installed_;
}
