#include "geometry/face_normal.h"

#include <cmath>

CheckedArray<double, 1, 3, "FNORMAL"> FNORMAL{};

namespace {
constexpr int X = 1;
constexpr int Y = 2;
constexpr int Z = 3;

// Scales the vector to unit length; the length is held as a float, and a zero length becomes 1
// so that a degenerate face yields (0, 0, 0) instead of a division by zero.
void REDUCETOUNIT(CheckedArray<double, 1, 3, "FNORMAL">& vector) {
  float LENGTH = static_cast<float>(
      std::sqrt(vector[X] * vector[X] + vector[Y] * vector[Y] + vector[Z] * vector[Z]));
  if (LENGTH == 0.0f) LENGTH = 1.0f;
  vector[X] = vector[X] / LENGTH;
  vector[Y] = vector[Y] / LENGTH;
  vector[Z] = vector[Z] / LENGTH;
}
}  // namespace

void FINDNORMAL(double V1X, double V1Y, double V1Z, double V2X, double V2Y, double V2Z, double V3X,
                double V3Y, double V3Z) {
  CheckedArray<double, 1, 3, "TEMP_V1"> TEMP_V1{};
  CheckedArray<double, 1, 3, "TEMP_V2"> TEMP_V2{};
  TEMP_V1[X] = V1X - V2X;
  TEMP_V1[Y] = V1Y - V2Y;
  TEMP_V1[Z] = V1Z - V2Z;
  TEMP_V2[X] = V2X - V3X;
  TEMP_V2[Y] = V2Y - V3Y;
  TEMP_V2[Z] = V2Z - V3Z;

  FNORMAL[X] = TEMP_V1[Y] * TEMP_V2[Z] - TEMP_V1[Z] * TEMP_V2[Y];
  FNORMAL[Y] = TEMP_V1[Z] * TEMP_V2[X] - TEMP_V1[X] * TEMP_V2[Z];
  FNORMAL[Z] = TEMP_V1[X] * TEMP_V2[Y] - TEMP_V1[Y] * TEMP_V2[X];
  REDUCETOUNIT(FNORMAL);
}
