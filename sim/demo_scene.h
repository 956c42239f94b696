#pragma once
// The demo's world and bodies, and one frame of its simulation without drawing. Shared by the
// headless runner and its tests so that both step exactly what the demo steps.

#include "softbody/body.h"

namespace demo_scene {

constexpr int BODY_COUNT = 3;
constexpr float WORLD_X1 = -10.0f, WORLD_Y1 = -12.0f, WORLD_X2 = 10.0f, WORLD_Y2 = 8.0f;
constexpr float WORLD_GRAVITY = -9.81f;
constexpr float TIME_STEP = 0.01111f;

// World corners and gravity, then the yellow, the orange and the immovable green body.
void Build(GELVA2D_POLYGON (&bodies)[BODY_COUNT]);

// Called right after the first body's step while its mouse-spring switch is on: where the
// drawing demo runs the body's mouse spring.
using MouseSpringHook = void (*)(GELVA2D_BODY& first_body, void* context);

// One frame: time step, collisions (0,1), (0,2), (1,2) in mode 2, then each body stepped in
// order, with the mouse-spring switch on around the first body.
void StepFrame(GELVA2D_POLYGON (&bodies)[BODY_COUNT], MouseSpringHook hook = nullptr,
               void* hook_context = nullptr);

}  // namespace demo_scene
