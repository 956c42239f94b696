#pragma once
// A mouse for programs without a pointer (the headless runner, scripts): the left button and a
// world position set before each frame, for the dragged body's mouse spring. The spring logic is
// the demo's; only where its world position comes from differs. Each scene keeps its own such
// mouse (SetSceneMouse(Scene&, ...) in scene/scene.h), which its frames install with these.

#include "geometry/vector.h"
#include "softbody/mouse_spring.h"

// Makes the mouse spring take its world position from SetSceneMouse (replacing whatever
// un-projection was installed).
void InstallSceneMouse();

// Whether UNPROJECTION is the scene mouse's.
bool IsSceneMouse(MouseUnprojection unprojection);

// The left button (LEFTMOUSEDOWN) and the mouse's world position from now on.
void SetSceneMouse(bool button_down, float x, float y);

// The world position the scene mouse gives now.
TGLVECTOR SceneMousePosition();
