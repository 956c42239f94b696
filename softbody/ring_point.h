#pragma once
// Where point I of a ring of RING points around (X, Y) is built: RADIUS * sin(a) + X and
// RADIUS * cos(a) + Y with a = (2 * pi * I) / RING, evaluated in the x86 unit's extended
// precision and rounded to floats. RING from 3 to 128, I from 1 to RING + 1.

#include "geometry/vector.h"

// As the build computes it: with `long double` on x86-64 (ring_point_extended.cpp), from the
// table on machines without that precision (ring_point_web.cpp); the same bits either way.
TGLVECTOR RingPoint(int ring, int I, float RADIUS, float X, float Y);

// From the table of the unit's sines and cosines and the unit's arithmetic done with integers
// (softbody/extended_arithmetic.h).
TGLVECTOR RingPointFromTable(int ring, int I, float RADIUS, float X, float Y);
