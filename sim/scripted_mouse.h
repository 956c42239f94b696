#pragma once
// Drives the dragged body's mouse spring from scripted drags instead of a pointer: the same
// ADDMOUSESPRING, with only the un-projection replaced by the scripted world position.

#include <vector>

#include "scene/scene.h"
#include "sim/drag_script.h"

// Makes the mouse spring take its world position from the script.
void InstallScriptedMouse();

// Sets SCENE's left button and mouse world position as the drags say for frame FRAME.
void SetScriptedMouse(Scene& scene, const std::vector<DragPath>& drags, long long frame);

// One frame numbered FRAME (from 1) of SCENE without drawing: sets the left button and the mouse
// as the drags say for this frame, then steps the scene, the dragged body's mouse spring run after
// its step, where the demo's drawing runs it.
void StepFrameWithScriptedMouse(Scene& scene, const std::vector<DragPath>& drags, long long frame);
