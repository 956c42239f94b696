/*
 * Turns a list of drags and a frame number into the scene's mouse state, which has to be in place
 * before that frame is stepped.
 */
#include "sim/scripted_mouse.h"

#include "scene/scene_mouse.h"

void InstallScriptedMouse() {
  InstallSceneMouse();
}

void SetScriptedMouse(Scene& scene, const std::vector<DragPath>& drags, long long frame) {
  const ScriptedMouse mouse = MouseBeforeFrame(drags, frame);
  SetSceneMouse(scene, mouse.button_down, mouse.x, mouse.y);
}

void StepFrameWithScriptedMouse(Scene& scene, const std::vector<DragPath>& drags, long long frame) {
  SetScriptedMouse(scene, drags, frame);
  StepScene(scene);
}
