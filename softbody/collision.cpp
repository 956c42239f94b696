#include "softbody/collision.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "geometry/segment_intersection.h"
#include "softbody/float_quad_internal.h"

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

Box BoxAround(const SpringCorners& c) {
  const TGLVECTOR* p = c.corner;
  return {std::min(std::min(p[0].X, p[1].X), std::min(p[2].X, p[3].X)),
          std::min(std::min(p[0].Y, p[1].Y), std::min(p[2].Y, p[3].Y)),
          std::max(std::max(p[0].X, p[1].X), std::max(p[2].X, p[3].X)),
          std::max(std::max(p[0].Y, p[1].Y), std::max(p[2].Y, p[3].Y))};
}

// X and Y of points 1 to LAST in the order of the points, lowest and highest as a scan keeps them:
// a point replaces the value held only when strictly lower (or higher).
void ScanInOrder(const GELVA2D_POINT* point, int last, Box& box) {
  for (int i = 0; i < last; ++i) {
    const TGLVECTOR& p = point[i].POS;
    box.min_x = std::min(box.min_x, p.X);
    box.min_y = std::min(box.min_y, p.Y);
    box.max_x = std::max(box.max_x, p.X);
    box.max_y = std::max(box.max_y, p.Y);
  }
}

typedef float PointPair __attribute__((vector_size(16)));  // X, Y of one point, X, Y of another
typedef std::int32_t PairMask __attribute__((vector_size(16)));
typedef std::uint32_t EndPairs __attribute__((vector_size(16)));  // I, J of one spring, of another

PointPair PairOf(const GELVA2D_POINT* point, int a, int b) {
  return PointPair{point[a].POS.X, point[a].POS.Y, point[b].POS.X, point[b].POS.Y};
}

// The lowest (or highest: PICK is the one of two that is kept) of what scans of parts of the
// points kept. Equal values are alike but for the sign of a zero: when zeros of both signs tie,
// only the order of the points tells which a scan of all of them keeps, and the answer is false.
template <typename Pick>
bool Merge(const float (&kept)[4], Pick pick, float& merged) {
  merged = pick(pick(kept[0], kept[1]), pick(kept[2], kept[3]));
  if (merged != 0.0f) return true;
  for (float k : kept)
    if (k == 0.0f && std::signbit(k) != std::signbit(merged)) return false;
  return true;
}

// A box around every corner of the tested springs (1 to NUMPOINTS - 2), found from the points
// alone: when each tested spring's ends lie among points 1 to NUMPOINTS - 1, so do the mirrored
// corners, and the box of those points holds them all. False when some spring reaches
// elsewhere, or when a coordinate is NaN, which would defeat every comparison of boxes.
// The box is the one a scan of the points in order finds, to the sign of a zero. The points are
// scanned as four interleaved runs, two points to a vector, so that no chain of comparisons is
// longer than a quarter of the ring; the runs' answers are merged, and in the rare case where
// the merge cannot tell which zero a scan in order keeps, the points are scanned again in order.
bool BoxOfRing(const GELVA2D_BODY& body, Box& box) {
  const int last = body.NUMPOINTS - 1;
  if (last > GELVA2D_MAXPOINTS) return false;
  // Both bounds of an end at once: as unsigned, an end below 1 lies far above LAST. Two springs'
  // ends to a vector.
  const std::uint32_t points = static_cast<std::uint32_t>(last);
  const EndPairs ends_past = {points, points, points, points};
  PairMask outside = {0, 0, 0, 0};
  const GELVA2D_SPRING* spring = body.SPRINGS.data();  // spring k at [k - 1]
  const int springs = body.NUMPOINTS - 2;
  for (int k = 0; k < springs; k += 2) {
    const GELVA2D_SPRING& next = spring[k + 1 < springs ? k + 1 : k];
    const EndPairs ends =
        EndPairs{static_cast<std::uint32_t>(spring[k].I), static_cast<std::uint32_t>(spring[k].J),
                 static_cast<std::uint32_t>(next.I), static_cast<std::uint32_t>(next.J)} -
        EndPairs{1u, 1u, 1u, 1u};
    outside |= ends >= ends_past;
  }
  if ((outside[0] | outside[1] | outside[2] | outside[3]) != 0) return false;
  constexpr float INF = std::numeric_limits<float>::infinity();
  box = {INF, INF, -INF, -INF};
  if (last < 1) return true;
  const GELVA2D_POINT* point = body.POINTS.data();  // point i at [i - 1]
  PointPair low[2] = {{INF, INF, INF, INF}, {INF, INF, INF, INF}};
  PointPair high[2] = {-low[0], -low[0]};
  PairMask nan = {0, 0, 0, 0};
  // Past the last point the runs take the first one again: a point seen twice changes nothing.
  auto at = [&](int i) { return i < last ? i : 0; };
  for (int i = 0; i < last; i += 4) {
    const PointPair pair[2] = {PairOf(point, i, at(i + 1)), PairOf(point, at(i + 2), at(i + 3))};
    for (int r = 0; r < 2; ++r) {
      low[r] = pair[r] < low[r] ? pair[r] : low[r];
      high[r] = high[r] < pair[r] ? pair[r] : high[r];
      nan |= pair[r] != pair[r];
    }
  }
  if ((nan[0] | nan[1] | nan[2] | nan[3]) != 0) return false;
  const float low_x[4] = {low[0][0], low[0][2], low[1][0], low[1][2]};
  const float low_y[4] = {low[0][1], low[0][3], low[1][1], low[1][3]};
  const float high_x[4] = {high[0][0], high[0][2], high[1][0], high[1][2]};
  const float high_y[4] = {high[0][1], high[0][3], high[1][1], high[1][3]};
  auto lower = [](float a, float b) { return std::min(a, b); };
  auto higher = [](float a, float b) { return std::max(a, b); };
  if (!Merge(low_x, lower, box.min_x) || !Merge(low_y, lower, box.min_y) ||
      !Merge(high_x, higher, box.max_x) || !Merge(high_y, higher, box.max_y)) {
    box = {INF, INF, -INF, -INF};
    ScanInOrder(point, last, box);
  }
  return true;
}

// The second body's springs whose boxes meet the first body's box, with their corners and
// boxes, in ascending order, read as the test first needs them. Lives on the stack of one
// test: no allocation.
struct CandidateSprings {
  int count = 0;
  int next = 1;  // the next spring of the body to read
  SpringCorners corners[GELVA2D_MAXPOINTS];
  Box boxes[GELVA2D_MAXPOINTS];
};

// What INTERSECTLINES2D would record for these segments (their D is not 0).
void RecordCrossingOf(const TGLVECTOR& P1, const TGLVECTOR& P2, const TGLVECTOR& P3,
                      const TGLVECTOR& P4, GELVA2D_COLLISIONTEST& result) {
  using namespace segment_intersection;
  const float D = Denominator(P1, P2, P3, P4);
  const Crossing crossing = CrossingPoint(P1, P2, PositionAlongFirst(P1, P3, P4, D));
  result.RECORDS = true;
  result.X = crossing.X;
  result.Y = crossing.Y;
}

// The segment pairs of one spring pair in the plain loop's order; records the crossing of the
// first that hits.
bool PairHits(const SpringCorners& first, const SpringCorners& second, const ModeEdges& mode,
              GELVA2D_COLLISIONTEST& result) {
  for (const EdgeCorners& s : SECOND_BODY_EDGES) {
    const TGLVECTOR& P3 = second.corner[s.from];
    const TGLVECTOR& P4 = second.corner[s.to];
    for (int f = 0; f < mode.count; ++f) {
      const TGLVECTOR& P1 = first.corner[mode.edges[f].from];
      const TGLVECTOR& P2 = first.corner[mode.edges[f].to];
      if (segment_intersection::Intersect(P1, P2, P3, P4)) {
        RecordCrossingOf(P1, P2, P3, P4, result);
        return true;
      }
    }
  }
  return false;
}

// The spring pairs in the plain loop's order, testing only those whose boxes overlap: RING1
// and RING2 hold every corner of their bodies, so a spring whose box is apart from the other
// body's ring box cannot hit.
bool FirstHitOfOverlappingPairs(const GELVA2D_BODY& BODY1, const Box& ring1,
                                const GELVA2D_BODY& BODY2, const Box& ring2, const ModeEdges& mode,
                                GELVA2D_COLLISIONTEST& result) {
  CandidateSprings second;
  for (int k = 1; k <= BODY1.NUMPOINTS - 2; ++k) {
    const SpringCorners first = CornersOf(BODY1, k);
    const Box box = BoxAround(first);
    if (Apart(box, ring2)) continue;
    // The candidates read so far, then the rest of the body's springs, in ascending order; a
    // hit early in the first row returns before the rest is read.
    for (int c = 0; c < second.count; ++c)
      if (!Apart(box, second.boxes[c]) && PairHits(first, second.corners[c], mode, result))
        return true;
    for (; second.next <= BODY2.NUMPOINTS - 2; ++second.next) {
      const int c = second.count;
      second.corners[c] = CornersOf(BODY2, second.next);
      second.boxes[c] = BoxAround(second.corners[c]);
      if (Apart(second.boxes[c], ring1)) continue;
      ++second.count;
      if (!Apart(box, second.boxes[c]) && PairHits(first, second.corners[c], mode, result))
        return true;
    }
  }
  return false;
}

// Every spring pair in the plain loop's order, for bodies no box can describe.
bool FirstHitOfAllPairs(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2, const ModeEdges& mode,
                        GELVA2D_COLLISIONTEST& result) {
  for (int k = 1; k <= BODY1.NUMPOINTS - 2; ++k) {
    const SpringCorners first = CornersOf(BODY1, k);
    for (int m = 1; m <= BODY2.NUMPOINTS - 2; ++m)
      if (PairHits(first, CornersOf(BODY2, m), mode, result)) return true;
  }
  return false;
}

// After a test without a hit, INTERSECTIONPOINT_ holds what the last segment pair in test order
// with a non-zero denominator recorded (or what it held before, if there is none). Searching
// backwards finds that pair, usually the very last one, without making the other calls.
void RecordLastCrossing(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2, const ModeEdges& mode,
                        GELVA2D_COLLISIONTEST& result) {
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
            RecordCrossingOf(P1, P2, P3, P4, result);
            return;
          }
        }
      }
    }
  }
}

}  // namespace

namespace {
// The response, with the other body's point I given by OTHER_POSITION(I).
template <typename OtherPosition>
void Respond(GELVA2D_BODY& body, OtherPosition&& other_position) {
  for (int I = 1; I <= body.NUMPOINTS; ++I) {
    const TGLVECTOR G = body.ADDGRAVITYPOINT(body.POINTS[I].POS, other_position(I), 1.0f, 1.0f);
    body.GRAVITYPOINT[I] = G;
    body.POINTS[I].VEL = VECMUL(VECSUB(body.POINTS[I].VEL, G), RESPONSE_DAMPING);
  }
}
}  // namespace

void GELVA2D_RESPONDTOCOLLISION(GELVA2D_BODY& body, const GELVA2D_BODY& other) {
  Respond(body, [&](int I) -> const TGLVECTOR& { return other.POINTS[I].POS; });
}

namespace {
static_assert(sizeof(TGLVECTOR) == 3 * sizeof(float), "X, Y and Z side by side");
typedef double DoubleQuad __attribute__((vector_size(32)));
}  // namespace

void GELVA2D_RESPONDTOPOSITIONS(GELVA2D_BODY& BODY, const TGLVECTOR* POSITIONS, std::int32_t COUNT,
                                const GELVA2D_BODY& OTHER) {
  const GELVA2D_RESPONSE response{POSITIONS, COUNT, &OTHER};
  GELVA2D_RESPONDTOALL(BODY, &response, 1);
}

void GELVA2D_RESPONDTOALL(GELVA2D_BODY& BODY, const GELVA2D_RESPONSE* RESPONSES,
                          std::int32_t COUNT) {
  // Beyond the arrays the checked loop stops the program, as it should.
  if (BODY.NUMPOINTS > GELVA2D_MAXPOINTS) {
    for (std::int32_t r = 0; r < COUNT; ++r) {
      const GELVA2D_RESPONSE& response = RESPONSES[r];
      Respond(BODY, [&](int I) -> const TGLVECTOR& {
        return I <= response.COUNT ? response.POSITIONS[I - 1] : response.OTHER->POINTS[I].POS;
      });
    }
    return;
  }
  // Respond's operations on every X, Y and Z of the body, four numbers at a time, response after
  // response: each number goes through the responses in their order, and the pushes keep the
  // last one. A difference of two floats formed in double and rounded to float is the float
  // difference (double has more than twice float's precision, so rounding twice is rounding
  // once), and so is a product by 0.25, which is exact: only the product by the reciprocal of
  // 1 * 0.6673 * 1 (ADDGRAVITYPOINT's divisor with masses 1) needs the double.
  const int points = BODY.NUMPOINTS;
  if (points <= 0 || COUNT <= 0) return;
  const double reciprocal = 1.0 / (1.0 * GRAVITY_POINT_CONSTANT * 1.0);
  const float d = static_cast<float>(RESPONSE_DAMPING);
  const FloatQuad damping = {d, d, d, d};
  // The body's numbers in a row (point I's X, Y and Z at 3 * (I - 1)), padded with zeros to
  // whole fours.
  constexpr int ROW = 3 * GELVA2D_MAXPOINTS + 4;
  const int numbers = 3 * points, quads = (numbers + 3) / 4;
  float position[ROW], velocity[ROW], push[ROW], other[ROW];
  GELVA2D_POINT* point = BODY.POINTS.data();  // point I at [I - 1]
  for (int i = 0; i < points; ++i) {
    std::memcpy(position + 3 * i, &point[i].POS, sizeof(TGLVECTOR));
    std::memcpy(velocity + 3 * i, &point[i].VEL, sizeof(TGLVECTOR));
  }
  std::fill(position + numbers, position + 4 * quads, 0.0f);
  std::fill(velocity + numbers, velocity + 4 * quads, 0.0f);
  std::fill(other + numbers, other + 4 * quads, 0.0f);
  for (std::int32_t r = 0; r < COUNT; ++r) {
    const GELVA2D_RESPONSE& response = RESPONSES[r];
    // The other body's points as taken, and beyond them as they are; whole fours straight from
    // the taken places, where there are enough of them.
    const int taken = std::clamp(response.COUNT, 0, points);
    const int direct = taken == points ? numbers / 4 : 0;
    const char* places = reinterpret_cast<const char*>(response.POSITIONS);
    for (int i = 4 * direct / 3; i < points; ++i)
      std::memcpy(other + 3 * i,
                  i < taken ? &response.POSITIONS[i] : &response.OTHER->POINTS.data()[i].POS,
                  sizeof(TGLVECTOR));
    for (int q = 0; q < quads; ++q) {
      const int at = 4 * q;
      const FloatQuad g = __builtin_convertvector(
          __builtin_convertvector((q < direct ? LoadFloatQuad(places + sizeof(float) * at)
                                              : LoadFloatQuad(other + at)) -
                                      LoadFloatQuad(position + at),
                                  DoubleQuad) *
              reciprocal,
          FloatQuad);
      StoreFloatQuad(velocity + at, (LoadFloatQuad(velocity + at) - g) * damping);
      StoreFloatQuad(push + at, g);
    }
  }
  TGLVECTOR* gravity = BODY.GRAVITYPOINT.data();
  std::memcpy(static_cast<void*>(gravity), push, sizeof(float) * static_cast<std::size_t>(numbers));
  for (int i = 0; i < points; ++i) std::memcpy(&point[i].VEL, velocity + 3 * i, sizeof(TGLVECTOR));
}

bool GELVA2D_COLLISIONBOX(const GELVA2D_BODY& BODY, float& MIN_X, float& MIN_Y, float& MAX_X,
                          float& MAX_Y) {
  Box box;
  if (BODY.NUMPOINTS - 2 < 1 || !BoxOfRing(BODY, box)) return false;
  MIN_X = box.min_x;
  MIN_Y = box.min_y;
  MAX_X = box.max_x;
  MAX_Y = box.max_y;
  return true;
}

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
namespace {
// The test once the ring boxes are known (or known not to exist: BOXES null).
GELVA2D_COLLISIONTEST TestWithBoxes(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2,
                                    const ModeEdges& mode, const Box* ring1, const Box* ring2) {
  GELVA2D_COLLISIONTEST result{false, false, 0.0f, 0.0f};
  // Bodies far apart, the common case, are settled from their points alone.
  result.HIT = ring1 == nullptr || ring2 == nullptr ? FirstHitOfAllPairs(BODY1, BODY2, mode, result)
               : Apart(*ring1, *ring2)
                   ? false
                   : FirstHitOfOverlappingPairs(BODY1, *ring1, BODY2, *ring2, mode, result);
  if (!result.HIT) RecordLastCrossing(BODY1, BODY2, mode, result);
  return result;
}
}  // namespace

GELVA2D_COLLISIONTEST GELVA2D_TESTCOLLISION(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2,
                                            std::int32_t MODE) {
  const ModeEdges mode = FirstBodyEdges(MODE);
  if (mode.count == 0) return {false, false, 0.0f, 0.0f};
  if (BODY1.NUMPOINTS - 2 < 1 || BODY2.NUMPOINTS - 2 < 1) return {false, false, 0.0f, 0.0f};
  Box ring1, ring2;
  const bool boxed = BoxOfRing(BODY1, ring1) && BoxOfRing(BODY2, ring2);
  return boxed ? TestWithBoxes(BODY1, BODY2, mode, &ring1, &ring2)
               : TestWithBoxes(BODY1, BODY2, mode, nullptr, nullptr);
}

GELVA2D_COLLISIONTEST GELVA2D_TESTCOLLISIONINBOXES(const GELVA2D_BODY& BODY1, const float BOX1[4],
                                                   const GELVA2D_BODY& BODY2, const float BOX2[4],
                                                   std::int32_t MODE) {
  const ModeEdges mode = FirstBodyEdges(MODE);
  if (mode.count == 0) return {false, false, 0.0f, 0.0f};
  const Box ring1{BOX1[0], BOX1[1], BOX1[2], BOX1[3]}, ring2{BOX2[0], BOX2[1], BOX2[2], BOX2[3]};
  return TestWithBoxes(BODY1, BODY2, mode, &ring1, &ring2);
}

bool GELVA2D_CHECKCOLLISION(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2,
                            std::int32_t MODE) {
  const GELVA2D_COLLISIONTEST result = GELVA2D_TESTCOLLISION(BODY1, BODY2, MODE);
  if (result.RECORDS) {
    INTERSECTIONPOINT_[0].X = result.X;
    INTERSECTIONPOINT_[0].Y = result.Y;
  }
  return result.HIT;
}

void GELVA2D_ADDCOLLISION(GELVA2D_POLYGON& BODY1, GELVA2D_POLYGON& BODY2, std::int32_t MODE) {
  // The mass test comes first: an immovable body's own test is never run.
  if (BODY1.BODY.MASS != 0.0f && GELVA2D_CHECKCOLLISION(BODY1.BODY, BODY2.BODY, MODE))
    GELVA2D_RESPONDTOCOLLISION(BODY1.BODY, BODY2.BODY);
  if (BODY2.BODY.MASS != 0.0f && GELVA2D_CHECKCOLLISION(BODY2.BODY, BODY1.BODY, MODE))
    GELVA2D_RESPONDTOCOLLISION(BODY2.BODY, BODY1.BODY);
}
