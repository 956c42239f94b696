/*
 * Checks the TGLVECTOR helpers mostly by exact equality, so a change in the order or precision of
 * their arithmetic can fail a test even where the result is just as close.
 */
#include "geometry/vector.h"

#include <gtest/gtest.h>

TEST(Vector, SubtractsComponentwiseWithTheFirstArgumentAsMinuend) {
  const TGLVECTOR a{1, 2, 3}, b{0.5f, 0.5f, 0.5f};
  const TGLVECTOR d = VECSUB(a, b);
  EXPECT_EQ(d.X, 0.5f);
  EXPECT_EQ(d.Y, 1.5f);
  EXPECT_EQ(d.Z, 2.5f);
  const TGLVECTOR e = VECSUB(b, a);
  EXPECT_EQ(e.X, -0.5f);
  EXPECT_EQ(e.Y, -1.5f);
  EXPECT_EQ(e.Z, -2.5f);
}

TEST(Vector, DividesByMultiplyingWithTheRoundedReciprocal) {
  const TGLVECTOR q = VECDIV({1, 2, 3}, 4.0);
  EXPECT_EQ(q.X, 0.25f);
  EXPECT_EQ(q.Y, 0.5f);
  EXPECT_EQ(q.Z, 0.75f);
  // The expected values take the reciprocal in double and round once, after the product: 1.0 *
  // third becomes 0.33333334f.
  const double third = 1.0 / 3.0;
  const TGLVECTOR t = VECDIV({1, 2, 3}, 3.0);
  EXPECT_EQ(t.X, 0.33333334f);
  EXPECT_EQ(t.X, static_cast<float>(1.0 * third));
  EXPECT_EQ(t.Y, static_cast<float>(2.0 * third));
  EXPECT_EQ(t.Z, static_cast<float>(3.0 * third));
  // Multiplying by the rounded reciprocal of 0.6673 is what the collision push relies on.
  const TGLVECTOR p = VECDIV({1, 0, 0}, 0.6673);
  EXPECT_EQ(p.X, static_cast<float>(1.0 / 0.6673));
  const TGLVECTOR m = VECMUL({1, -2, 4}, 0.25);
  EXPECT_EQ(m.X, 0.25f);
  EXPECT_EQ(m.Y, -0.5f);
  EXPECT_EQ(m.Z, 1.0f);
}

TEST(Vector, LengthCountsAllThreeComponentsAndBothNamesAgree) {
  EXPECT_EQ(VECLENGTH({0, 0, 0}, {3, 4, 0}), 5.0f);
  EXPECT_EQ(VECLENGTH({0, 0, 0}, {0, 0, 2}), 2.0f);
  const TGLVECTOR a{-3.8985531f, 3.5100083f, 0}, b{-4, 3.52f, 0.25f};
  // Both spellings must agree exactly, with the arguments in either order.
  EXPECT_EQ(VECLENGHT(a, b), VECLENGTH(a, b));
  EXPECT_EQ(VECLENGHT(b, a), VECLENGTH(a, b));
}

TEST(Vector, GlVectorRoundsToFloatAndDegToRadConverts) {
  const TGLVECTOR v = GLVECTOR(0.1, -9.81, 0);
  EXPECT_EQ(v.X, 0.1f);
  // The double 0.1 is about 1.5e-9 away from the float, far more than 1e-15, so this shows that X
  // holds the rounded value.
  EXPECT_NEAR(static_cast<double>(v.X), 0.100000001490116, 1e-15);
  EXPECT_EQ(v.Y, -9.81f);
  EXPECT_EQ(v.Z, 0.0f);
  EXPECT_EQ(DEGTORAD(180), 3.1415927f);
  EXPECT_EQ(DEGTORAD(90), 1.5707964f);
  EXPECT_EQ(DEGTORAD(0), 0.0f);
}
