#pragma once
// The framework's light colour table and the routines that configure one GL light from it.

#include <cstdint>

#include "support/checked_array.h"

// Writable colours (red, green, blue, alpha) that SETGLLIGHT gives a light; changing one takes
// effect at the next SETGLLIGHT.
extern CheckedArray<float, 0, 3, "AMBIENTLIGHT"> AMBIENTLIGHT;    // 0.5, 0.5, 0.5, 1
extern CheckedArray<float, 0, 3, "DIFFUSELIGHT"> DIFFUSELIGHT;    // 1, 1, 1, 1
extern CheckedArray<float, 0, 3, "SPECULARLIGHT"> SPECULARLIGHT;  // 1, 1, 1, 1
// The very array handed to GL as a light position, so it always holds the last one given.
extern CheckedArray<float, 0, 3, "LIGHTPOSITION"> LIGHTPOSITION;  // 0, 0, 0, 0

// Enables lighting and light NLIGHT (GL_LIGHT0 + n), gives it the three colours above and the
// position (L0, L1, L2, L3), transformed by the current modelview matrix; L3 = 0 is directional.
void SETGLLIGHT(std::uint32_t NLIGHT, float L0, float L1, float L2, float L3);

// Moves light NLIGHT to (LX, LY, LZ, LVAL) without enabling anything. A SIZE other than 0 also
// marks the position with a point of that size, drawn through the primitive wrappers.
void PUTGLPOINTLIGHT(std::uint32_t NLIGHT, float SIZE, float LX, float LY, float LZ, float LVAL);
