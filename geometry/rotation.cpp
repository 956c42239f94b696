/*
 * Builds a rotation matrix from three Euler angles and applies it to a vector. Sines and cosines
 * are rounded to float, combined in double, then rounded again on storing. The degree entry
 * converts its angles and hands over to the radian one, and the vector routine relies on the row
 * layout they produce.
 */
#include "geometry/rotation.h"

#include <cmath>

TGLBASEMATRIX MATRIXEULERDEG(TGLVECTOR ANG) {
  const float CR = static_cast<float>(std::cos(static_cast<double>(ANG.X)));
  const float SR = static_cast<float>(std::sin(static_cast<double>(ANG.X)));
  const float CP = static_cast<float>(std::cos(static_cast<double>(ANG.Y)));
  const float SP = static_cast<float>(std::sin(static_cast<double>(ANG.Y)));
  const float CY = static_cast<float>(std::cos(static_cast<double>(ANG.Z)));
  const float SY = static_cast<float>(std::sin(static_cast<double>(ANG.Z)));

  TGLBASEMATRIX m{};
  auto& M = m.M;
  M[0][0] = static_cast<float>(static_cast<double>(CY) * CP);
  M[0][1] = static_cast<float>(static_cast<double>(SY) * CP);
  const float minus_sp = -SP;
  M[0][2] = (minus_sp == 0.0f) ? 0.0f : minus_sp;  // never a negative zero

  // Both products are rounded to float before rows 1 and 2 use them; keeping them in double could
  // change the last bits.
  const float SRSP = static_cast<float>(static_cast<double>(SP) * SR);
  const float CRSP = static_cast<float>(static_cast<double>(SP) * CR);

  M[1][0] = static_cast<float>(static_cast<double>(CY) * SRSP - static_cast<double>(SY) * CR);
  M[1][1] = static_cast<float>(static_cast<double>(SY) * SRSP + static_cast<double>(CY) * CR);
  M[1][2] = static_cast<float>(static_cast<double>(CP) * SR);

  M[2][0] = static_cast<float>(static_cast<double>(CY) * CRSP + static_cast<double>(SY) * SR);
  M[2][1] = static_cast<float>(static_cast<double>(SY) * CRSP - static_cast<double>(CY) * SR);
  M[2][2] = static_cast<float>(static_cast<double>(CP) * CR);
  return m;
}

TGLBASEMATRIX MATRIXEULERRAD(TGLVECTOR ANG) {
  TGLVECTOR radians;
  radians.X = DEGTORAD(ANG.X);
  radians.Y = DEGTORAD(ANG.Y);
  radians.Z = DEGTORAD(ANG.Z);
  return MATRIXEULERDEG(radians);
}

// Sums down the columns because each row holds the image of one axis. With a yaw of 90 degrees row
// 0 is about (0, 1, 0), so VEC (1, 0, 0) turns into about (0, 1, 0).
TGLVECTOR MATRIXVECROT(TGLVECTOR VEC, const TGLBASEMATRIX& ANG) {
  const auto& M = ANG.M;
  const double x = VEC.X, y = VEC.Y, z = VEC.Z;
  TGLVECTOR result;
  result.X = static_cast<float>(M[0][0] * x + M[1][0] * y + M[2][0] * z);
  result.Y = static_cast<float>(M[0][1] * x + M[1][1] * y + M[2][1] * z);
  result.Z = static_cast<float>(M[0][2] * x + M[1][2] * y + M[2][2] * z);
  return result;
}
