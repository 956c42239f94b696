#include "geometry/segment_intersection.h"

#include <algorithm>
#include <cmath>

CheckedArray<TGLVECTOR, 0, 10, "INTERSECTIONPOINT_"> INTERSECTIONPOINT_{};

namespace {
constexpr double PARALLEL_THRESHOLD = 1e-7;
}

bool INTERSECTLINES2D(TGLVECTOR P1, TGLVECTOR P2, TGLVECTOR P3, TGLVECTOR P4) {
  const double dx12 = static_cast<double>(P2.X) - P1.X;
  const double dy12 = static_cast<double>(P2.Y) - P1.Y;
  const double dx34 = static_cast<double>(P4.X) - P3.X;
  const double dy34 = static_cast<double>(P4.Y) - P3.Y;
  const double dx31 = static_cast<double>(P1.X) - P3.X;
  const double dy31 = static_cast<double>(P1.Y) - P3.Y;

  const float D = static_cast<float>(dy34 * dx12 - dx34 * dy12);
  if (D == 0.0f) {
    // The lines are parallel and have no crossing point: element 0 keeps its last value.
    return false;
  }
  const float NA = static_cast<float>((dx34 * dy31 - dy34 * dx31) / D);

  // The crossing point of the two lines is recorded whatever the outcome.
  INTERSECTIONPOINT_[0].X = static_cast<float>(P1.X + NA * dx12);
  INTERSECTIONPOINT_[0].Y = static_cast<float>(P1.Y + NA * dy12);

  if (std::min(P1.X, P2.X) > std::max(P3.X, P4.X)) return false;
  if (std::max(P1.X, P2.X) < std::min(P3.X, P4.X)) return false;
  if (std::min(P1.Y, P2.Y) > std::max(P3.Y, P4.Y)) return false;
  if (std::max(P1.Y, P2.Y) < std::min(P3.Y, P4.Y)) return false;
  if (std::fabs(D) < PARALLEL_THRESHOLD) return false;
  if (NA < 0.0f || NA > 1.0f) return false;
  const float NB = static_cast<float>((dx12 * dy31 - dy12 * dx31) / D);
  if (NB < 0.0f || NB > 1.0f) return false;
  return true;
}
