#include "geometry/vector.h"

#include <cmath>
#include <numbers>

TGLVECTOR VECSUB(TGLVECTOR POINT1, TGLVECTOR POINT2) {
  return {static_cast<float>(static_cast<double>(POINT1.X) - POINT2.X),
          static_cast<float>(static_cast<double>(POINT1.Y) - POINT2.Y),
          static_cast<float>(static_cast<double>(POINT1.Z) - POINT2.Z)};
}

TGLVECTOR VECMUL(TGLVECTOR V, double M) {
  return {static_cast<float>(V.X * M), static_cast<float>(V.Y * M), static_cast<float>(V.Z * M)};
}

TGLVECTOR VECDIV(TGLVECTOR V, double D) {
  // A multiplication by the rounded reciprocal, not a division per component: the two can
  // differ in the last bit.
  const double reciprocal = 1.0 / D;
  return VECMUL(V, reciprocal);
}

float VECLENGTH(TGLVECTOR V1, TGLVECTOR V2) {
  const TGLVECTOR vec = VECSUB(V1, V2);
  const double sum = static_cast<double>(vec.X) * vec.X + static_cast<double>(vec.Y) * vec.Y +
                     static_cast<double>(vec.Z) * vec.Z;
  return static_cast<float>(std::sqrt(sum));
}

float VECLENGHT(TGLVECTOR V1, TGLVECTOR V2) { return VECLENGTH(V1, V2); }

TGLVECTOR GLVECTOR(double X, double Y, double Z) {
  return {static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)};
}

float DEGTORAD(float DEGREE) {
  return static_cast<float>(static_cast<double>(DEGREE) * std::numbers::pi / 180.0);
}
