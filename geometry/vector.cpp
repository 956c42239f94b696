/*
 * Measures distances, builds vectors and converts degrees to radians, computing in double and
 * returning floats.
 */
#include "geometry/vector.h"

#include <cmath>
#include <numbers>

float VECLENGTH(TGLVECTOR V1, TGLVECTOR V2) {
  const TGLVECTOR vec = VECSUB(V1, V2);
  // Squaring in double keeps large differences finite: 1e30 squared is 1e60, beyond the range of
  // float.
  const double sum = static_cast<double>(vec.X) * vec.X + static_cast<double>(vec.Y) * vec.Y +
                     static_cast<double>(vec.Z) * vec.Z;
  return static_cast<float>(std::sqrt(sum));
}

float VECLENGHT(TGLVECTOR V1, TGLVECTOR V2) {
  return VECLENGTH(V1, V2);
}

TGLVECTOR GLVECTOR(double X, double Y, double Z) {
  return {static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)};
}

float DEGTORAD(float DEGREE) {
  return static_cast<float>(static_cast<double>(DEGREE) * std::numbers::pi / 180.0);
}
