#pragma once
// Small fixtures for the soft-body tests: zero-filled bodies and the demo world.

#include <cstring>

#include "softbody/body.h"
#include "window/framework_state.h"

// Resets the module and framework globals the simulation reads to their start values.
inline void ResetSimulationGlobals() {
  GELVA2D_MIN = {};
  GELVA2D_MAX = {};
  GELVA2D_GRAVITY = {};
  GELVA2D_DELTA = 0.0f;
  GELVA2D_EANABLEALLAIR = false;
  GELVA2D_EANABLEMOUSESPRING = false;
  LEFTMOUSEDOWN = false;
}

// A zero-filled polygon, as the demo's global array starts.
inline GELVA2D_POLYGON ZeroPolygon() {
  GELVA2D_POLYGON p;
  std::memset(static_cast<void*>(&p), 0, sizeof p);
  return p;
}

inline void InitDemoWorld() { GELVA2D_IINITWORLD(-10, -12, 10, 8, -9.81f); }
