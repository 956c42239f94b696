/*
 * Checks that arrays index from a declared low bound to an inclusive high bound, and that a bad
 * index or an int result out of range ends the process, which the death tests observe in a child
 * process.
 */
#include <gtest/gtest.h>

#include <climits>

#include "support/checked_array.h"
#include "support/checked_int.h"

namespace {
CheckedArray<int, 1, 130, "POINTS"> zero_filled;
}

TEST(CheckedArray, StartsZeroFilledAndIsIndexedFromItsLowBound) {
  for (int i = 1; i <= 130; ++i) EXPECT_EQ(zero_filled[i], 0);
  CheckedArray<int, 1, 3, "A"> a{};
  a[1] = 10;
  a[3] = 30;
  // items counts from 0, so index i sits at i minus the low bound: a[3] is items[2].
  EXPECT_EQ(a.items[0], 10);
  EXPECT_EQ(a.items[2], 30);
  CheckedArray<int, 0, 500, "SETKEY"> keys{};
  keys[0] = 1;
  keys[500] = 2;
  EXPECT_EQ(keys.items[0], 1);
  EXPECT_EQ(keys.items[500], 2);
}

TEST(CheckedArrayDeathTest, IndexOutsideRangeStopsNamingArrayAndIndex) {
  CheckedArray<int, 1, 130, "POINTS"> a{};
  EXPECT_DEATH(a[131] = 1, "index 131 out of range 1..130 in array POINTS");
  EXPECT_DEATH(a[0] = 1, "index 0 out of range 1..130 in array POINTS");
  const CheckedArray<int, 0, 10, "INTERSECTIONPOINT_"> c{};
  EXPECT_DEATH((void)c[-1], "index -1 out of range 0..10 in array INTERSECTIONPOINT_");
}

TEST(CheckedInt, ComputesInRange) {
  EXPECT_EQ(CheckedAdd(INT_MAX - 1, 1), INT_MAX);
  EXPECT_EQ(CheckedSub(INT_MIN + 1, 1), INT_MIN);
  EXPECT_EQ(CheckedMul(46340, 46340), 2147395600);
  EXPECT_EQ(CheckedDiv(-7, 2), -3);  // truncates toward zero
}

TEST(CheckedIntDeathTest, OverflowStops) {
  EXPECT_DEATH(CheckedAdd(INT_MAX, 1), "integer overflow");
  EXPECT_DEATH(CheckedSub(INT_MIN, 1), "integer overflow");
  // The product is 2^32, which wraps to 0 in 32 bits, so its sign alone would not reveal the
  // overflow.
  EXPECT_DEATH(CheckedMul(65536, 65536), "integer overflow");
  EXPECT_DEATH(CheckedDiv(1, 0), "integer overflow");
  EXPECT_DEATH(CheckedDiv(INT_MIN, -1), "integer overflow");
}
