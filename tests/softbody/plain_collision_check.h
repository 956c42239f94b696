#pragma once
// The collision test as a plain loop: every spring pair, every segment pair of the mode, one
// INTERSECTLINES2D call each, in order, until the first hit. The reference that the real test,
// which skips what cannot touch, must match bit for bit (result and INTERSECTIONPOINT_).

#include <cstdint>
#include <cstring>

#include "geometry/segment_intersection.h"
#include "softbody/body.h"

inline bool PlainCheckCollision(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2,
                                std::int32_t MODE) {
  struct Corners {
    TGLVECTOR A, B, C, D;
  };
  auto corners_of = [](const GELVA2D_BODY& body, int spring) {
    const int i = body.SPRINGS[spring].I;
    const int j = body.SPRINGS[spring].J;
    auto at = [&](int k) {
      const TGLVECTOR& p = body.POINTS[k].POS;
      return TGLVECTOR{p.X, p.Y, 0.0f};
    };
    return Corners{at(i), at(j), at(body.NUMPOINTS - i), at(body.NUMPOINTS - j)};
  };
  if (MODE < GELVA2D_QUAD || MODE > GELVA2D_HORIZONTAL_LINS) return false;
  for (int k = 1; k <= BODY1.NUMPOINTS - 2; ++k) {
    const Corners a = corners_of(BODY1, k);
    const TGLVECTOR quad[4][2] = {{a.A, a.B}, {a.B, a.C}, {a.C, a.D}, {a.D, a.A}};
    const TGLVECTOR vertical[2][2] = {{a.B, a.C}, {a.D, a.A}};
    const TGLVECTOR horizontal[2][2] = {{a.A, a.B}, {a.C, a.D}};
    const TGLVECTOR(*first)[2] = MODE == GELVA2D_QUAD            ? quad
                                 : MODE == GELVA2D_VERTICAL_LINS ? vertical
                                                                 : horizontal;
    const int first_count = MODE == GELVA2D_QUAD ? 4 : 2;
    for (int m = 1; m <= BODY2.NUMPOINTS - 2; ++m) {
      const Corners b = corners_of(BODY2, m);
      const TGLVECTOR second[4][2] = {{b.A, b.B}, {b.B, b.C}, {b.C, b.D}, {b.D, b.A}};
      for (const auto& s : second)
        for (int f = 0; f < first_count; ++f)
          if (INTERSECTLINES2D(first[f][0], first[f][1], s[0], s[1])) return true;
    }
  }
  return false;
}

using IntersectionRecord = decltype(INTERSECTIONPOINT_);

struct CollisionOutcome {
  bool hit;
  IntersectionRecord record;  // INTERSECTIONPOINT_ as the test left it
};

// Runs one collision test (CHECK) from the record START and returns what it leaves.
template <typename Check>
CollisionOutcome RunFromRecord(Check check, const GELVA2D_BODY& a, const GELVA2D_BODY& b,
                               std::int32_t mode, const IntersectionRecord& start) {
  INTERSECTIONPOINT_ = start;
  const bool hit = check(a, b, mode);
  return {hit, INTERSECTIONPOINT_};
}

// The same result and the same record, bit for bit.
inline bool SameOutcome(const CollisionOutcome& x, const CollisionOutcome& y) {
  return x.hit == y.hit && std::memcmp(&x.record, &y.record, sizeof x.record) == 0;
}
