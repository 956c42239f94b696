#include "sim/scripted_mouse.h"

#include "softbody/mouse_spring.h"
#include "window/framework_state.h"

namespace {

TGLVECTOR scripted_world_mouse{};

// The scene is two-dimensional: the depth only ever changes Z, which the spring ignores.
TGLVECTOR ScriptedMouseInWorld(float /*DEPTH*/) {
  return scripted_world_mouse;
}

void RunMouseSpring(GELVA2D_BODY& first_body, void* /*context*/) {
  first_body.ADDMOUSESPRING();
}

}  // namespace

void InstallScriptedMouse() {
  MOUSESPRINGUNPROJECT = &ScriptedMouseInWorld;
}

void SetScriptedMouse(const std::vector<DragPath>& drags, long long frame) {
  const ScriptedMouse mouse = MouseBeforeFrame(drags, frame);
  LEFTMOUSEDOWN = mouse.button_down;
  scripted_world_mouse = {mouse.x, mouse.y, 0.0f};
}

void StepSceneWithScriptedMouse(GELVA2D_POLYGON (&bodies)[demo_scene::BODY_COUNT]) {
  demo_scene::StepFrame(bodies, &RunMouseSpring);
}

void StepFrameWithScriptedMouse(GELVA2D_POLYGON (&bodies)[demo_scene::BODY_COUNT],
                                const std::vector<DragPath>& drags, long long frame) {
  SetScriptedMouse(drags, frame);
  StepSceneWithScriptedMouse(bodies);
}
