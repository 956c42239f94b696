// The two ways a ring's points are built give the same bits: the x86 unit's `long double`
// (native builds) and the table of its sines and cosines with its arithmetic done in integers
// (the WebAssembly build), for every ring angle and radii and centres from the smallest float to
// infinity.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "softbody/body.h"
#include "softbody/ring_point.h"

namespace {

std::uint32_t Bits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float FromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Counts the (ring, I) angles where the two ways differ for RADIUS and X (as the centre on both
// axes), reporting the first.
int Disagreements(float radius, float x) {
  int differing = 0;
  for (int ring = GELVA2D_MIN_RING_POINTS; ring <= GELVA2D_MAX_RING_POINTS; ++ring)
    for (int I = 1; I <= ring + 1; ++I) {
      const TGLVECTOR unit = RingPoint(ring, I, radius, x, x);
      const TGLVECTOR table = RingPointFromTable(ring, I, radius, x, x);
      if (Bits(unit.X) == Bits(table.X) && Bits(unit.Y) == Bits(table.Y)) continue;
      if (differing++ == 0)
        ADD_FAILURE() << "ring " << ring << ", point " << I << ", radius " << radius
                      << " (0x" << std::hex << Bits(radius) << "), centre " << x << " (0x"
                      << Bits(x) << "): unit (0x" << Bits(unit.X) << ", 0x" << Bits(unit.Y)
                      << "), table (0x" << Bits(table.X) << ", 0x" << Bits(table.Y) << ")"
                      << std::dec;
    }
  return differing;
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(RingPointTable, EqualsTheUnitAtEveryAngleForChosenRadiiAndCentres) {
  const std::vector<float> radii = {
      0.5f,     1.0f,     3.7f,    0.01f,  12.0f,         1e-45f,  FLT_MIN,  1e-30f,
      1e-20f,   1e-10f,   1e10f,   1e30f,  FLT_MAX,       0.0f,    -0.0f,    -2.5f,
      kInf,     -kInf,    kNaN,    FromBits(0x7FA00001u), 1.0e-38f, 3.0e38f};
  const std::vector<float> centres = {
      0.0f, -0.0f,  4.0f,   -7.25f,  1e6f,   -1e-20f, 1e-20f, 1e-40f, 123456.789f,
      -3.0f, FLT_MAX, -FLT_MAX, kInf, -kInf, kNaN,    1e-45f, 0.1f};
  for (const float radius : radii)
    for (const float x : centres) EXPECT_EQ(Disagreements(radius, x), 0);
}

TEST(RingPointTable, EqualsTheUnitForRandomRadiiAndCentres) {
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> exponent(-40.0, 38.0);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int trial = 0; trial < 400; ++trial) {
    // Radii and centres of every magnitude, and of the sizes scenes use.
    const float radius = trial % 2 == 0 ? static_cast<float>(std::pow(10.0, exponent(random)))
                                        : static_cast<float>(0.05 + 20.0 * std::fabs(unit(random)));
    const float x = trial % 3 == 0 ? static_cast<float>(unit(random) * std::pow(10.0, exponent(random)))
                                   : static_cast<float>(unit(random) * 500.0);
    ASSERT_EQ(Disagreements(radius, x), 0);
  }
}

}  // namespace
