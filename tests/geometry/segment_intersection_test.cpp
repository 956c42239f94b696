#include "geometry/segment_intersection.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(INTERSECTIONPOINT_[0].X, 2.0f);
  EXPECT_EQ(INTERSECTIONPOINT_[0].Y, 0.0f);

  // Z of element 0 and the other elements are never written.
  EXPECT_FALSE(INTERSECTLINES2D({0, 0, 9}, {2, 0, 9}, {0, 1, 9}, {2, 1, 9}));
  EXPECT_EQ(INTERSECTIONPOINT_[0].Z, 0.0f);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(INTERSECTIONPOINT_[i].X, 0.0f);
    EXPECT_EQ(INTERSECTIONPOINT_[i].Y, 0.0f);
    EXPECT_EQ(INTERSECTIONPOINT_[i].Z, 0.0f);
  }
}
