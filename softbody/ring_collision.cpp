#include "softbody/ring_collision.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "geometry/segment_intersection.h"
#include "softbody/float_quad_internal.h"

namespace {

typedef std::int32_t IntQuad __attribute__((vector_size(16)));

// The segments of a ring of NUMPOINTS n, numbered family by family: the outline edges, segment k
// joining (0-based) points k and k + 1; the B-C chords, c-th joining points c + 1 and n - 2 - c
// (from point a = c + 2 to n + 1 - a, 1-based); the D-A chords, c-th joining c and n - 3 - c (from
// a = c + 1 to n - 1 - a). A chord from a point to itself (the middle of an odd ring) has no
// length, so D is 0 against any segment and it never crosses: the families leave it out.
struct Segments {
  int outline, bc, da;
  int Total() const { return outline + bc + da; }
};

Segments SegmentsOf(int n) {
  return {n - 2, n / 2 - 1, (n - 2) / 2};
}

void EndsOf(const Segments& s, int n, int k, int& p, int& q) {
  if (k < s.outline) {
    p = k, q = k + 1;
  } else if (k < s.outline + s.bc) {
    const int c = k - s.outline;
    p = c + 1, q = n - 2 - c;
  } else {
    const int c = k - s.outline - s.bc;
    p = c, q = n - 3 - c;
  }
}

// The segments a body's own test takes from it, and the rest, as ranges of the numbering.
struct Range {
  int begin, end;
  bool Empty() const { return begin >= end; }
};

Range OwnSegments(std::int32_t mode, const Segments& s) {
  switch (mode) {
    case GELVA2D_QUAD:
      return {0, s.Total()};
    case GELVA2D_VERTICAL_LINS:
      return {s.outline, s.Total()};
    case GELVA2D_HORIZONTAL_LINS:
      return {0, s.outline};
    default:
      return {0, 0};
  }
}

// The segments outside OWN: those before it and those after it.
Range Before(const Range& own) {
  return {0, own.begin};
}
Range After(const Range& own, const Segments& s) {
  return {own.end, s.Total()};
}

// A hint names a pair of segments by their numbers: the test's own body's, then the other's.
constexpr unsigned SEGMENT_BITS = 8;

std::uint32_t HintOf(int own, int other) {
  return (static_cast<std::uint32_t>(own) << SEGMENT_BITS | static_cast<std::uint32_t>(other)) + 1;
}
int OwnOf(std::uint32_t hint) {
  return static_cast<int>((hint - 1) >> SEGMENT_BITS);
}
int OtherOf(std::uint32_t hint) {
  return static_cast<int>((hint - 1) & ((1u << SEGMENT_BITS) - 1));
}
std::uint32_t TurnedHint(std::uint32_t hint) {
  return HintOf(OtherOf(hint), OwnOf(hint));
}

// Whether segment K of ring A and segment L of ring B cross any way round.
bool SegmentsCross(const GELVA2D_RINGPOINTS& a, int k, const GELVA2D_RINGPOINTS& b, int l) {
  int p1, q1, p2, q2;
  EndsOf(SegmentsOf(a.NUMPOINTS), a.NUMPOINTS, k, p1, q1);
  EndsOf(SegmentsOf(b.NUMPOINTS), b.NUMPOINTS, l, p2, q2);
  return segment_intersection::CrossesAnyWayRound(a.X[p1], a.Y[p1], a.X[q1], a.Y[q1], b.X[p2],
                                                  b.Y[p2], b.X[q2], b.Y[q2]);
}

struct Box {
  float min_x, min_y, max_x, max_y;
};

// Touching boxes overlap, as in INTERSECTLINES2D.
bool Apart(const Box& a, const Box& b) {
  return a.max_x < b.min_x || a.min_x > b.max_x || a.max_y < b.min_y || a.min_y > b.max_y;
}

// The hint of a test, when it still answers it: segment OwnOf(HINT) of ring OWN, one of the
// test's own segments there, and segment OtherOf(HINT) of ring OTHER still cross.
bool HintHolds(const GELVA2D_RINGPOINTS& own, const Range& own_segments,
               const GELVA2D_RINGPOINTS& other, std::uint32_t hint) {
  if (hint == 0) return false;
  const int k = OwnOf(hint), l = OtherOf(hint);
  if (k < own_segments.begin || k >= own_segments.end || l >= SegmentsOf(other.NUMPOINTS).Total())
    return false;
  return SegmentsCross(own, k, other, l);
}

// Most segments of a ring: 128 outline edges and two families of 64 chords.
constexpr int MAX_SEGMENTS = 2 * GELVA2D_MAXPOINTS;

// A segment near an area: its number, its ends (0-based) and its box, taken while its row is
// at hand.
struct Near {
  int segment, p, q;
  Box box;
};

// The segments of RANGE in RING whose boxes meet AREA; returns how many.
int NearSegments(const GELVA2D_RINGPOINTS& ring, Range range, Box area, Near* near) {
  const int n = ring.NUMPOINTS;
  const float* X = ring.X;
  const float* Y = ring.Y;
  const FloatQuad left = {area.min_x, area.min_x, area.min_x, area.min_x};
  const FloatQuad right = {area.max_x, area.max_x, area.max_x, area.max_x};
  const FloatQuad bottom = {area.min_y, area.min_y, area.min_y, area.min_y};
  const FloatQuad top = {area.max_y, area.max_y, area.max_y, area.max_y};
  auto backwards = [](FloatQuad quad) { return __builtin_shufflevector(quad, quad, 3, 2, 1, 0); };
  const Segments segments = SegmentsOf(n);
  const int family_start[4] = {0, segments.outline, segments.outline + segments.bc,
                               segments.Total()};
  int count = 0;
  for (int family = 0; family < 3; ++family) {
    const int start = family_start[family];
    const int first = std::max(range.begin, start) - start;
    const int end = std::min(range.end, family_start[family + 1]) - start;
    for (int c = first; c < end; c += 4) {
      // The boxes of the family's segments c to c + 3 from their ends, as the segments are
      // numbered (see Segments); the chords' second ends run backwards through the points.
      FloatQuad x1, y1, x2, y2;
      if (family == 0) {
        x1 = LoadFloatQuad(X + c), y1 = LoadFloatQuad(Y + c);
        x2 = LoadFloatQuad(X + c + 1), y2 = LoadFloatQuad(Y + c + 1);
      } else if (family == 1) {
        x1 = LoadFloatQuad(X + c + 1), y1 = LoadFloatQuad(Y + c + 1);
        x2 = backwards(LoadFloatQuad(X + n - 5 - c)), y2 = backwards(LoadFloatQuad(Y + n - 5 - c));
      } else {
        x1 = LoadFloatQuad(X + c), y1 = LoadFloatQuad(Y + c);
        x2 = backwards(LoadFloatQuad(X + n - 6 - c)), y2 = backwards(LoadFloatQuad(Y + n - 6 - c));
      }
      const FloatQuad min_x = x2 < x1 ? x2 : x1, max_x = x2 > x1 ? x2 : x1;
      const FloatQuad min_y = y2 < y1 ? y2 : y1, max_y = y2 > y1 ? y2 : y1;
      // A comparison gives -1 where it holds; the lanes' bits are gathered by folding the four
      // together.
      const IntQuad apart = (max_x < left) | (min_x > right) | (max_y < bottom) | (min_y > top);
      IntQuad bits = ~apart & IntQuad{1, 2, 4, 8};
      bits |= __builtin_shufflevector(bits, bits, 2, 3, 0, 1);
      bits |= __builtin_shufflevector(bits, bits, 1, 0, 3, 2);
      unsigned lanes = static_cast<unsigned>(bits[0]);
      if (end - c < 4) lanes &= (1u << (end - c)) - 1;  // only the lanes within the range
      for (; lanes != 0; lanes &= lanes - 1) {
        const int lane = std::countr_zero(lanes);
        Near& entry = near[count++];
        entry.segment = start + c + lane;
        EndsOf(segments, n, entry.segment, entry.p, entry.q);
        entry.box = {min_x[lane], min_y[lane], max_x[lane], max_y[lane]};
      }
    }
  }
  return count;
}

// The box around the listed segments, within AREA.
Box AreaOf(const Near* near, int count, const Box& area) {
  Box around = near[0].box;
  for (int i = 1; i < count; ++i) {
    around.min_x = std::min(around.min_x, near[i].box.min_x);
    around.min_y = std::min(around.min_y, near[i].box.min_y);
    around.max_x = std::max(around.max_x, near[i].box.max_x);
    around.max_y = std::max(around.max_y, near[i].box.max_y);
  }
  return {std::max(around.min_x, area.min_x), std::max(around.min_y, area.min_y),
          std::min(around.max_x, area.max_x), std::min(around.max_y, area.max_y)};
}

// The first pair of listed segments, one of ring A's and one of ring B's, that crosses any way
// round, as a hint (A's segment, B's); 0 when none does.
std::uint32_t FirstCrossing(const GELVA2D_RINGPOINTS& a, const Near* near_a, int count_a,
                            const GELVA2D_RINGPOINTS& b, const Near* near_b, int count_b) {
  for (int i = 0; i < count_a; ++i) {
    const Box box = near_a[i].box;
    for (int j = 0; j < count_b; ++j) {
      const Near& s = near_a[i];
      const Near& t = near_b[j];
      if (Apart(box, t.box)) continue;
      if (segment_intersection::BoxedSegmentsCrossAnyWayRound(
              a.X[s.p], a.Y[s.p], a.X[s.q], a.Y[s.q], b.X[t.p], b.Y[t.p], b.X[t.q], b.Y[t.q]))
        return HintOf(s.segment, t.segment);
    }
  }
  return 0;
}

// A line from ring A's box centre towards ring B's, along which a gap between the places of some
// segments' ends rules out any crossing between them, as the test computes crossings. The places
// are worked out in float, four points at a time, along a direction u with |ux| + |uy| = 1 (to
// within a rounding).
//
// Why a gap of S (2^-14 + 2^-17 S^2) is enough, for S the width plus the height of the box around
// both rings (which bounds every segment's length and every distance the test forms), from 2^-40
// to 362: the test forms D and the numerators of NA and NB in double from float ends, each within
// 2^-49 S^2 of its exact value, and rounds D to float (2^-24 of it); it needs |D| >= 1e-7 and
// both quotients within [0, 1] as rounded to float. So when it finds a crossing the exact
// quotients lie within mu = 2^-21 + 2^-24 S^2 of [0, 1], and the exact crossing of the two lines
// lies within mu times each segment's length of both segments: its place along u is at most
// mu |u| S beyond the ends of one segment and at most mu |u| S short of the other's, so the exact
// gap between the ends' places is at most 2 mu |u| S, under (2^-20 + 2^-23 S^2)(1 + 2^-22) S. A
// place, (x - ox) ux + (y - oy) uy in float with |x - ox| + |y - oy| <= S, is within
// 3.1 2^-24 S + 2^-148 of its exact value (the last term for products below float's normal
// range), so a gap between worked-out places exceeds the exact one by less than
// 2^-21 S + 2^-147. Together less than S (2^-19 + 2^-23 S^2) + 2^-147: the gap asked for is more
// than 16 times that. Beyond 362 it could never be met, as no two places differ by more than S.
struct Line {
  bool usable;   // false for rings too small or too large, or boxes with one centre
  float ox, oy;  // A's box centre, where places are 0
  float ux, uy;  // towards B's box centre
  double gap;    // the least gap between places that rules a crossing out
};

Line LineBetween(const GELVA2D_RINGPOINTS& a, const GELVA2D_RINGPOINTS& b) {
  const double ax = 0.5 * (static_cast<double>(a.MIN_X) + a.MAX_X);
  const double ay = 0.5 * (static_cast<double>(a.MIN_Y) + a.MAX_Y);
  const double wx = 0.5 * (static_cast<double>(b.MIN_X) + b.MAX_X) - ax;
  const double wy = 0.5 * (static_cast<double>(b.MIN_Y) + b.MAX_Y) - ay;
  const double length = std::fabs(wx) + std::fabs(wy);
  const double s = (static_cast<double>(std::max(a.MAX_X, b.MAX_X)) - std::min(a.MIN_X, b.MIN_X)) +
                   (static_cast<double>(std::max(a.MAX_Y, b.MAX_Y)) - std::min(a.MIN_Y, b.MIN_Y));
  Line line;
  // Rings of fewer than four points are left to the search, as places are read four at a time.
  line.usable = a.NUMPOINTS >= 5 && b.NUMPOINTS >= 5 && s >= 0x1p-40 && s < 362 && length > 0;
  // A centre rounded to float stays within its box.
  line.ox = static_cast<float>(ax);
  line.oy = static_cast<float>(ay);
  line.ux = line.usable ? static_cast<float>(wx / length) : 0.0f;
  line.uy = line.usable ? static_cast<float>(wy / length) : 0.0f;
  line.gap = s * (0x1p-14 + 0x1p-17 * s * s);
  return line;
}

// The places of RING's points along LINE, four at a time: the least and the greatest (in the
// lanes of LEAST and MOST), and each point's into PLACES (point i at PLACES[i - 1]) when STORE.
template <bool STORE>
[[gnu::always_inline]] inline void PlacesAlong(const GELVA2D_RINGPOINTS& ring, const Line& line,
                                               FloatQuad& least, FloatQuad& most,
                                               float* places = nullptr) {
  const int points = ring.NUMPOINTS - 1;
  const FloatQuad x0 = {line.ox, line.ox, line.ox, line.ox};
  const FloatQuad y0 = {line.oy, line.oy, line.oy, line.oy};
  const FloatQuad ux = {line.ux, line.ux, line.ux, line.ux};
  const FloatQuad uy = {line.uy, line.uy, line.uy, line.uy};
  least = FloatQuad{INFINITY, INFINITY, INFINITY, INFINITY};
  most = -least;
  for (int i = 0; i < points; i += 4) {
    // The last four start where they still lie within the points, going over some again.
    const int at = std::min(i, points - 4);
    const FloatQuad place =
        (LoadFloatQuad(ring.X + at) - x0) * ux + (LoadFloatQuad(ring.Y + at) - y0) * uy;
    least = place < least ? place : least;
    most = place > most ? place : most;
    if constexpr (STORE) StoreFloatQuad(places + at, place);
  }
}

float Least(FloatQuad q) {
  return std::min(std::min(q[0], q[1]), std::min(q[2], q[3]));
}
float Most(FloatQuad q) {
  return std::max(std::max(q[0], q[1]), std::max(q[2], q[3]));
}

// Whether the line keeps rings A and B apart with room to spare: every point of A short of every
// point of B by the gap. Chords and outline edges are made of ring points, so then no segment of
// one crosses a segment of the other.
bool KeptApart(const GELVA2D_RINGPOINTS& a, const GELVA2D_RINGPOINTS& b, const Line& line) {
  FloatQuad least_a, most_a, least_b, most_b;
  PlacesAlong<false>(a, line, least_a, most_a);
  PlacesAlong<false>(b, line, least_b, most_b);
  // The difference of two floats, exact in double.
  return static_cast<double>(Least(least_b)) - Most(most_a) > line.gap;
}

// Keeps of the NEAR segments (COUNT of them) those that might reach, along the line, the segments
// whose ends' places run from LEAST to MOST; PLACES are the places of NEAR's ring. Returns how many
// are kept.
int KeepReaching(Near* near, int count, const float* places, float least, float most, double gap) {
  int kept = 0;
  for (int k = 0; k < count; ++k) {
    const float p = places[near[k].p], q = places[near[k].q];
    if (static_cast<double>(std::min(p, q)) - most > gap ||
        static_cast<double>(least) - std::max(p, q) > gap)
      continue;
    near[kept++] = near[k];
  }
  return kept;
}

// The least and the greatest place of the NEAR segments' ends.
void PlaceRange(const Near* near, int count, const float* places, float& least, float& most) {
  least = INFINITY, most = -INFINITY;
  for (int k = 0; k < count; ++k) {
    const float p = places[near[k].p], q = places[near[k].q];
    least = std::min(least, std::min(p, q));
    most = std::max(most, std::max(p, q));
  }
}

}  // namespace

bool GELVA2D_ISPLAINRING(const GELVA2D_BODY& BODY) {
  const std::int32_t n = BODY.NUMPOINTS;
  if (n < 3 || n > GELVA2D_MAXPOINTS) return false;
  const GELVA2D_SPRING* spring = BODY.SPRINGS.data();  // spring k at [k - 1]
  std::int32_t other = 0;                              // bits where some spring differs
  for (std::int32_t k = 1; k <= n - 2; ++k)
    other |= (spring[k - 1].I ^ k) | (spring[k - 1].J ^ (k + 1));
  return other == 0;
}

namespace {
// The room of a ring of N: a row of X and a row of Y, each with PAD floats before and after the
// points so that four can be read from anywhere near them.
constexpr int PAD = 4;

int PointRow(int n) {
  return (n - 1) + 2 * PAD;
}
}  // namespace

std::int32_t GELVA2D_RINGROOM(std::int32_t NUMPOINTS) {
  const int n = std::clamp(NUMPOINTS, 3, GELVA2D_MAXPOINTS);
  return 2 * PointRow(n);
}

bool GELVA2D_TAKERINGPOINTS(const GELVA2D_BODY& BODY, float* ROOM, GELVA2D_RINGPOINTS& RING) {
  const int n = BODY.NUMPOINTS, points = n - 1, point_row = PointRow(n);
  float* X = ROOM + PAD;
  float* Y = ROOM + point_row + PAD;
  const GELVA2D_POINT* point = BODY.POINTS.data();  // point i at [i - 1]
  for (int i = 0; i < points; ++i) {
    X[i] = point[i].POS.X;
    Y[i] = point[i].POS.Y;
  }
  // What lies around the points is read, four at a time, but never used.
  std::fill(ROOM, X, 0.0f);
  std::fill(X + points, Y, 0.0f);
  std::fill(Y + points, Y + points + PAD, 0.0f);

  // The box, and whether every coordinate is finite (x - x is 0 just then), four at a time.
  constexpr float INF = std::numeric_limits<float>::infinity();
  FloatQuad min_x = {INF, INF, INF, INF}, min_y = min_x, max_x = -min_x, max_y = -min_x;
  FloatQuad odd = {0.0f, 0.0f, 0.0f, 0.0f};
  int i = 0;
  for (; i + 4 <= points; i += 4) {
    const FloatQuad xs = LoadFloatQuad(X + i), ys = LoadFloatQuad(Y + i);
    min_x = xs < min_x ? xs : min_x;
    min_y = ys < min_y ? ys : min_y;
    max_x = xs > max_x ? xs : max_x;
    max_y = ys > max_y ? ys : max_y;
    odd += (xs - xs) + (ys - ys);
  }
  Box box = {std::min(std::min(min_x[0], min_x[1]), std::min(min_x[2], min_x[3])),
             std::min(std::min(min_y[0], min_y[1]), std::min(min_y[2], min_y[3])),
             std::max(std::max(max_x[0], max_x[1]), std::max(max_x[2], max_x[3])),
             std::max(std::max(max_y[0], max_y[1]), std::max(max_y[2], max_y[3]))};
  float odd_sum = odd[0] + odd[1] + odd[2] + odd[3];
  for (; i < points; ++i) {
    box = {std::min(box.min_x, X[i]), std::min(box.min_y, Y[i]), std::max(box.max_x, X[i]),
           std::max(box.max_y, Y[i])};
    odd_sum += (X[i] - X[i]) + (Y[i] - Y[i]);
  }
  if (odd_sum != 0.0f) return false;

  RING = {X, Y, n, box.min_x, box.min_y, box.max_x, box.max_y};
  return true;
}

GELVA2D_RINGTESTS GELVA2D_TESTRINGS(const GELVA2D_RINGPOINTS& FIRST,
                                    const GELVA2D_RINGPOINTS& SECOND, std::int32_t MODE,
                                    bool TEST_FIRST, bool TEST_SECOND, GELVA2D_RINGHINTS& HINTS) {
  GELVA2D_RINGTESTS result{false, false};
  const Segments segments1 = SegmentsOf(FIRST.NUMPOINTS), segments2 = SegmentsOf(SECOND.NUMPOINTS);
  const Range own1 = OwnSegments(MODE, segments1), own2 = OwnSegments(MODE, segments2);
  if (own1.Empty() || own2.Empty() || (!TEST_FIRST && !TEST_SECOND)) return result;
  const Box overlap = {std::max(FIRST.MIN_X, SECOND.MIN_X), std::max(FIRST.MIN_Y, SECOND.MIN_Y),
                       std::min(FIRST.MAX_X, SECOND.MAX_X), std::min(FIRST.MAX_Y, SECOND.MAX_Y)};
  // Rings whose boxes are apart (touching boxes overlap) share no point.
  if (overlap.min_x > overlap.max_x || overlap.min_y > overlap.max_y) return result;

  // A crossing of one of the first body's own segments with one of the second body's answers the
  // second body's test too when that segment is one of its own.
  bool first_open = TEST_FIRST, second_open = TEST_SECOND;
  if (first_open && HintHolds(FIRST, own1, SECOND, HINTS.FIRST)) {
    result.FIRST_HITS = true, first_open = false;
    const int other = OtherOf(HINTS.FIRST);
    if (second_open && other >= own2.begin && other < own2.end) {
      result.SECOND_HITS = true, second_open = false;
      HINTS.SECOND = TurnedHint(HINTS.FIRST);
    }
  }
  if (second_open && HintHolds(SECOND, own2, FIRST, HINTS.SECOND)) {
    result.SECOND_HITS = true, second_open = false;
    const int other = OtherOf(HINTS.SECOND);
    if (first_open && other >= own1.begin && other < own1.end) {
      result.FIRST_HITS = true, first_open = false;
      HINTS.FIRST = TurnedHint(HINTS.SECOND);
    }
  }
  if (!first_open && !second_open) return result;
  const Line line = LineBetween(FIRST, SECOND);
  if (line.usable && KeptApart(FIRST, SECOND, line)) return result;

  // Each body's own segments near the overlap; a body without any misses.
  Near near1[MAX_SEGMENTS], near2[MAX_SEGMENTS], rest[MAX_SEGMENTS];
  const int count1 = NearSegments(FIRST, own1, overlap, near1);
  const int count2 = NearSegments(SECOND, own2, overlap, near2);
  first_open &= count1 != 0;
  second_open &= count2 != 0;
  if (!first_open && !second_open) return result;

  // Own segments against own segments: a crossing answers both tests.
  if (const std::uint32_t crossing = FirstCrossing(FIRST, near1, count1, SECOND, near2, count2)) {
    if (first_open) result.FIRST_HITS = true, HINTS.FIRST = crossing;
    if (second_open) result.SECOND_HITS = true, HINTS.SECOND = TurnedHint(crossing);
    return result;
  }
  // Then each body's own segments against the other's remaining ones, those near the area of its
  // own near segments and, along the line, within reach of them.
  float places1[GELVA2D_MAXPOINTS], places2[GELVA2D_MAXPOINTS];
  if (line.usable) {
    FloatQuad least, most;
    PlacesAlong<true>(FIRST, line, least, most, places1);
    PlacesAlong<true>(SECOND, line, least, most, places2);
  }
  if (first_open) {
    const Box area = AreaOf(near1, count1, overlap);
    float least = 0, most = 0;
    if (line.usable) PlaceRange(near1, count1, places1, least, most);
    for (const Range range : {Before(own2), After(own2, segments2)}) {
      if (range.Empty()) continue;
      int count = NearSegments(SECOND, range, area, rest);
      if (line.usable) count = KeepReaching(rest, count, places2, least, most, line.gap);
      if (const std::uint32_t crossing = FirstCrossing(FIRST, near1, count1, SECOND, rest, count)) {
        result.FIRST_HITS = true, HINTS.FIRST = crossing;
        break;
      }
    }
  }
  if (second_open) {
    const Box area = AreaOf(near2, count2, overlap);
    float least = 0, most = 0;
    if (line.usable) PlaceRange(near2, count2, places2, least, most);
    for (const Range range : {Before(own1), After(own1, segments1)}) {
      if (range.Empty()) continue;
      int count = NearSegments(FIRST, range, area, rest);
      if (line.usable) count = KeepReaching(rest, count, places1, least, most, line.gap);
      if (const std::uint32_t crossing = FirstCrossing(SECOND, near2, count2, FIRST, rest, count)) {
        result.SECOND_HITS = true, HINTS.SECOND = crossing;
        break;
      }
    }
  }
  return result;
}
