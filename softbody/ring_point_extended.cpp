/*
 * Stays in long double from the angle to the sum, so each coordinate is rounded to float once.
 */
#include <cmath>
#include <numbers>

#include "softbody/ring_point.h"

TGLVECTOR RingPoint(int ring, int I, float RADIUS, float X, float Y) {
  const long double angle = (2.0L * std::numbers::pi_v<long double> * I) / ring;
  return {static_cast<float>(RADIUS * std::sin(angle) + X),
          static_cast<float>(RADIUS * std::cos(angle) + Y), 0.0f};
}
