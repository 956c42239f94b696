#pragma once
// Intersection of two line segments in the XY plane, the hot path of body-to-body collision.

#include "geometry/vector.h"
#include "support/checked_array.h"

// Element 0 receives the crossing point of the supporting lines of the last segments tested
// (X and Y only); elements 1 to 10 are never written.
extern CheckedArray<TGLVECTOR, 0, 10, "INTERSECTIONPOINT_"> INTERSECTIONPOINT_;

// True when the closed segments P1-P2 and P3-P4 share a point and are not (nearly) parallel:
// |D| below 1e-7 counts as parallel, whatever the segments' lengths. Only X and Y are read.
bool INTERSECTLINES2D(TGLVECTOR P1, TGLVECTOR P2, TGLVECTOR P3, TGLVECTOR P4);
