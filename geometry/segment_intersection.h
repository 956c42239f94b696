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

// ---- The same answers with hardly a division ---------------------------------------------------

// Where NA or NB falls, the quotient N / D rounded to double and then to float: within [0, 1]
// (INSIDE) or not (OUTSIDE), decided from N and D alone where neither rounding can change the
// answer, since rounding keeps order and 0, 1, 1 + 2^-23 and 2^-149 are floats; UNSURE only within
// a rounding of 0 or of 1, where the quotient itself must be formed.
enum class QuotientPlace { INSIDE, OUTSIDE, UNSURE };

inline QuotientPlace PlaceOfQuotient(double N, float D) {
  const double n = std::fabs(N), d = std::fabs(static_cast<double>(D));
  // A negative quotient is below 0 once its float is: from |N / D| >= 2^-149, the least float.
  if (N != 0.0 && (N < 0.0) != (D < 0.0f))
    return n >= d * 0x1p-149 ? QuotientPlace::OUTSIDE : QuotientPlace::UNSURE;
  // Otherwise 0 or above: within while N / D <= 1, above 1 from 1 + 2^-23, the next float.
  if (n <= d) return QuotientPlace::INSIDE;
  return n >= d * (1.0 + 0x1p-23) ? QuotientPlace::OUTSIDE : QuotientPlace::UNSURE;
}

// The test on NA or NB with the quotient formed, as INTERSECTLINES2D forms it.
inline bool QuotientWithinUnit(double N, float D) {
  const float quotient = static_cast<float>(N / D);
  return !(quotient < 0.0f || quotient > 1.0f);
}

inline bool WithinUnit(double N, float D) {
  const QuotientPlace place = PlaceOfQuotient(N, D);
  return place == QuotientPlace::INSIDE ||
         (place == QuotientPlace::UNSURE && QuotientWithinUnit(N, D));
}

// Two doubles side by side, for arithmetic that is the same for both (GCC and Clang vector
// extensions: each lane is the plain double operation, so the bits are those of scalar code).
typedef double DoublePair __attribute__((vector_size(16)));
typedef long long MaskPair __attribute__((vector_size(16)));

// CrossesAnyWayRound (below) for segments whose boxes are known to overlap.
[[gnu::always_inline]] inline bool BoxedSegmentsCrossAnyWayRound(float ux1, float uy1, float ux2,
                                                                 float uy2, float vx1, float vy1,
                                                                 float vx2, float vy2) {
  const double dux = static_cast<double>(ux2) - ux1, duy = static_cast<double>(uy2) - uy1;
  const double dvx = static_cast<double>(vx2) - vx1, dvy = static_cast<double>(vy2) - vy1;
  // D of U1-U2 against V1-V2; turning U or V round negates it.
  const float D = static_cast<float>(dvy * dux - dvx * duy);
  if (std::fabs(D) < PARALLEL_THRESHOLD) return false;
  // The lanes take P1 from U1 and from U2; P3 is V1 in the first pair of ways, V2 in the second.
  // NA is (V's direction x (P1 - P3)) / (D, negated when U is turned round), NB (U's direction x
  // (P1 - P3)) / (D, negated when V is). Each quotient is compared as a numerator with the sign
  // that makes its denominator |D|: within [0, 1] for sure from 0 to |D|, outside for sure from
  // -|D| 2^-149 down or |D| (1 + 2^-23) up (see PlaceOfQuotient). A way crosses when both are
  // within, and surely does not when either is surely outside: when the lesser numerator is at
  // most -|D| 2^-149 or the greater at least |D| (1 + 2^-23).
  const double sign = D < 0.0f ? -1.0 : 1.0;
  const double d = std::fabs(static_cast<double>(D));
  const double below = -d * 0x1p-149, above = d * (1.0 + 0x1p-23);
  const DoublePair px = {ux1, ux2}, py = {uy1, uy2};
  const DoublePair turn_u = {sign, -sign};
  const DoublePair rx1 = px - static_cast<double>(vx1), ry1 = py - static_cast<double>(vy1);
  const DoublePair rx2 = px - static_cast<double>(vx2), ry2 = py - static_cast<double>(vy2);
  const DoublePair na1 = (dvx * ry1 - dvy * rx1) * turn_u, nb1 = (dux * ry1 - duy * rx1) * sign;
  const DoublePair na2 = (dvx * ry2 - dvy * rx2) * turn_u, nb2 = (dux * ry2 - duy * rx2) * -sign;
  const DoublePair least1 = na1 < nb1 ? na1 : nb1, most1 = na1 < nb1 ? nb1 : na1;
  const DoublePair least2 = na2 < nb2 ? na2 : nb2, most2 = na2 < nb2 ? nb2 : na2;
  // Most segments whose boxes meet do not cross: that is decided first.
  const MaskPair outside1 = (least1 <= below) | (most1 >= above);
  const MaskPair outside2 = (least2 <= below) | (most2 >= above);
  const MaskPair outside = outside1 & outside2;
  if ((outside[0] & outside[1]) != 0) return false;
  const MaskPair inside = ((least1 >= 0.0) & (most1 <= d)) | ((least2 >= 0.0) & (most2 <= d));
  if ((inside[0] | inside[1]) != 0) return true;
  // A quotient within a rounding of 0 or 1: formed as INTERSECTLINES2D forms it.
  const float dw = static_cast<float>(d);
  for (int lane = 0; lane < 2; ++lane) {
    if (outside1[lane] == 0 && QuotientWithinUnit(na1[lane], dw) &&
        QuotientWithinUnit(nb1[lane], dw))
      return true;
    if (outside2[lane] == 0 && QuotientWithinUnit(na2[lane], dw) &&
        QuotientWithinUnit(nb2[lane], dw))
      return true;
  }
  return false;
}

// Whether INTERSECTLINES2D returns true for segments U1-U2 and V1-V2 taken any way round: P1-P2 is
// U1-U2 or U2-U1, P3-P4 is V1-V2 or V2-V1; bit for bit the answer of those four calls, for finite
// coordinates. Turning a segment round negates D exactly, and the numerators of NA and NB change
// only in the end point they start from, so the four share D and their differences; none divides
// unless a quotient lies within a rounding of 0 or 1. The answer is also the same with U and V
// exchanged: that negates D and exchanges NA and NB, bit for bit.
inline bool CrossesAnyWayRound(float ux1, float uy1, float ux2, float uy2, float vx1, float vy1,
                               float vx2, float vy2) {
  if (std::min(ux1, ux2) > std::max(vx1, vx2) || std::max(ux1, ux2) < std::min(vx1, vx2) ||
      std::min(uy1, uy2) > std::max(vy1, vy2) || std::max(uy1, uy2) < std::min(vy1, vy2))
    return false;
  return BoxedSegmentsCrossAnyWayRound(ux1, uy1, ux2, uy2, vx1, vy1, vx2, vy2);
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
