#include "softbody/ring_collision.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "geometry/segment_intersection.h"

namespace {

// The families of segments, in the order the near segments are listed.
enum Family : unsigned {
  OUTLINE = 0,   // point j to j + 1, j = 1 to NUMPOINTS - 2
  CHORD_BC = 1,  // point a to NUMPOINTS + 1 - a, from a = 2 while a is the smaller end
  CHORD_DA = 2,  // point a to NUMPOINTS - 1 - a, from a = 1 while a is the smaller end
};

// The families a body's own test takes from it, as a range of the order above; the other body
// gives all three.
struct FamilyRange {
  unsigned begin, end;
};

FamilyRange OwnFamilies(std::int32_t mode) {
  switch (mode) {
    case GELVA2D_QUAD:
      return {OUTLINE, CHORD_DA + 1};
    case GELVA2D_VERTICAL_LINS:
      return {CHORD_BC, CHORD_DA + 1};
    case GELVA2D_HORIZONTAL_LINS:
      return {OUTLINE, OUTLINE + 1};
    default:
      return {0, 0};
  }
}

// A segment is named by its family and index: FAMILY * 256 + INDEX. A chord from a point to itself
// (the middle of an odd ring) has no length, so D is 0 against any segment and it never crosses:
// the families leave it out.
constexpr unsigned SEGMENT_BITS = 10;

// The end points of segment ID in a ring of NUMPOINTS, false when the ring has no such segment.
bool EndsOf(unsigned id, std::int32_t numpoints, int& p, int& q) {
  const int index = static_cast<int>(id & 255u);
  switch (id >> 8) {
    case OUTLINE:
      p = index, q = index + 1;
      return index >= 1 && index <= numpoints - 2;
    case CHORD_BC:
      p = index, q = numpoints + 1 - index;
      return index >= 2 && p < q;
    case CHORD_DA:
      p = index, q = numpoints - 1 - index;
      return index >= 1 && p < q;
    default:
      return false;
  }
}

std::uint32_t HintOf(unsigned own, unsigned other) {
  return (own << SEGMENT_BITS | other) + 1;
}

// Whether the segments named ONE (of ring A) and OTHER (of ring B) cross any way round; false
// when a ring has no such segment.
bool NamedSegmentsCross(const GELVA2D_RINGPOINTS& a, unsigned one, const GELVA2D_RINGPOINTS& b,
                        unsigned other) {
  int p1, q1, p2, q2;
  if (!EndsOf(one, a.NUMPOINTS, p1, q1) || !EndsOf(other, b.NUMPOINTS, p2, q2)) return false;
  return segment_intersection::CrossesAnyWayRound(a.X[p1 - 1], a.Y[p1 - 1], a.X[q1 - 1],
                                                  a.Y[q1 - 1], b.X[p2 - 1], b.Y[p2 - 1],
                                                  b.X[q2 - 1], b.Y[q2 - 1]);
}

bool InFamilies(unsigned id, FamilyRange families) {
  return (id >> 8) >= families.begin && (id >> 8) < families.end;
}

// Where each point lies against an area, one bit a side it lies beyond: a segment's box is apart
// from the area exactly when both its ends lie beyond the same side.
typedef float FloatQuad __attribute__((vector_size(16)));
typedef std::int32_t IntQuad __attribute__((vector_size(16)));

struct Area {
  float min_x, min_y, max_x, max_y;
};

// The codes of a ring's points, with room on either side for reading four at a time past the
// ends (what is read there is masked off).
struct SideCodes {
  static constexpr int PAD = 4;
  std::int32_t room[PAD + GELVA2D_MAXPOINTS + 2 * PAD];
  const std::int32_t* at(int i) const { return room + PAD + i; }
};

void TakeSideCodes(const GELVA2D_RINGPOINTS& ring, const Area& area, SideCodes& codes) {
  const int points = ring.NUMPOINTS - 1;
  std::int32_t* code = codes.room + SideCodes::PAD;
  int i = 0;
  // Four points at a time; a comparison gives -1 where it holds.
  for (; i + 4 <= points; i += 4) {
    FloatQuad x, y;
    std::memcpy(&x, ring.X + i, sizeof x);
    std::memcpy(&y, ring.Y + i, sizeof y);
    const IntQuad side = ((x < area.min_x) & 1) | ((x > area.max_x) & 2) | ((y < area.min_y) & 4) |
                         ((y > area.max_y) & 8);
    std::memcpy(code + i, &side, sizeof side);
  }
  for (; i < points; ++i)
    code[i] = (ring.X[i] < area.min_x) | (ring.X[i] > area.max_x) << 1 |
              (ring.Y[i] < area.min_y) << 2 | (ring.Y[i] > area.max_y) << 3;
  std::fill(codes.room, code, 0);
  std::fill(code + points, code + points + 2 * SideCodes::PAD, 0);
}

IntQuad LoadCodes(const std::int32_t* at) {
  IntQuad quad;
  std::memcpy(&quad, at, sizeof quad);
  return quad;
}

// Segment k of a family joins (0-based) points k + FIRST and, for an outline edge, k + 1, for a
// chord LAST - k.
struct FamilyShape {
  int count, first, last;
};

FamilyShape ShapeOf(unsigned family, int n) {
  switch (family) {
    case OUTLINE:
      return {n - 2, 0, 0};
    case CHORD_BC:  // a = k + 2: points a - 1 and n - a
      return {n / 2 - 1, 1, n - 2};
    default:  // CHORD_DA, a = k + 1: points a - 1 and n - 2 - a
      return {(n - 2) / 2, 0, n - 3};
  }
}

// A segment near the area: its name, its ends (as indices into X and Y) and its box.
struct NearSegment {
  std::uint16_t id;
  std::uint8_t p, q;
  float min_x, min_y, max_x, max_y;
};

// Most segments of a ring: 128 outline edges and two families of 64 chords.
constexpr int MAX_SEGMENTS = 2 * GELVA2D_MAXPOINTS;

// Segments whose boxes meet an area, family by family: family F's at [start[F], start[F + 1]).
struct NearSegments {
  NearSegment segment[MAX_SEGMENTS];
  int start[CHORD_DA + 2];
};

// Lists the segments of FAMILIES in RING whose boxes meet the area CODES were taken against.
void FindNearSegments(const GELVA2D_RINGPOINTS& ring, const SideCodes& codes, FamilyRange families,
                      NearSegments& near) {
  const int n = ring.NUMPOINTS;
  int count = 0;
  for (unsigned family = OUTLINE; family <= CHORD_DA; ++family) {
    near.start[family] = count;
    if (family < families.begin || family >= families.end) continue;
    const FamilyShape shape = ShapeOf(family, n);
    for (int k = 0; k < shape.count; k += 4) {
      // Four segments at a time: near where the codes of their ends share no side.
      const IntQuad p = LoadCodes(codes.at(k + shape.first));
      IntQuad q = LoadCodes(codes.at(k + 1));
      if (family != OUTLINE) {
        q = LoadCodes(codes.at(shape.last - k - 3));
        q = __builtin_shufflevector(q, q, 3, 2, 1, 0);
      }
      const IntQuad lanes = ((p & q) == 0) & IntQuad{1, 2, 4, 8};
      unsigned bits = static_cast<unsigned>(lanes[0] | lanes[1] | lanes[2] | lanes[3]);
      if (shape.count - k < 4) bits &= (1u << (shape.count - k)) - 1;
      for (; bits != 0; bits &= bits - 1) {
        const int segment = k + std::countr_zero(bits);
        const int a = segment + shape.first;
        const int b = family == OUTLINE ? segment + 1 : shape.last - segment;
        const float x1 = ring.X[a], y1 = ring.Y[a], x2 = ring.X[b], y2 = ring.Y[b];
        // Named by its index within the family as the test numbers it: j = a + 1 for an outline
        // edge, the smaller end a + 1 for a chord.
        near.segment[count++] = {static_cast<std::uint16_t>(family << 8 | (a + 1u)),
                                 static_cast<std::uint8_t>(a),
                                 static_cast<std::uint8_t>(b),
                                 std::min(x1, x2),
                                 std::min(y1, y2),
                                 std::max(x1, x2),
                                 std::max(y1, y2)};
      }
    }
  }
  near.start[CHORD_DA + 1] = count;
}

// The box around segments FIRST to END of NEAR, within AREA.
Area AreaOf(const NearSegments& near, int first, int end, const Area& area) {
  Area around = {near.segment[first].min_x, near.segment[first].min_y, near.segment[first].max_x,
                 near.segment[first].max_y};
  for (int k = first + 1; k < end; ++k) {
    around.min_x = std::min(around.min_x, near.segment[k].min_x);
    around.min_y = std::min(around.min_y, near.segment[k].min_y);
    around.max_x = std::max(around.max_x, near.segment[k].max_x);
    around.max_y = std::max(around.max_y, near.segment[k].max_y);
  }
  return {std::max(around.min_x, area.min_x), std::max(around.min_y, area.min_y),
          std::min(around.max_x, area.max_x), std::min(around.max_y, area.max_y)};
}

bool Apart(const NearSegment& a, const NearSegment& b) {
  return a.max_x < b.min_x || a.min_x > b.max_x || a.max_y < b.min_y || a.min_y > b.max_y;
}

// The first pair of near segments of families ONE (of A) and OTHER (of B) that crosses any way
// round, as a hint (A's segment, B's); 0 when none does.
std::uint32_t FirstCrossing(const GELVA2D_RINGPOINTS& a, const NearSegments& near_a,
                            FamilyRange one, const GELVA2D_RINGPOINTS& b,
                            const NearSegments& near_b, FamilyRange other) {
  const int a_end = near_a.start[one.end], b_begin = near_b.start[other.begin];
  const int b_end = near_b.start[other.end];
  for (int i = near_a.start[one.begin]; i < a_end; ++i) {
    const NearSegment& s = near_a.segment[i];
    for (int k = b_begin; k < b_end; ++k) {
      const NearSegment& t = near_b.segment[k];
      if (Apart(s, t)) continue;
      if (segment_intersection::BoxedSegmentsCrossAnyWayRound(
              a.X[s.p], a.Y[s.p], a.X[s.q], a.Y[s.q], b.X[t.p], b.Y[t.p], b.X[t.q], b.Y[t.q]))
        return HintOf(s.id, t.id);
    }
  }
  return 0;
}

// The hint of a test, when it still answers it: HINT names a segment of OWN's families in ring
// OWN and one of ring OTHER that still cross.
bool HintHolds(const GELVA2D_RINGPOINTS& own, FamilyRange families, const GELVA2D_RINGPOINTS& other,
               std::uint32_t hint) {
  if (hint == 0) return false;
  const unsigned own_id = (hint - 1) >> SEGMENT_BITS;
  const unsigned other_id = (hint - 1) & ((1u << SEGMENT_BITS) - 1);
  return InFamilies(own_id, families) && NamedSegmentsCross(own, own_id, other, other_id);
}

// The same pair of segments seen from the other body's test.
std::uint32_t TurnedHint(std::uint32_t hint) {
  const unsigned own_id = (hint - 1) >> SEGMENT_BITS;
  const unsigned other_id = (hint - 1) & ((1u << SEGMENT_BITS) - 1);
  return HintOf(other_id, own_id);
}

}  // namespace

bool GELVA2D_ISPLAINRING(const GELVA2D_BODY& BODY) {
  const std::int32_t n = BODY.NUMPOINTS;
  if (n < 3 || n > GELVA2D_MAXPOINTS) return false;
  const GELVA2D_SPRING* spring = BODY.SPRINGS.data();  // spring k at [k - 1]
  for (int k = 1; k <= n - 2; ++k)
    if (spring[k - 1].I != k || spring[k - 1].J != k + 1) return false;
  return true;
}

bool GELVA2D_TAKERINGPOINTS(const GELVA2D_BODY& BODY, float* X, float* Y,
                            GELVA2D_RINGPOINTS& RING) {
  const int points = BODY.NUMPOINTS - 1;
  const GELVA2D_POINT* point = BODY.POINTS.data();  // point i at [i - 1]
  constexpr float INF = std::numeric_limits<float>::infinity();
  float min_x = INF, min_y = INF, max_x = -INF, max_y = -INF;
  bool finite = true;
  for (int i = 0; i < points; ++i) {
    const float x = point[i].POS.X, y = point[i].POS.Y;
    X[i] = x;
    Y[i] = y;
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x);
    max_y = std::max(max_y, y);
    finite &= std::isfinite(x) & std::isfinite(y);
  }
  if (!finite) return false;
  RING = {X, Y, BODY.NUMPOINTS, min_x, min_y, max_x, max_y};
  return true;
}

GELVA2D_RINGTESTS GELVA2D_TESTRINGS(const GELVA2D_RINGPOINTS& FIRST,
                                    const GELVA2D_RINGPOINTS& SECOND, std::int32_t MODE,
                                    bool TEST_FIRST, bool TEST_SECOND, GELVA2D_RINGHINTS& HINTS) {
  GELVA2D_RINGTESTS result{false, false};
  const FamilyRange own = OwnFamilies(MODE);
  if (own.begin == own.end || (!TEST_FIRST && !TEST_SECOND)) return result;
  const Area overlap = {std::max(FIRST.MIN_X, SECOND.MIN_X), std::max(FIRST.MIN_Y, SECOND.MIN_Y),
                        std::min(FIRST.MAX_X, SECOND.MAX_X), std::min(FIRST.MAX_Y, SECOND.MAX_Y)};
  // Rings whose boxes are apart (touching boxes overlap) share no point.
  if (overlap.min_x > overlap.max_x || overlap.min_y > overlap.max_y) return result;

  // A crossing of a segment of the first body's own families with one of the second body's
  // answers the second body's test too when that segment is of its own families.
  bool first_open = TEST_FIRST, second_open = TEST_SECOND;
  if (first_open && HintHolds(FIRST, own, SECOND, HINTS.FIRST)) {
    result.FIRST_HITS = true, first_open = false;
    const unsigned other_id = (HINTS.FIRST - 1) & ((1u << SEGMENT_BITS) - 1);
    if (second_open && InFamilies(other_id, own)) {
      result.SECOND_HITS = true, second_open = false;
      HINTS.SECOND = TurnedHint(HINTS.FIRST);
    }
  }
  if (second_open && HintHolds(SECOND, own, FIRST, HINTS.SECOND)) {
    result.SECOND_HITS = true, second_open = false;
    const unsigned other_id = (HINTS.SECOND - 1) & ((1u << SEGMENT_BITS) - 1);
    if (first_open && InFamilies(other_id, own)) {
      result.FIRST_HITS = true, first_open = false;
      HINTS.FIRST = TurnedHint(HINTS.SECOND);
    }
  }
  if (!first_open && !second_open) return result;

  // Each body's own segments near the overlap; a body without any misses.
  SideCodes codes;
  NearSegments near1, near2;
  TakeSideCodes(FIRST, overlap, codes);
  FindNearSegments(FIRST, codes, own, near1);
  TakeSideCodes(SECOND, overlap, codes);
  FindNearSegments(SECOND, codes, own, near2);
  const int own1 = near1.start[own.end] - near1.start[own.begin];
  const int own2 = near2.start[own.end] - near2.start[own.begin];
  first_open &= own1 != 0;
  second_open &= own2 != 0;
  if (!first_open && !second_open) return result;

  // Own segments against own segments: a crossing answers both tests.
  if (const std::uint32_t crossing = FirstCrossing(FIRST, near1, own, SECOND, near2, own)) {
    if (first_open) result.FIRST_HITS = true, HINTS.FIRST = crossing;
    if (second_open) result.SECOND_HITS = true, HINTS.SECOND = TurnedHint(crossing);
    return result;
  }
  // Then each body's own segments against the other's remaining families, found near the area
  // of its own near segments: the families outside OWN are those before it and those after it.
  const FamilyRange before = {OUTLINE, own.begin}, after = {own.end, CHORD_DA + 1};
  if (before.begin == before.end && after.begin == after.end) return result;
  NearSegments rest;
  if (first_open) {
    TakeSideCodes(SECOND, AreaOf(near1, near1.start[own.begin], near1.start[own.end], overlap),
                  codes);
    for (const FamilyRange families : {before, after}) {
      if (families.begin == families.end) continue;
      FindNearSegments(SECOND, codes, families, rest);
      if (const std::uint32_t crossing = FirstCrossing(FIRST, near1, own, SECOND, rest, families)) {
        result.FIRST_HITS = true, HINTS.FIRST = crossing;
        break;
      }
    }
  }
  if (second_open) {
    TakeSideCodes(FIRST, AreaOf(near2, near2.start[own.begin], near2.start[own.end], overlap),
                  codes);
    for (const FamilyRange families : {before, after}) {
      if (families.begin == families.end) continue;
      FindNearSegments(FIRST, codes, families, rest);
      if (const std::uint32_t crossing = FirstCrossing(SECOND, near2, own, FIRST, rest, families)) {
        result.SECOND_HITS = true, HINTS.SECOND = crossing;
        break;
      }
    }
  }
  return result;
}
