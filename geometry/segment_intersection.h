#pragma once
// Intersection of two line segments in the XY plane, the hot path of body-to-body collision.

#include <algorithm>
#include <cmath>

#include "geometry/vector.h"
#include "support/checked_array.h"

// Element 0 receives the crossing point of the supporting lines of the last segments tested
// (X and Y only); elements 1 to 10 are never written.
extern CheckedArray<TGLVECTOR, 0, 10, "INTERSECTIONPOINT_"> INTERSECTIONPOINT_;

// True when the closed segments P1-P2 and P3-P4 share a point and are not (nearly) parallel:
// |D| below 1e-7 counts as parallel, whatever the segments' lengths. Only X and Y are read.
bool INTERSECTLINES2D(TGLVECTOR P1, TGLVECTOR P2, TGLVECTOR P3, TGLVECTOR P4);

// The pieces of INTERSECTLINES2D, inline for callers that test many segments: the collision
// test skips the record where it can prove it would be overwritten, and gets results and
// records bit for bit as INTERSECTLINES2D gives them.
namespace segment_intersection {

constexpr double PARALLEL_THRESHOLD = 1e-7;

// The denominator D, the 2D cross product of the two directions. 0 means the supporting lines
// have no crossing point, and INTERSECTLINES2D then records nothing.
inline float Denominator(const TGLVECTOR& P1, const TGLVECTOR& P2, const TGLVECTOR& P3,
                         const TGLVECTOR& P4) {
  const double dx12 = static_cast<double>(P2.X) - P1.X;
  const double dy12 = static_cast<double>(P2.Y) - P1.Y;
  const double dx34 = static_cast<double>(P4.X) - P3.X;
  const double dy34 = static_cast<double>(P4.Y) - P3.Y;
  return static_cast<float>(dy34 * dx12 - dx34 * dy12);
}

// NA, the position of the crossing along P1->P2 (0 at P1, 1 at P2), from the stored D.
inline float PositionAlongFirst(const TGLVECTOR& P1, const TGLVECTOR& P3, const TGLVECTOR& P4,
                                float D) {
  const double dx34 = static_cast<double>(P4.X) - P3.X;
  const double dy34 = static_cast<double>(P4.Y) - P3.Y;
  const double dx31 = static_cast<double>(P1.X) - P3.X;
  const double dy31 = static_cast<double>(P1.Y) - P3.Y;
  return static_cast<float>((dx34 * dy31 - dy34 * dx31) / D);
}

// The crossing point of the supporting lines, X and Y as INTERSECTLINES2D records them.
struct Crossing {
  float X, Y;
};
inline Crossing CrossingPoint(const TGLVECTOR& P1, const TGLVECTOR& P2, float NA) {
  const double dx12 = static_cast<double>(P2.X) - P1.X;
  const double dy12 = static_cast<double>(P2.Y) - P1.Y;
  return {static_cast<float>(P1.X + NA * dx12), static_cast<float>(P1.Y + NA * dy12)};
}

// Stores the crossing point of the supporting lines in element 0, as INTERSECTLINES2D does
// whenever D is not 0.
inline void RecordCrossing(const TGLVECTOR& P1, const TGLVECTOR& P2, float NA) {
  const Crossing crossing = CrossingPoint(P1, P2, NA);
  INTERSECTIONPOINT_[0].X = crossing.X;
  INTERSECTIONPOINT_[0].Y = crossing.Y;
}

// False when the segments' bounding boxes are apart (touching boxes overlap).
inline bool BoxesOverlap(const TGLVECTOR& P1, const TGLVECTOR& P2, const TGLVECTOR& P3,
                         const TGLVECTOR& P4) {
  if (std::min(P1.X, P2.X) > std::max(P3.X, P4.X)) return false;
  if (std::max(P1.X, P2.X) < std::min(P3.X, P4.X)) return false;
  if (std::min(P1.Y, P2.Y) > std::max(P3.Y, P4.Y)) return false;
  if (std::max(P1.Y, P2.Y) < std::min(P3.Y, P4.Y)) return false;
  return true;
}

// The tests on D, NA and NB: not (nearly) parallel, and the crossing lies on both segments,
// end points included.
inline bool CrossesWithinBoth(const TGLVECTOR& P1, const TGLVECTOR& P2, const TGLVECTOR& P3,
                              float D, float NA) {
  if (std::fabs(D) < PARALLEL_THRESHOLD) return false;
  if (NA < 0.0f || NA > 1.0f) return false;
  const double dx12 = static_cast<double>(P2.X) - P1.X;
  const double dy12 = static_cast<double>(P2.Y) - P1.Y;
  const double dx31 = static_cast<double>(P1.X) - P3.X;
  const double dy31 = static_cast<double>(P1.Y) - P3.Y;
  const float NB = static_cast<float>((dx12 * dy31 - dy12 * dx31) / D);
  return !(NB < 0.0f || NB > 1.0f);
}

// The result of INTERSECTLINES2D without its record. The cheap box tests come first, which
// changes nothing: the result does not depend on the order of the tests.
inline bool Intersect(const TGLVECTOR& P1, const TGLVECTOR& P2, const TGLVECTOR& P3,
                      const TGLVECTOR& P4) {
  if (!BoxesOverlap(P1, P2, P3, P4)) return false;
  const float D = Denominator(P1, P2, P3, P4);
  // Parallel lines fail the test below anyway; returning here spares the division by 0.
  if (D == 0.0f) return false;
  return CrossesWithinBoth(P1, P2, P3, D, PositionAlongFirst(P1, P3, P4, D));
}

}  // namespace segment_intersection
