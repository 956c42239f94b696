/*
 * Runs FINDNORMAL on triangles given as nine coordinates, x, y, z corner by corner, and checks the
 * vector it leaves in FNORMAL: unit length for a real face, zero for one without area.
 */
#include "geometry/face_normal.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace {
struct NormalCase {
  const char* name;
  double corners[9];
  double expected[3];
};

const NormalCase kCases[] = {
    {"counter-clockwise faces the viewer", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}},
    {"clockwise faces away", {0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 0, -1}},
    {"larger face still unit", {0, 0, 0, 2, 0, 0, 0, 2, 0}, {0, 0, 1}},
    {"degenerate face gives zero", {1, 2, 3, 1, 2, 3, 1, 2, 3}, {0, 0, 0}},
    {"collinear corners give zero", {0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 0, 0}},
};

void PrintTo(const NormalCase& c, std::ostream* os) {
  *os << c.name;
}

class FaceNormal : public ::testing::TestWithParam<NormalCase> {};
}  // namespace

TEST_P(FaceNormal, LeavesTheUnitNormalInFNORMAL) {
  const NormalCase& c = GetParam();
  const double* v = c.corners;
  FINDNORMAL(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  // FNORMAL is read at indices 1 to 3 while expected counts from 0, so element i pairs with i - 1.
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(FNORMAL[i], c.expected[i - 1], 1e-7) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceNormal, ::testing::ValuesIn(kCases), CaseName{});
