#pragma once
// Body-to-body collision: a segment test between two bodies and the velocity response.

#include <cstdint>

#include "softbody/body.h"

// True when a tested pair of segments of the two bodies intersects. BODY1 contributes the edges
// of MODE (GELVA2D_QUAD, GELVA2D_VERTICAL_LINS or GELVA2D_HORIZONTAL_LINS), BODY2 all four
// edges of each spring; any other MODE tests nothing.
bool GELVA2D_CHECKCOLLISION(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2, std::int32_t MODE);

// For each movable body whose own test hits, pushes every point away from the point with the
// same index in the other body and damps it (velocities and GRAVITYPOINT only).
void GELVA2D_ADDCOLLISION(GELVA2D_POLYGON& BODY1, GELVA2D_POLYGON& BODY2, std::int32_t MODE);
