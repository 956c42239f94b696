/*
 * Sets up a fixed three-body world and advances it a frame at a time on the soft-body module's
 * globals, so Build has to run before the first StepFrame.
 */
#include "sim/demo_scene.h"

#include "softbody/collision.h"

namespace demo_scene {

void Build(GELVA2D_POLYGON (&bodies)[BODY_COUNT]) {
  GELVA2D_IINITWORLD(WORLD_X1, WORLD_Y1, WORLD_X2, WORLD_Y2, WORLD_GRAVITY);
  bodies[0].SETPOLYGON(-4.0f, 3.0f, 0.52f, 1.0f, 85.0f, 32);
  bodies[1].SETPOLYGON(4.0f, 1.5f, 0.52f, 1.0f, 85.0f, 32);
  bodies[2].SETPOLYGON(7.0f, -2.0f, 1.5f, 0.0f, 85.0f, 32);
}

void StepFrame(GELVA2D_POLYGON (&bodies)[BODY_COUNT], MouseSpringHook hook, void* hook_context) {
  GELVA2D_UPDATE(TIME_STEP);
  // All pairs are registered before any body is updated; moving an update above them would change
  // the result of the frame.
  GELVA2D_ADDCOLLISION(bodies[0], bodies[1], GELVA2D_HORIZONTAL_LINS);
  GELVA2D_ADDCOLLISION(bodies[0], bodies[2], GELVA2D_HORIZONTAL_LINS);
  GELVA2D_ADDCOLLISION(bodies[1], bodies[2], GELVA2D_HORIZONTAL_LINS);

  GELVA2D_MOUSESPRINGON();
  bodies[0].BODY.UPDATE(GELVA2D_DELTA, GELVA2D_EANABLEALLAIR);
  // The hook runs only while the switch is on, so it has to stay between the ON and OFF calls, and
  // it sees the first body already stepped.
  if (GELVA2D_EANABLEMOUSESPRING && hook != nullptr) hook(bodies[0].BODY, hook_context);
  GELVA2D_MOUSESPRINGOFF();

  bodies[1].BODY.UPDATE(GELVA2D_DELTA, GELVA2D_EANABLEALLAIR);
  bodies[2].BODY.UPDATE(GELVA2D_DELTA, GELVA2D_EANABLEALLAIR);
}

}  // namespace demo_scene
