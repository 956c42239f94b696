#pragma once
// Unit normal of a face given by three corners.

#include "support/checked_array.h"

// Result of the last FINDNORMAL, indexed 1 (x) to 3 (z); (0, 0, 0) before the first call.
extern CheckedArray<double, 1, 3, "FNORMAL"> FNORMAL;

// FNORMAL := unit((P1 - P2) x (P2 - P3)). Corners running counter-clockwise towards the viewer
// give a normal pointing at the viewer; a degenerate face gives (0, 0, 0).
void FINDNORMAL(double V1X, double V1Y, double V1Z, double V2X, double V2Y, double V2Z, double V3X,
                double V3Y, double V3Z);
