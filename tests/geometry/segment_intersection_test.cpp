/*
 * Checks INTERSECTLINES2D and the segment_intersection functions, which must give the same
 * answers. Hand-made tables fix the answers at the edges, where rounding to float decides; seeded
 * random runs then compare the functions with each other. INTERSECTLINES2D also leaves its
 * crossing in INTERSECTIONPOINT_, shared state that a later call may overwrite, so the point is
 * read straight after the call concerned. The expected answers are not pure geometry: collinear
 * overlaps, zero-length segments and the tiny crossings count as no intersection.
 */
#include "geometry/segment_intersection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "tests/support/case_name.h"

namespace {
struct SegmentCase {
  const char* name;
  TGLVECTOR p1, p2, p3, p4;
  bool expected;
};

const SegmentCase kCases[] = {
    {"crossing interiors", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true},
    {"shared end point at an angle", {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, true},
    {"T junction", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}, true},
    {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, false},
    {"collinear overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false},
    {"tiny segments crossing at right angles",
     {0, 0, 0},
     {0.0001f, 0, 0},
     {0.00005f, -0.00005f, 0},
     {0.00005f, 0.00005f, 0},
     false},
    {"lines cross outside the segments", {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, false},
    {"boxes touch along an edge, segments cross there",
     {0, 0, 0},
     {2, 0, 0},
     {1, 0, 0},
     {1, -1, 0},
     true},
    {"zero-length segment", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 2, 0}, false},
    {"Z has no influence", {0, 0, 5}, {2, 2, -7}, {0, 2, 100}, {2, 0, 3}, true},
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to share the namespace of its
// type; failures then show the name instead of raw bytes.
void PrintTo(const SegmentCase& c, std::ostream* os) {
  *os << c.name;
}

class SegmentIntersection : public ::testing::TestWithParam<SegmentCase> {};
}  // namespace

TEST_P(SegmentIntersection, ReportsWhetherTheClosedSegmentsMeet) {
  const SegmentCase& c = GetParam();
  EXPECT_EQ(INTERSECTLINES2D(c.p1, c.p2, c.p3, c.p4), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentIntersection, ::testing::ValuesIn(kCases), CaseName{});

TEST(SegmentIntersectionPoint, RecordsTheCrossingOfTheLinesWhateverTheResult) {
  EXPECT_TRUE(INTERSECTLINES2D({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}));
  EXPECT_FLOAT_EQ(INTERSECTIONPOINT_[0].X, 1.0f);
  EXPECT_FLOAT_EQ(INTERSECTIONPOINT_[0].Y, 1.0f);

  // Shared end point: NA = 1, the stored point is that end point.
  EXPECT_TRUE(INTERSECTLINES2D({0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}));
  EXPECT_EQ(INTERSECTIONPOINT_[0].X, 1.0f);
  EXPECT_EQ(INTERSECTIONPOINT_[0].Y, 1.0f);

  // Lines that cross outside the segments still leave their crossing point.
  EXPECT_FALSE(INTERSECTLINES2D({0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}));
  // The X axis meets the line x = 2 at (2, 0), two lengths along the first segment, so the answer
  // is false and the point is stored all the same.
  EXPECT_EQ(INTERSECTIONPOINT_[0].X, 2.0f);
  EXPECT_EQ(INTERSECTIONPOINT_[0].Y, 0.0f);

  // Z of element 0 and the other elements are never written.
  EXPECT_FALSE(INTERSECTLINES2D({0, 0, 9}, {2, 0, 9}, {0, 1, 9}, {2, 1, 9}));
  // The segments are parallel and have Z 9, so a Z taken over from the input would show up here.
  EXPECT_EQ(INTERSECTIONPOINT_[0].Z, 0.0f);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(INTERSECTIONPOINT_[i].X, 0.0f);
    EXPECT_EQ(INTERSECTIONPOINT_[i].Y, 0.0f);
    EXPECT_EQ(INTERSECTIONPOINT_[i].Z, 0.0f);
  }
}

// ---- Deciding without dividing --------------------------------------------------------------

namespace {
using segment_intersection::QuotientPlace;

struct QuotientCase {
  const char* name;
  double n;
  float d;
  QuotientPlace place;
  bool within;  // whether the quotient, rounded as INTERSECTLINES2D rounds it, is within [0, 1]
};

// The next float above 1 is 1 + 2^-23, so a quotient up to 1 + 2^-24 rounds back to 1; the least
// positive float is 2^-149. These two steps set the edges of UNSURE. Dividing 5 by infinity gives
// 0, which is INSIDE, while -5 gives -0, which still counts as within but is reported as UNSURE.
const QuotientCase kQuotientCases[] = {
    {"zero", 0.0, 2.0f, QuotientPlace::INSIDE, true},
    {"negative zero over a negative", -0.0, -2.0f, QuotientPlace::INSIDE, true},
    {"a half", 1.0, 2.0f, QuotientPlace::INSIDE, true},
    {"exactly one", 3.0, 3.0f, QuotientPlace::INSIDE, true},
    {"exactly one, both negative", -3.0, -3.0f, QuotientPlace::INSIDE, true},
    // Above 1 by less than half a float: rounds to 1.
    {"above one within a rounding", 3.0 * (1 + 0x1p-30), 3.0f, QuotientPlace::UNSURE, true},
    // Above 1 by more than half a float but less than one: rounds to the next float.
    {"above one by most of a float", 3.0 * (1 + 0x1.8p-24), 3.0f, QuotientPlace::UNSURE, false},
    {"the float after one", 3.0 * (1 + 0x1p-23), 3.0f, QuotientPlace::OUTSIDE, false},
    {"two", -4.0, -2.0f, QuotientPlace::OUTSIDE, false},
    // Below 0 by less than half the least float: rounds to -0, which is not below 0.
    {"below zero within a rounding", -0x1p-160, 1.0f, QuotientPlace::UNSURE, true},
    {"below zero by most of the least float", -0x1.8p-150, 1.0f, QuotientPlace::UNSURE, false},
    {"the least float below zero", -0x1p-149, 1.0f, QuotientPlace::OUTSIDE, false},
    {"minus a half", 1.0, -2.0f, QuotientPlace::OUTSIDE, false},
    {"over an infinite denominator", 5.0, std::numeric_limits<float>::infinity(),
     QuotientPlace::INSIDE, true},
    {"negative over an infinite denominator", -5.0, std::numeric_limits<float>::infinity(),
     QuotientPlace::UNSURE, true},
};

void PrintTo(const QuotientCase& c, std::ostream* os) {
  *os << c.name;
}

class QuotientPlaces : public ::testing::TestWithParam<QuotientCase> {};
}  // namespace

TEST_P(QuotientPlaces, AreCertainOnlyWhereRoundingCannotChangeTheAnswer) {
  const QuotientCase& c = GetParam();
  EXPECT_EQ(segment_intersection::PlaceOfQuotient(c.n, c.d), c.place);
  // Both functions must match within for the UNSURE cases too, where the place alone settles
  // nothing.
  EXPECT_EQ(segment_intersection::QuotientWithinUnit(c.n, c.d), c.within);
  EXPECT_EQ(segment_intersection::WithinUnit(c.n, c.d), c.within);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuotientPlaces, ::testing::ValuesIn(kQuotientCases), CaseName{});

TEST(QuotientPlaces, AgreeWithTheQuotientNearZeroAndOne) {
  std::mt19937 random(11);
  // The magnitude starts at 1e-7, so d is never 0 and n / d stays finite.
  std::uniform_real_distribution<float> magnitude(1e-7f, 1e6f);
  int unsure = 0;
  for (int i = 0; i < 200000; ++i) {
    const float d = (random() % 2 ? 1 : -1) * magnitude(random);
    // Numerators at and around 0 and D, a few units of the last place either way, and anywhere.
    const double base = std::array<double, 3>{0.0, d, -d}[random() % 3];
    double n = base;
    // The steps run from -4 to 4 and move n by neighbouring doubles, far finer than a float, to
    // land in the narrow bands around 0 and 1.
    const int steps = static_cast<int>(random() % 9) - 4;
    for (int s = 0; s < std::abs(steps); ++s)
      n = std::nextafter(n, steps > 0 ? INFINITY : -INFINITY);
    // Offsets of d * 2^-k, with k from 0 to 59, go from a whole d down to far below the rounding
    // of a float. With base and d both 3 and k = 30, n is the 3 * (1 + 2^-30) of the table.
    if (random() % 4 == 0) n = base + d * std::ldexp(1.0, -static_cast<int>(random() % 60));
    // This draw replaces whatever was chosen above and spreads the quotient over -3 to 3.
    if (random() % 8 == 0) n = d * std::uniform_real_distribution<double>(-3, 3)(random);
    const QuotientPlace place = segment_intersection::PlaceOfQuotient(n, d);
    const bool within = segment_intersection::QuotientWithinUnit(n, d);
    if (place != QuotientPlace::UNSURE) {
      ASSERT_EQ(within, place == QuotientPlace::INSIDE) << n << " / " << d;
    }
    if (place == QuotientPlace::UNSURE) {
      ++unsure;
      // Only within a rounding of 0 or 1.
      const double q = n / d;
      // The limits are two least floats around 0 and two float steps around 1; UNSURE given
      // anywhere else fails.
      ASSERT_TRUE(std::fabs(q) < 0x1p-148 || std::fabs(q - 1) < 0x1p-22) << n << " / " << d;
    }
  }
  // With few UNSURE cases the check above would have had little to test.
  EXPECT_GT(unsure, 1000);
}

namespace {
TGLVECTOR At(float x, float y) {
  return {x, y, 0.0f};
}

// The four calls the test stands for.
bool AnyWayRound(const TGLVECTOR& u1, const TGLVECTOR& u2, const TGLVECTOR& v1,
                 const TGLVECTOR& v2) {
  // The || stops at the first true, so INTERSECTIONPOINT_ is left by whichever call ran last; just
  // the answer is used here.
  return INTERSECTLINES2D(u1, u2, v1, v2) || INTERSECTLINES2D(u2, u1, v1, v2) ||
         INTERSECTLINES2D(u1, u2, v2, v1) || INTERSECTLINES2D(u2, u1, v2, v1);
}

bool CrossesAnyWayRound(const TGLVECTOR& u1, const TGLVECTOR& u2, const TGLVECTOR& v1,
                        const TGLVECTOR& v2) {
  return segment_intersection::CrossesAnyWayRound(u1.X, u1.Y, u2.X, u2.Y, v1.X, v1.Y, v2.X, v2.Y);
}

// The largest float below X.
float Below(float x) {
  return std::nextafter(x, -INFINITY);
}

// In "an end point a float short" the first segment ends at 1 - 2^-24 and the crossing is at x =
// 1. Its position along the segment, 1 / (1 - 2^-24), is slightly above 1 + 2^-24, the midpoint
// between 1 and the next float, so it rounds up past 1 and the answer is false. In the overflow
// case the coordinate differences are 6e38, beyond the float maximum of about 3.4e38, and the
// crossing must still be found.
const SegmentCase kWaysRoundCases[] = {
    {"crossing interiors", At(0, 0), At(2, 2), At(0, 2), At(2, 0), true},
    {"shared end point at an angle", At(0, 0), At(1, 1), At(1, 1), At(2, 0), true},
    {"end to end on one line", At(0, 0), At(1, 0), At(1, 0), At(2, 0), false},
    {"collinear and overlapping", At(0, 0), At(2, 0), At(1, 0), At(3, 0), false},
    {"one lying on the other", At(0, 0), At(3, 0), At(1, 0), At(2, 0), false},
    {"degenerate to a point on the other", At(1, 0), At(1, 0), At(0, 0), At(2, 0), false},
    {"both degenerate to one point", At(1, 1), At(1, 1), At(1, 1), At(1, 1), false},
    {"crossing exactly at an end point", At(0, 0), At(2, 0), At(1, 0), At(1, 1), true},
    {"crossing exactly at a third", At(0, 0), At(3, 0), At(1, -1), At(1, 2), true},
    {"an end point a float short of the other", At(0, 0), At(Below(1.0f), 0), At(1, -1), At(1, 1),
     false},
    {"boxes overlapping, lines crossing beyond", At(0, 0), At(2, 2), At(2, 0), At(1.2f, 0.7f),
     false},
    {"tiny segments crossing at right angles", At(0, 0), At(0.0001f, 0), At(0.00005f, -0.00005f),
     At(0.00005f, 0.00005f), false},
    {"boxes touching at a corner only", At(0, 0), At(1, 1), At(1, 1.5f), At(2, 1), false},
    {"products overflowing a float", At(-3e38f, -3e38f), At(3e38f, 3e38f), At(-3e38f, 3e38f),
     At(3e38f, -3e38f), true},
};

class WaysRound : public ::testing::TestWithParam<SegmentCase> {};
}  // namespace

TEST_P(WaysRound, AnswerAsAnyOfTheFourCalls) {
  const SegmentCase& c = GetParam();
  // Each function is held to the table value, so a mistake common to both would still show, which
  // the random comparison below cannot do.
  EXPECT_EQ(CrossesAnyWayRound(c.p1, c.p2, c.p3, c.p4), c.expected);
  EXPECT_EQ(AnyWayRound(c.p1, c.p2, c.p3, c.p4), c.expected);
  // Exchanging the segments changes nothing either.
  EXPECT_EQ(CrossesAnyWayRound(c.p3, c.p4, c.p1, c.p2), c.expected);
  EXPECT_EQ(AnyWayRound(c.p3, c.p4, c.p1, c.p2), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaysRound, ::testing::ValuesIn(kWaysRoundCases), CaseName{});

TEST(WaysRound, AnswerAsAnyOfTheFourCallsOnRandomSegments) {
  std::mt19937 random(29);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  auto any = [&](float scale) { return At(scale * unit(random), scale * unit(random)); };
  auto on_grid = [&] {
    return At(static_cast<float>(random() % 5) - 2, static_cast<float>(random() % 5) - 2);
  };
  // A float a few places from X.
  auto nudged = [&](float x) {
    // One of the five draws is zero steps, so some ends stay exactly as computed.
    const int steps = static_cast<int>(random() % 5) - 2;
    for (int s = 0; s < std::abs(steps); ++s)
      x = std::nextafter(x, steps > 0 ? INFINITY : -INFINITY);
    return x;
  };
  int hits = 0, near_misses = 0, near_hits = 0, failures = 0;
  // Stopping after five failures keeps the log short; the counts at the end may then miss their
  // floors as well.
  for (int i = 0; i < 300000 && failures < 5; ++i) {
    TGLVECTOR u1, u2, v1, v2;
    const int kind = static_cast<int>(random() % 5);
    if (kind == 0) {  // anywhere, at any scale
      // At 1e-20 products of coordinates are 1e-40 or less, below the normal float range; at 3e38
      // differences can overflow a float.
      const float scale = std::array<float, 4>{1e-20f, 1.0f, 1e6f, 3e38f}[random() % 4];
      u1 = any(scale), u2 = any(scale), v1 = any(scale), v2 = any(scale);
    } else if (kind == 1) {  // on a coarse grid: shared ends, collinear and parallel segments
      u1 = on_grid(), u2 = on_grid(), v1 = on_grid(), v2 = on_grid();
    } else {  // an end of V on U, or near it by a few floats: crossings just at an end
      u1 = any(1), u2 = any(1);
      const float t = std::array<float, 4>{0.0f, 1.0f, 0.5f, unit(random) / 2 + 0.5f}[random() % 4];
      // The point is itself rounded to float, so even without a nudge it may lie slightly off U.
      const TGLVECTOR on = At(u1.X + t * (u2.X - u1.X), u1.Y + t * (u2.Y - u1.Y));
      v1 = At(nudged(on.X), nudged(on.Y));
      // Kind 4 makes V share the end u2 with U exactly, while its other end is on U or close to
      // it.
      v2 = kind == 4 ? u2 : any(1);
    }
    const bool expected = AnyWayRound(u1, u2, v1, v2);
    const bool got = CrossesAnyWayRound(u1, u2, v1, v2);
    if (got != expected || CrossesAnyWayRound(v1, v2, u1, u2) != expected) {
      ++failures;
      ADD_FAILURE() << "case " << i << ": (" << u1.X << ", " << u1.Y << ")-(" << u2.X << ", "
                    << u2.Y << ") and (" << v1.X << ", " << v1.Y << ")-(" << v2.X << ", " << v2.Y
                    << "): " << got << " instead of " << expected;
    }
    hits += expected;
    if (kind >= 2) (expected ? near_hits : near_misses) += 1;
  }
  // The floors guard the inputs: two functions that agreed on false for nearly everything would
  // otherwise pass without crossings being tried.
  EXPECT_GT(hits, 30000);
  // The ends placed on the other segment, nudged or not, fell on both sides.
  EXPECT_GT(near_hits, 10000);
  EXPECT_GT(near_misses, 10000);
}
