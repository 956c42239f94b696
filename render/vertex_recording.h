#pragma once
// The two switches of the primitive wrappers and the public vertex-recording table.
//
// GLVERT3FREMOVE withholds the wrapped begin, vertex and end calls from GL. GLVERT3FENABLEEDIT
// makes every vertex passed to GLVERTEX3F numbered, stored, transformed by its slot's scale,
// translation and rotation, and drawn at the transformed position. Both start false; the
// window settings routine clears them again. The table is filled by code outside the drawing
// routines (per-slot transforms and GLVERT3FSETNUM); nothing in the framework writes those.

#include <cstdint>

#include "geometry/vector.h"
#include "support/checked_array.h"

constexpr int GLVERT3F_SLOTS = 10000;

struct TGLVERTEX3F {
  // Transformed position of the vertex last drawn in each slot: what goes to GL in edit mode.
  CheckedArray<TGLVECTOR, 1, GLVERT3F_SLOTS, "GLVERT3F"> GLVERT3F;
  // Per-slot translation, added after scaling.
  CheckedArray<TGLVECTOR, 1, GLVERT3F_SLOTS, "GLVERT3FTMP"> GLVERT3FTMP;
  // Per-slot rotation angles in degrees about x, y and z.
  CheckedArray<TGLVECTOR, 1, GLVERT3F_SLOTS, "GLVERT3FTMPROTATE"> GLVERT3FTMPROTATE;
  // Per-slot shift added just before the rotation (which turns about the origin).
  CheckedArray<TGLVECTOR, 1, GLVERT3F_SLOTS, "GLVERT3FTMPPOSROT"> GLVERT3FTMPPOSROT;
  // Per-slot scale per axis; all zero means "not set" and becomes (1, 1, 1) on first use.
  CheckedArray<TGLVECTOR, 1, GLVERT3F_SLOTS, "GLVERT3FTMPSCALE"> GLVERT3FTMPSCALE;
  // The untransformed coordinates last passed for each slot.
  CheckedArray<TGLVECTOR, 1, GLVERT3F_SLOTS, "GLVERT3FOFFSET"> GLVERT3FOFFSET;
  std::int32_t GLVERT3FCOUNT;   // slot of the vertex last recorded; only the table's user resets it
  std::int32_t GLVERT3FMAX;     // ceiling of the counter, copied from GLVERT3FSETNUM by GLBEGIN
  std::int32_t GLVERT3FSETNUM;  // number of slots in use, set by the code that fills the table
};

extern TGLVERTEX3F GLBASEVERTEX3F;
extern bool GLVERT3FREMOVE;
extern bool GLVERT3FENABLEEDIT;
