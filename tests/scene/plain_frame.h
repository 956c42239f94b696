#pragma once
// The frame written out as the plain loop, the reference the scene's frame must equal: the time
// step, every pair in turn, then every body stepped, the dragged one with its mouse spring.

#include <cstdint>
#include <vector>

#include "scene/collision_pass.h"
#include "scene/scene_description.h"
#include "softbody/body.h"
#include "softbody/mouse_spring.h"
#include "window/framework_state.h"

inline void PlainFrame(std::vector<GELVA2D_POLYGON>& bodies, const SceneWorld& world,
                       std::int64_t dragged) {
  GELVA2D_UPDATE(world.time_step);
  RunPlainCollisionPass(bodies, world.collision_mode);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const bool on = static_cast<std::int64_t>(i) == dragged;
    if (on) GELVA2D_MOUSESPRINGON();
    bodies[i].BODY.UPDATE(GELVA2D_DELTA, GELVA2D_EANABLEALLAIR);
    if (GELVA2D_EANABLEMOUSESPRING) bodies[i].BODY.ADDMOUSESPRING();
    if (on) GELVA2D_MOUSESPRINGOFF();
  }
}
