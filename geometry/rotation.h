#pragma once
// Euler-angle rotation matrices and their application to a vector.

#include "geometry/vector.h"
#include "support/checked_array.h"

// 4 x 4 floats indexed [row][column], 0 to 3. Only the 3 x 3 block is defined by the routines
// below; the fourth row and column are left zero.
struct TGLBASEMATRIX {
  CheckedArray<CheckedArray<float, 0, 3, "TGLBASEMATRIX row">, 0, 3, "TGLBASEMATRIX"> M;
};

// Angles in radians (X roll, Y pitch, Z yaw). Row i is the image of unit vector i under
// R = Rz * Ry * Rx, that is R transposed. The name says degrees, the argument is radians.
TGLBASEMATRIX MATRIXEULERDEG(TGLVECTOR ANG);
// Angles in degrees, converted with DEGTORAD, then MATRIXEULERDEG. The name says radians.
TGLBASEMATRIX MATRIXEULERRAD(TGLVECTOR ANG);
// Applies the matrix built above to VEC: turns it about x, then y, then z.
TGLVECTOR MATRIXVECROT(TGLVECTOR VEC, const TGLBASEMATRIX& ANG);
