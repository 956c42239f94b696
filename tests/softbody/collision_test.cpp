#include "softbody/collision.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "body_fixtures.h"

namespace {
GELVA2D_POLYGON Built(float x, float y, float radius, float mass, int points = 32) {
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(x, y, radius, mass, 85, points);
  return p;
}

bool SameVelocities(const GELVA2D_BODY& a, const GELVA2D_BODY& b) {
  for (int i = 1; i <= 130; ++i)
    if (a.POINTS[i].VEL.X != b.POINTS[i].VEL.X || a.POINTS[i].VEL.Y != b.POINTS[i].VEL.Y ||
        a.GRAVITYPOINT[i].X != b.GRAVITYPOINT[i].X || a.GRAVITYPOINT[i].Y != b.GRAVITYPOINT[i].Y)
      return false;
  return true;
}
}  // namespace

class Collision : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimulationGlobals();
    InitDemoWorld();
  }
};

TEST_F(Collision, BodiesFarApartAreLeftAlone) {
  GELVA2D_POLYGON a = Built(-4, 3, 0.52f, 1), b = Built(4, 1.5f, 0.52f, 1);
  a.BODY.POINTS[3].VEL = {1, 2, 0};
  const GELVA2D_POLYGON a0 = a, b0 = b;
  for (int mode : {0, 1, 2}) {
    EXPECT_FALSE(GELVA2D_CHECKCOLLISION(a.BODY, b.BODY, mode));
    GELVA2D_ADDCOLLISION(a, b, mode);
  }
  EXPECT_TRUE(SameVelocities(a.BODY, a0.BODY));
  EXPECT_TRUE(SameVelocities(b.BODY, b0.BODY));
}

TEST_F(Collision, OverlappingBodiesAreDetectedInEveryModeButNotAnUnknownOne) {
  GELVA2D_POLYGON a = Built(0, 0, 1, 1), b = Built(1.5f, 0, 1, 1);
  for (int mode : {0, 1, 2}) EXPECT_TRUE(GELVA2D_CHECKCOLLISION(a.BODY, b.BODY, mode)) << mode;
  for (int mode : {-1, 3, 1000}) EXPECT_FALSE(GELVA2D_CHECKCOLLISION(a.BODY, b.BODY, mode)) << mode;
  const GELVA2D_POLYGON a0 = a;
  GELVA2D_ADDCOLLISION(a, b, 3);
  EXPECT_TRUE(SameVelocities(a.BODY, a0.BODY));
}

TEST_F(Collision, MovableBodyIsPushedAwayFromAnImmovableOneWhichStaysUntouched) {
  GELVA2D_POLYGON movable = Built(0, 0, 1, 1), fixed = Built(1.5f, 0, 1, 0);
  movable.BODY.POINTS[5].VEL = {0.4f, -0.8f, 0};
  const GELVA2D_POLYGON moving0 = movable, fixed0 = fixed;
  GELVA2D_ADDCOLLISION(movable, fixed, GELVA2D_HORIZONTAL_LINS);

  EXPECT_TRUE(SameVelocities(fixed.BODY, fixed0.BODY));
  for (int i = 1; i <= movable.BODY.NUMPOINTS; ++i) {
    const TGLVECTOR P = moving0.BODY.POINTS[i].POS, Q = fixed.BODY.POINTS[i].POS;
    const TGLVECTOR G = VECDIV(VECSUB(Q, P), 1.0 * 0.6673 * 1.0);
    EXPECT_EQ(movable.BODY.GRAVITYPOINT[i].X, G.X) << i;
    EXPECT_EQ(movable.BODY.GRAVITYPOINT[i].Y, G.Y) << i;
    const TGLVECTOR v = VECMUL(VECSUB(moving0.BODY.POINTS[i].VEL, G), 0.25);
    EXPECT_EQ(movable.BODY.POINTS[i].VEL.X, v.X) << i;
    EXPECT_EQ(movable.BODY.POINTS[i].VEL.Y, v.Y) << i;
    EXPECT_EQ(movable.BODY.POINTS[i].POS.X, P.X);  // positions untouched
  }
  // About 0.374644 * (P - Q): away from the partner to the left.
  EXPECT_NEAR(movable.BODY.POINTS[10].VEL.X, 0.374644 * -1.5, 1e-5);

  // The immovable body as first argument: its own test is never run, the movable one responds.
  GELVA2D_POLYGON movable2 = moving0;
  GELVA2D_ADDCOLLISION(fixed, movable2, GELVA2D_HORIZONTAL_LINS);
  EXPECT_TRUE(SameVelocities(fixed.BODY, fixed0.BODY));
  EXPECT_TRUE(SameVelocities(movable2.BODY, movable.BODY));
}

TEST_F(Collision, EachBodyRespondsOnlyToItsOwnTest) {
  // A small body wholly inside a large ring: the large body's outline edges cross nothing of the
  // small one, while the small body's outline edges do cross the large body's chords.
  GELVA2D_POLYGON big = Built(0, 0, 3, 1), small = Built(0, 0, 0.5f, 1);
  EXPECT_FALSE(GELVA2D_CHECKCOLLISION(big.BODY, small.BODY, GELVA2D_HORIZONTAL_LINS));
  EXPECT_TRUE(GELVA2D_CHECKCOLLISION(small.BODY, big.BODY, GELVA2D_HORIZONTAL_LINS));
  const GELVA2D_POLYGON big0 = big, small0 = small;
  GELVA2D_ADDCOLLISION(big, small, GELVA2D_HORIZONTAL_LINS);
  EXPECT_TRUE(SameVelocities(big.BODY, big0.BODY));
  EXPECT_FALSE(SameVelocities(small.BODY, small0.BODY));
}

TEST_F(Collision, TooFewPointsTestNothing) {
  GELVA2D_POLYGON a = Built(0, 0, 1, 1), b = Built(0.5f, 0, 1, 1);
  ASSERT_TRUE(GELVA2D_CHECKCOLLISION(a.BODY, b.BODY, GELVA2D_QUAD));
  GELVA2D_POLYGON tiny = b;
  tiny.BODY.NUMPOINTS = 2;
  EXPECT_FALSE(GELVA2D_CHECKCOLLISION(tiny.BODY, a.BODY, GELVA2D_QUAD));
  EXPECT_FALSE(GELVA2D_CHECKCOLLISION(a.BODY, tiny.BODY, GELVA2D_QUAD));
}

TEST_F(Collision, ClosingEdgeOfTheFirstBodyIsNotExamined) {
  // A thin vertical bar crosses only the ring's top edge, between points 32 and 1 (the closing
  // edge), of a 32-point ring of radius 1 at the origin; in mode 2 the ring does not see it.
  GELVA2D_POLYGON ring = Built(0, 0, 1, 1);
  GELVA2D_POLYGON bar = ZeroPolygon();
  const float x = ring.BODY.POINTS[1].POS.X * 0.5f;  // between the tops of points 32 and 1
  GELVA2D_BODY& b = bar.BODY;
  b.NUMPOINTS = 5;
  b.POINTS[1].POS = {x, 1.2f, 0};
  b.POINTS[2].POS = {x + 0.001f, 1.2f, 0};
  b.POINTS[3].POS = {x + 0.001f, 0.99f, 0};
  b.POINTS[4].POS = {x, 0.99f, 0};
  b.POINTS[5].POS = b.POINTS[1].POS;
  for (int s = 1; s <= 4; ++s) b.ADDSPRING(s, s % 4 + 1, s);
  EXPECT_FALSE(GELVA2D_CHECKCOLLISION(ring.BODY, bar.BODY, GELVA2D_HORIZONTAL_LINS));
}

TEST_F(Collision, PartnerOnTheSamePlaceOnlyQuartersTheVelocity) {
  GELVA2D_POLYGON a = Built(0, 0, 1, 1), b = Built(0, 0, 1, 1);
  for (int i = 1; i <= a.BODY.NUMPOINTS; ++i) a.BODY.POINTS[i].VEL = {4, -8, 0};
  GELVA2D_ADDCOLLISION(a, b, GELVA2D_QUAD);
  for (int i = 1; i <= a.BODY.NUMPOINTS; ++i) {
    EXPECT_EQ(a.BODY.POINTS[i].VEL.X, 1.0f);
    EXPECT_EQ(a.BODY.POINTS[i].VEL.Y, -2.0f);
    EXPECT_EQ(a.BODY.GRAVITYPOINT[i].X, 0.0f);
  }
}

TEST_F(Collision, GravityPointDividesByTheMassFactors) {
  GELVA2D_POLYGON a = ZeroPolygon();
  const TGLVECTOR g = a.BODY.ADDGRAVITYPOINT({1, 1, 1}, {2, 3, 4}, 1.0f, 1.0f);
  EXPECT_EQ(g.X, static_cast<float>(1.0 * (1.0 / 0.6673)));
  EXPECT_NEAR(g.X, 1.498576, 1e-6);
  EXPECT_EQ(g.Z, static_cast<float>(3.0 * (1.0 / 0.6673)));
  const TGLVECTOR none = a.BODY.ADDGRAVITYPOINT({1, 1, 1}, {2, 3, 4}, 0.0f, 1.0f);
  EXPECT_EQ(none.X, 0.0f);
  EXPECT_EQ(none.Y, 0.0f);
}

// The collision pass responds from the places it took of the other body's points, its first
// COUNT points, the rest from the body itself: the same bits as the response to the body, for
// any values, at any size.
TEST_F(Collision, RespondingFromTakenPlacesEqualsRespondingToTheBody) {
  std::mt19937 random(3);
  const float odd[] = {0.0f,
                       -0.0f,
                       3e38f,
                       -3e38f,
                       1e-40f,
                       std::numeric_limits<float>::min(),
                       std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN(),
                       0.6673f};
  auto value = [&] {
    return random() % 10 == 0 ? odd[random() % std::size(odd)]
                              : std::uniform_real_distribution<float>(-20, 20)(random);
  };
  for (int trial = 0; trial < 2000; ++trial) {
    GELVA2D_POLYGON body = ZeroPolygon(), other = ZeroPolygon();
    body.BODY.NUMPOINTS = 1 + static_cast<int>(random() % GELVA2D_MAXPOINTS);
    for (int i = 1; i <= GELVA2D_MAXPOINTS; ++i) {
      body.BODY.POINTS[i].POS = {value(), value(), random() % 4 == 0 ? value() : 0.0f};
      body.BODY.POINTS[i].VEL = {value(), value(), random() % 4 == 0 ? value() : 0.0f};
      other.BODY.POINTS[i].POS = {value(), value(), random() % 4 == 0 ? value() : 0.0f};
    }
    // Only the first COUNT places are taken; the others are read from the body.
    const int count = static_cast<int>(random() % (GELVA2D_MAXPOINTS + 1));
    std::vector<TGLVECTOR> places(GELVA2D_MAXPOINTS);
    for (int i = 1; i <= count; ++i) places[i - 1] = other.BODY.POINTS[i].POS;
    GELVA2D_POLYGON expected = body, got = body;
    GELVA2D_RESPONDTOCOLLISION(expected.BODY, other.BODY);
    GELVA2D_RESPONDTOPOSITIONS(got.BODY, places.data(), count, other.BODY);
    ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << "trial " << trial;
    // A place taken before the other body moved is what counts.
    if (count > 0) {
      GELVA2D_POLYGON moved = other, from_places = body;
      moved.BODY.POINTS[1].POS.X += 1.0f;
      GELVA2D_RESPONDTOPOSITIONS(from_places.BODY, places.data(), count, moved.BODY);
      ASSERT_EQ(std::memcmp(&expected, &from_places, sizeof got), 0) << "trial " << trial;
    }
  }
}
