/*
 * Turns vectors by Euler angles and inspects the matrices behind the turns. The table goes through
 * MATRIXEULERDEG and MATRIXVECROT with angles in radians, while MATRIXEULERRAD is the one that
 * takes degrees. The two plain tests look at matrix elements directly.
 */
#include "geometry/rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/case_name.h"

namespace {
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

struct RotationCase {
  const char* name;
  TGLVECTOR vec, angles, expected;
};

// The rows with two angles fix the order. In "x then y" the x turn takes (0, 1, 0) to (0, 0, 1)
// and the y turn takes that to (1, 0, 0); turning about y first would end at (0, 0, 1).
const RotationCase kCases[] = {
    {"z quarter turn takes x to y", {1, 0, 0}, {0, 0, kHalfPi}, {0, 1, 0}},
    {"x quarter turn takes y to z", {0, 1, 0}, {kHalfPi, 0, 0}, {0, 0, 1}},
    {"y quarter turn takes z to x", {0, 0, 1}, {0, kHalfPi, 0}, {1, 0, 0}},
    {"x then y", {0, 1, 0}, {kHalfPi, kHalfPi, 0}, {1, 0, 0}},
    {"y then z", {1, 0, 0}, {0, kHalfPi, kHalfPi}, {0, 0, -1}},
};

void PrintTo(const RotationCase& c, std::ostream* os) {
  *os << c.name;
}

class Rotation : public ::testing::TestWithParam<RotationCase> {};
}  // namespace

TEST_P(Rotation, TurnsAboutXThenYThenZ) {
  const RotationCase& c = GetParam();
  const TGLVECTOR r = MATRIXVECROT(c.vec, MATRIXEULERDEG(c.angles));
  EXPECT_NEAR(r.X, c.expected.X, 1e-6) << c.name;
  EXPECT_NEAR(r.Y, c.expected.Y, 1e-6) << c.name;
  EXPECT_NEAR(r.Z, c.expected.Z, 1e-6) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Rotation, ::testing::ValuesIn(kCases), CaseName{});

TEST(RotationMatrix, ZeroAnglesGiveTheIdentityWithAPositiveZero) {
  const TGLBASEMATRIX m = MATRIXEULERDEG({0, 0, 0});
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m.M[r][c], r == c ? 1.0f : 0.0f) << r << "," << c;
  // EXPECT_EQ treats -0 and 0 as equal, so the sign needs its own check.
  EXPECT_FALSE(std::signbit(m.M[0][2]));
}

TEST(RotationMatrix, DegreeVariantConvertsAndRadianVariantDoesNot) {
  const TGLBASEMATRIX deg = MATRIXEULERRAD({90, 0, 0});
  const TGLBASEMATRIX rad = MATRIXEULERDEG({DEGTORAD(90), 0, 0});
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(deg.M[r][c], rad.M[r][c]);
  // 90 radians, not 90 degrees.
  const TGLBASEMATRIX ninety = MATRIXEULERDEG({90, 0, 0});
  EXPECT_FLOAT_EQ(ninety.M[1][1], static_cast<float>(std::cos(90.0)));
  EXPECT_FLOAT_EQ(ninety.M[1][2], static_cast<float>(std::sin(90.0)));
}
