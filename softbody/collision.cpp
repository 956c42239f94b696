#include "softbody/collision.h"

#include "geometry/segment_intersection.h"

namespace {
constexpr double GRAVITY_POINT_CONSTANT = 0.6673;
constexpr double RESPONSE_DAMPING = 0.25;

// The four corners of one spring: its two ends and the two points whose indices are
// NUMPOINTS minus theirs (the mirrored points of the ring). Z is taken as 0.
struct SpringCorners {
  TGLVECTOR A, B, C, D;
};

SpringCorners CornersOf(const GELVA2D_BODY& body, int spring) {
  const int i = body.SPRINGS[spring].I;
  const int j = body.SPRINGS[spring].J;
  auto at = [&](int k) {
    const TGLVECTOR& p = body.POINTS[k].POS;
    return TGLVECTOR{p.X, p.Y, 0.0f};
  };
  return {at(i), at(j), at(body.NUMPOINTS - i), at(body.NUMPOINTS - j)};
}

struct Edge {
  TGLVECTOR from, to;
};

// First-body edges of each mode, in test order.
int FirstBodyEdges(const SpringCorners& c, std::int32_t mode, Edge (&edges)[4]) {
  switch (mode) {
    case GELVA2D_QUAD:
      edges[0] = {c.A, c.B};
      edges[1] = {c.B, c.C};
      edges[2] = {c.C, c.D};
      edges[3] = {c.D, c.A};
      return 4;
    case GELVA2D_VERTICAL_LINS:
      edges[0] = {c.B, c.C};
      edges[1] = {c.D, c.A};
      return 2;
    case GELVA2D_HORIZONTAL_LINS:
      edges[0] = {c.A, c.B};
      edges[1] = {c.C, c.D};
      return 2;
    default:
      return 0;
  }
}

void RespondTo(GELVA2D_BODY& body, const GELVA2D_BODY& other) {
  for (int I = 1; I <= body.NUMPOINTS; ++I) {
    const TGLVECTOR G = body.ADDGRAVITYPOINT(body.POINTS[I].POS, other.POINTS[I].POS, 1.0f, 1.0f);
    body.GRAVITYPOINT[I] = G;
    body.POINTS[I].VEL = VECMUL(VECSUB(body.POINTS[I].VEL, G), RESPONSE_DAMPING);
  }
}
}  // namespace

TGLVECTOR GELVA2D_BODY::ADDGRAVITYPOINT(TGLVECTOR POINT1, TGLVECTOR POINT2, float MMAX,
                                        float MMIN) const {
  const TGLVECTOR DISTMASS = VECSUB(POINT2, POINT1);
  const double divisor = static_cast<double>(MMAX) * GRAVITY_POINT_CONSTANT * MMIN;
  // A zero mass factor has no finite push: push nothing rather than put infinities in a body.
  if (divisor == 0.0) return TGLVECTOR{0.0f, 0.0f, 0.0f};
  return VECDIV(DISTMASS, divisor);
}

bool GELVA2D_CHECKCOLLISION(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2, std::int32_t MODE) {
  if (MODE < GELVA2D_QUAD || MODE > GELVA2D_HORIZONTAL_LINS) return false;
  for (int k = 1; k <= BODY1.NUMPOINTS - 2; ++k) {
    const SpringCorners first = CornersOf(BODY1, k);
    Edge first_edges[4];
    const int first_count = FirstBodyEdges(first, MODE, first_edges);
    for (int m = 1; m <= BODY2.NUMPOINTS - 2; ++m) {
      const SpringCorners second = CornersOf(BODY2, m);
      const Edge second_edges[4] = {
          {second.A, second.B}, {second.B, second.C}, {second.C, second.D}, {second.D, second.A}};
      for (const Edge& s : second_edges) {
        for (int f = 0; f < first_count; ++f) {
          if (INTERSECTLINES2D(first_edges[f].from, first_edges[f].to, s.from, s.to)) return true;
        }
      }
    }
  }
  return false;
}

void GELVA2D_ADDCOLLISION(GELVA2D_POLYGON& BODY1, GELVA2D_POLYGON& BODY2, std::int32_t MODE) {
  // The mass test comes first: an immovable body's own test is never run.
  if (BODY1.BODY.MASS != 0.0f && GELVA2D_CHECKCOLLISION(BODY1.BODY, BODY2.BODY, MODE))
    RespondTo(BODY1.BODY, BODY2.BODY);
  if (BODY2.BODY.MASS != 0.0f && GELVA2D_CHECKCOLLISION(BODY2.BODY, BODY1.BODY, MODE))
    RespondTo(BODY2.BODY, BODY1.BODY);
}
