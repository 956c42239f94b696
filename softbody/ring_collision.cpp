#include "softbody/ring_collision.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "geometry/segment_intersection.h"
#include "softbody/float_quad_internal.h"

namespace {

typedef std::int32_t IntQuad __attribute__((vector_size(16)));
typedef double DoublePair __attribute__((vector_size(16)));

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

// Whether a line keeps rings A and B apart with room to spare, so that no segment of one crosses
// a segment of the other as the test computes crossings: every point of A lies, along the line
// from A's box centre to B's, short of every point of B by a gap the test's roundings cannot
// bridge.
//
// Why a gap of (|wx| + |wy|) S (2^-14 + 2^-17 S^2) is enough, for direction w and S the width plus
// the height of the box around both rings (which bounds every segment's length and every
// distance the test forms): the test forms D and the numerators of NA and NB in double from float
// ends, each within 2^-49 S^2 of its exact value, and rounds D to float (2^-24 of it); it needs
// |D| >= 1e-7 and both quotients within [0, 1] as rounded to float. So when it finds a crossing the
// exact quotients lie within mu = 2^-21 + 2^-24 S^2 of [0, 1] (while S is below 362, as it must
// be for the gap to be met at all), and the exact crossing of the two lines lies within mu times
// each segment's length of both segments: its place along w is at most mu |w| S beyond A's
// points and at most mu |w| S short of B's, so the gap along w is at most 2 mu |w| S. Any gap
// larger than that rules a crossing out; the one asked for is 64 times larger, which also covers
// the roundings of the places along w (2^-48 |w| S at most).
bool KeptApart(const GELVA2D_RINGPOINTS& a, const GELVA2D_RINGPOINTS& b) {
  // Rings of fewer than four points are left to the search.
  if (a.NUMPOINTS < 5 || b.NUMPOINTS < 5) return false;
  const double ox = 0.5 * (static_cast<double>(a.MIN_X) + a.MAX_X);
  const double oy = 0.5 * (static_cast<double>(a.MIN_Y) + a.MAX_Y);
  const double wx = 0.5 * (static_cast<double>(b.MIN_X) + b.MAX_X) - ox;
  const double wy = 0.5 * (static_cast<double>(b.MIN_Y) + b.MAX_Y) - oy;
  const double s = (static_cast<double>(std::max(a.MAX_X, b.MAX_X)) - std::min(a.MIN_X, b.MIN_X)) +
                   (static_cast<double>(std::max(a.MAX_Y, b.MAX_Y)) - std::min(a.MIN_Y, b.MIN_Y));
  const double gap_needed = (std::fabs(wx) + std::fabs(wy)) * s * (0x1p-14 + 0x1p-17 * s * s);
  // The places along w, relative to A's centre, four points at a time, two by two: pairs of
  // doubles are what SSE2 and WebAssembly's SIMD work on.
  auto places = [&](const GELVA2D_RINGPOINTS& ring, DoublePair& least, DoublePair& most) {
    const int points = ring.NUMPOINTS - 1;
    const DoublePair x0 = {ox, ox}, y0 = {oy, oy}, along_x = {wx, wx}, along_y = {wy, wy};
    least = DoublePair{INFINITY, INFINITY};
    most = -least;
    for (int i = 0; i < points; i += 4) {
      // The last four start where they still lie within the points, going over some again.
      const int at = std::min(i, points - 4);
      const FloatQuad x = LoadFloatQuad(ring.X + at), y = LoadFloatQuad(ring.Y + at);
      for (const DoublePair place :
           {(__builtin_convertvector(__builtin_shufflevector(x, x, 0, 1), DoublePair) - x0) *
                    along_x +
                (__builtin_convertvector(__builtin_shufflevector(y, y, 0, 1), DoublePair) - y0) *
                    along_y,
            (__builtin_convertvector(__builtin_shufflevector(x, x, 2, 3), DoublePair) - x0) *
                    along_x +
                (__builtin_convertvector(__builtin_shufflevector(y, y, 2, 3), DoublePair) - y0) *
                    along_y}) {
        least = place < least ? place : least;
        most = place > most ? place : most;
      }
    }
  };
  DoublePair least_a, most_a, least_b, most_b;
  places(a, least_a, most_a);
  places(b, least_b, most_b);
  const double most = std::max(most_a[0], most_a[1]);
  const double least = std::min(least_b[0], least_b[1]);
  return least - most > gap_needed;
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
  if (KeptApart(FIRST, SECOND)) return result;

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
  // own near segments.
  if (first_open) {
    const Box area = AreaOf(near1, count1, overlap);
    for (const Range range : {Before(own2), After(own2, segments2)}) {
      if (range.Empty()) continue;
      const int count = NearSegments(SECOND, range, area, rest);
      if (const std::uint32_t crossing = FirstCrossing(FIRST, near1, count1, SECOND, rest, count)) {
        result.FIRST_HITS = true, HINTS.FIRST = crossing;
        break;
      }
    }
  }
  if (second_open) {
    const Box area = AreaOf(near2, count2, overlap);
    for (const Range range : {Before(own1), After(own1, segments1)}) {
      if (range.Empty()) continue;
      const int count = NearSegments(FIRST, range, area, rest);
      if (const std::uint32_t crossing = FirstCrossing(SECOND, near2, count2, FIRST, rest, count)) {
        result.SECOND_HITS = true, HINTS.SECOND = crossing;
        break;
      }
    }
  }
  return result;
}
