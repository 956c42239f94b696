#include "softbody/collision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/segment_intersection.h"

namespace {
constexpr double GRAVITY_POINT_CONSTANT = 0.6673;
constexpr double RESPONSE_DAMPING = 0.25;

// The four corners of one spring, A to D: its two ends and the two points whose indices are
// NUMPOINTS minus theirs (the mirrored points of the ring). Z is taken as 0.
struct SpringCorners {
  TGLVECTOR corner[4];
};

// Axis-aligned box around a spring's corners. A segment between two corners lies inside it, so
// two segments whose springs' boxes are apart have boxes apart too, and INTERSECTLINES2D rejects
// them by its box test alone.
struct Box {
  float min_x, min_y, max_x, max_y;
};

bool Apart(const Box& a, const Box& b) {
  return a.max_x < b.min_x || a.min_x > b.max_x || a.max_y < b.min_y || a.min_y > b.max_y;
}

// Edges as pairs of corner numbers: A->B, B->C, C->D, D->A.
struct EdgeCorners {
  int from, to;
};
constexpr EdgeCorners SECOND_BODY_EDGES[4] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
// First-body edges of each mode, in test order.
constexpr EdgeCorners QUAD_EDGES[4] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
constexpr EdgeCorners VERTICAL_EDGES[2] = {{1, 2}, {3, 0}};
constexpr EdgeCorners HORIZONTAL_EDGES[2] = {{0, 1}, {2, 3}};

struct ModeEdges {
  const EdgeCorners* edges;
  int count;
};

ModeEdges FirstBodyEdges(std::int32_t mode) {
  switch (mode) {
    case GELVA2D_QUAD:
      return {QUAD_EDGES, 4};
    case GELVA2D_VERTICAL_LINS:
      return {VERTICAL_EDGES, 2};
    case GELVA2D_HORIZONTAL_LINS:
      return {HORIZONTAL_EDGES, 2};
    default:
      return {nullptr, 0};
  }
}

SpringCorners CornersOf(const GELVA2D_BODY& body, int spring) {
  const GELVA2D_SPRING& s = body.SPRINGS[spring];
  const int point[4] = {s.I, s.J, body.NUMPOINTS - s.I, body.NUMPOINTS - s.J};
  SpringCorners corners;
  for (int c = 0; c < 4; ++c) {
    const TGLVECTOR& p = body.POINTS[point[c]].POS;
    corners.corner[c] = {p.X, p.Y, 0.0f};
  }
  return corners;
}

constexpr float INF = std::numeric_limits<float>::infinity();
// A box that overlaps every other: where a NaN coordinate defeats the comparisons, the segments
// are tested as the plain loop tests them.
constexpr Box EVERYWHERE = {-INF, -INF, INF, INF};

// Grows a box (started empty: +INF minima, -INF maxima) by a point; notes NaN coordinates,
// which the comparisons skip.
struct BoxBuilder {
  Box box = {INF, INF, -INF, -INF};
  bool nan = false;

  void Add(const TGLVECTOR& p) {
    box.min_x = p.X < box.min_x ? p.X : box.min_x;
    box.min_y = p.Y < box.min_y ? p.Y : box.min_y;
    box.max_x = p.X > box.max_x ? p.X : box.max_x;
    box.max_y = p.Y > box.max_y ? p.Y : box.max_y;
    nan |= (p.X != p.X) | (p.Y != p.Y);
  }
  Box Result() const { return nan ? EVERYWHERE : box; }
};

// A box around every corner of the tested springs, found from the points alone: when each
// tested spring's ends lie among points 1 to NUMPOINTS - 1, so do the mirrored corners, and the
// box of those points holds them all. False when some spring reaches elsewhere.
bool BoxOfRing(const GELVA2D_BODY& body, Box& box) {
  const int last = body.NUMPOINTS - 1;
  if (last > GELVA2D_MAXPOINTS) return false;
  for (int k = 1; k <= body.NUMPOINTS - 2; ++k) {
    const GELVA2D_SPRING& s = body.SPRINGS[k];
    if (s.I < 1 || s.I > last || s.J < 1 || s.J > last) return false;
  }
  BoxBuilder builder;
  for (int i = 1; i <= last; ++i) builder.Add(body.POINTS[i].POS);
  box = builder.Result();
  return true;
}

// The springs a collision test walks (1 to NUMPOINTS - 2), their corners and boxes, and the box
// around them all. Lives on the stack of one test: no allocation.
struct TestedSprings {
  int count;
  SpringCorners corners[GELVA2D_MAXPOINTS];
  Box boxes[GELVA2D_MAXPOINTS];
  Box all;
};

void Gather(const GELVA2D_BODY& body, TestedSprings& out) {
  out.count = body.NUMPOINTS - 2;
  BoxBuilder all;
  for (int k = 0; k < out.count; ++k) {
    out.corners[k] = CornersOf(body, k + 1);
    BoxBuilder spring;
    for (const TGLVECTOR& p : out.corners[k].corner) spring.Add(p);
    out.boxes[k] = spring.Result();
    all.Add({out.boxes[k].min_x, out.boxes[k].min_y, 0.0f});
    all.Add({out.boxes[k].max_x, out.boxes[k].max_y, 0.0f});
  }
  out.all = all.Result();
}

void RecordCrossingOf(const TGLVECTOR& P1, const TGLVECTOR& P2, const TGLVECTOR& P3,
                      const TGLVECTOR& P4) {
  using namespace segment_intersection;
  const float D = Denominator(P1, P2, P3, P4);
  RecordCrossing(P1, P2, PositionAlongFirst(P1, P3, P4, D));
}

// After a test without a hit, INTERSECTIONPOINT_ holds what the last segment pair in test order
// with a non-zero denominator recorded (or what it held before, if there is none). Searching
// backwards finds that pair, usually the very last one, without making the other calls.
void RecordLastCrossing(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2,
                        const ModeEdges& mode) {
  for (int k = BODY1.NUMPOINTS - 2; k >= 1; --k) {
    const SpringCorners first = CornersOf(BODY1, k);
    for (int m = BODY2.NUMPOINTS - 2; m >= 1; --m) {
      const SpringCorners second = CornersOf(BODY2, m);
      for (int s = 3; s >= 0; --s) {
        const TGLVECTOR& P3 = second.corner[SECOND_BODY_EDGES[s].from];
        const TGLVECTOR& P4 = second.corner[SECOND_BODY_EDGES[s].to];
        for (int f = mode.count - 1; f >= 0; --f) {
          const TGLVECTOR& P1 = first.corner[mode.edges[f].from];
          const TGLVECTOR& P2 = first.corner[mode.edges[f].to];
          if (segment_intersection::Denominator(P1, P2, P3, P4) != 0.0f) {
            RecordCrossingOf(P1, P2, P3, P4);
            return;
          }
        }
      }
    }
  }
}

// The spring pairs in the plain loop's order, calling the segment test only where the springs'
// boxes overlap.
bool FirstHit(const TestedSprings& first, const TestedSprings& second, const ModeEdges& mode) {
  // The second body's springs that can reach the first body at all, in ascending order.
  int candidates[GELVA2D_MAXPOINTS];
  int candidate_count = 0;
  for (int m = 0; m < second.count; ++m)
    if (!Apart(second.boxes[m], first.all)) candidates[candidate_count++] = m;

  for (int k = 0; k < first.count && candidate_count > 0; ++k) {
    const Box& box = first.boxes[k];
    if (Apart(box, second.all)) continue;
    const TGLVECTOR* a = first.corners[k].corner;
    for (int c = 0; c < candidate_count; ++c) {
      const int m = candidates[c];
      if (Apart(box, second.boxes[m])) continue;
      const TGLVECTOR* b = second.corners[m].corner;
      for (const EdgeCorners& s : SECOND_BODY_EDGES) {
        const TGLVECTOR& P3 = b[s.from];
        const TGLVECTOR& P4 = b[s.to];
        for (int f = 0; f < mode.count; ++f) {
          const TGLVECTOR& P1 = a[mode.edges[f].from];
          const TGLVECTOR& P2 = a[mode.edges[f].to];
          if (segment_intersection::Intersect(P1, P2, P3, P4)) {
            RecordCrossingOf(P1, P2, P3, P4);
            return true;
          }
        }
      }
    }
  }
  return false;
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

// The test walks the spring pairs in the order of the plain loop (springs of BODY1 outside,
// of BODY2 inside, each pair's segments in the mode's order) but calls the segment test only for
// pairs whose springs' boxes overlap: no other pair can hit. So the first hit, and the crossing
// point it records, are those of the plain loop; without a hit the record is set as the plain
// loop would leave it.
bool GELVA2D_CHECKCOLLISION(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2,
                            std::int32_t MODE) {
  const ModeEdges mode = FirstBodyEdges(MODE);
  if (mode.count == 0) return false;
  if (BODY1.NUMPOINTS - 2 < 1 || BODY2.NUMPOINTS - 2 < 1) return false;

  // Bodies far apart, the common case, are settled from their points alone.
  Box ring1, ring2;
  const bool rings_apart =
      BoxOfRing(BODY1, ring1) && BoxOfRing(BODY2, ring2) && Apart(ring1, ring2);
  if (!rings_apart) {
    TestedSprings first, second;
    Gather(BODY1, first);
    Gather(BODY2, second);
    if (FirstHit(first, second, mode)) return true;
  }
  RecordLastCrossing(BODY1, BODY2, mode);
  return false;
}

void GELVA2D_ADDCOLLISION(GELVA2D_POLYGON& BODY1, GELVA2D_POLYGON& BODY2, std::int32_t MODE) {
  // The mass test comes first: an immovable body's own test is never run.
  if (BODY1.BODY.MASS != 0.0f && GELVA2D_CHECKCOLLISION(BODY1.BODY, BODY2.BODY, MODE))
    RespondTo(BODY1.BODY, BODY2.BODY);
  if (BODY2.BODY.MASS != 0.0f && GELVA2D_CHECKCOLLISION(BODY2.BODY, BODY1.BODY, MODE))
    RespondTo(BODY2.BODY, BODY1.BODY);
}
