#pragma once
// Drives the demo's mouse spring from scripted drags instead of a pointer: the same
// ADDMOUSESPRING, with only the un-projection replaced by the scripted world position.

#include <vector>

#include "sim/demo_scene.h"
#include "sim/drag_script.h"

// Makes the mouse spring take its world position from the script.
void InstallScriptedMouse();

// Sets the left button and the mouse's world position as the drags say for frame FRAME.
void SetScriptedMouse(const std::vector<DragPath>& drags, long long frame);

// One frame of the scene without drawing, with the first body's mouse spring run after its
// step, where the demo's DRAW runs it. The mouse is whatever SetScriptedMouse left.
void StepSceneWithScriptedMouse(GELVA2D_POLYGON (&bodies)[demo_scene::BODY_COUNT]);

// One demo frame numbered FRAME (from 1): sets the left button and the mouse as the drags say
// for this frame, then steps the scene with the first body's mouse spring run after its step,
// where the demo's DRAW runs it.
void StepFrameWithScriptedMouse(GELVA2D_POLYGON (&bodies)[demo_scene::BODY_COUNT],
                                const std::vector<DragPath>& drags, long long frame);
