#include "scene/scene_mouse.h"

#include "window/framework_state.h"

namespace {

TGLVECTOR scene_mouse_position{};

// The scene is two-dimensional: the depth only ever changes Z, which the spring ignores.
TGLVECTOR SceneMouseInWorld(float /*DEPTH*/) {
  return scene_mouse_position;
}

}  // namespace

void InstallSceneMouse() {
  MOUSESPRINGUNPROJECT = &SceneMouseInWorld;
}

bool IsSceneMouse(MouseUnprojection unprojection) {
  return unprojection == &SceneMouseInWorld;
}

void SetSceneMouse(bool button_down, float x, float y) {
  LEFTMOUSEDOWN = button_down;
  scene_mouse_position = {x, y, 0.0f};
}

TGLVECTOR SceneMousePosition() {
  return scene_mouse_position;
}
