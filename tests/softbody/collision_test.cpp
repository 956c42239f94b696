#include "softbody/collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The collision pass responds from the places it took of the other bodies' points, each other
// body's first COUNT points, the rest from the body itself, one to four responses at once: the
// same bits as responding to the bodies one after the other, for any values, at any size.
TEST_F(Collision, RespondingFromTakenPlacesEqualsRespondingToTheBodies) {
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
  auto point = [&] { return TGLVECTOR{value(), value(), random() % 4 == 0 ? value() : 0.0f}; };
  constexpr int MOST = 4;
  for (int trial = 0; trial < 2000; ++trial) {
    GELVA2D_POLYGON body = ZeroPolygon();
    body.BODY.NUMPOINTS = 1 + static_cast<int>(random() % GELVA2D_MAXPOINTS);
    for (int i = 1; i <= GELVA2D_MAXPOINTS; ++i) {
      body.BODY.POINTS[i].POS = point();
      body.BODY.POINTS[i].VEL = point();
    }
    const int responses = 1 + trial % MOST;
    std::vector<GELVA2D_POLYGON> others(MOST, ZeroPolygon());
    std::vector<std::vector<TGLVECTOR>> places(MOST, std::vector<TGLVECTOR>(GELVA2D_MAXPOINTS));
    std::vector<GELVA2D_RESPONSE> all;
    GELVA2D_POLYGON expected = body;
    for (int r = 0; r < responses; ++r) {
      for (int i = 1; i <= GELVA2D_MAXPOINTS; ++i) others[r].BODY.POINTS[i].POS = point();
      // Only the first COUNT places are taken (all of them, mostly); the others are read from the
      // body.
      const int count = random() % 2 == 0 ? body.BODY.NUMPOINTS
                                          : static_cast<int>(random() % (GELVA2D_MAXPOINTS + 1));
      for (int i = 1; i <= count; ++i) places[r][i - 1] = others[r].BODY.POINTS[i].POS;
      all.push_back({places[r].data(), count, &others[r].BODY});
      GELVA2D_RESPONDTOCOLLISION(expected.BODY, others[r].BODY);
    }
    GELVA2D_POLYGON got = body;
    GELVA2D_RESPONDTOALL(got.BODY, all.data(), responses);
    ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << "trial " << trial;
    // A place taken before the other body moved is what counts.
    if (all[0].COUNT > 0) {
      GELVA2D_POLYGON from_places = body;
      others[0].BODY.POINTS[1].POS.X += 1.0f;
      GELVA2D_RESPONDTOALL(from_places.BODY, all.data(), responses);
      ASSERT_EQ(std::memcmp(&expected, &from_places, sizeof got), 0) << "trial " << trial;
    }
  }
}

// The box the collision test and the collision pass work from is the one a scan of the ring points
// in order finds, to the last bit (the sign of a zero included), for rings of every size, with
// zeros of both signs tying for lowest and highest, with infinities, NaN and springs that reach
// outside the ring.
TEST_F(Collision, CollisionBoxIsTheBoxOfAScanInOrder) {
  std::mt19937 random(11);
  // Zeros among ones of one sign: zero is then the lowest (or the highest) coordinate.
  const float zeros_and_ones[] = {0.0f, -0.0f, 1.0f, 2.0f};
  const float odd[] = {0.0f,
                       -0.0f,
                       3e38f,
                       -3e38f,
                       1e-40f,
                       std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  constexpr float INF = std::numeric_limits<float>::infinity();
  int mixed_zero_boxes = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    const bool zeros = trial % 2 == 0;
    const float sign = trial % 4 == 0 ? 1.0f : -1.0f;
    auto value = [&] {
      if (zeros) return sign * zeros_and_ones[random() % std::size(zeros_and_ones)];
      return random() % 50 == 0 ? odd[random() % std::size(odd)]
                                : std::uniform_real_distribution<float>(-20, 20)(random);
    };
    GELVA2D_POLYGON p = ZeroPolygon();
    GELVA2D_BODY& body = p.BODY;
    body.NUMPOINTS = static_cast<int>(random() % (GELVA2D_MAXPOINTS + 2));
    for (int i = 1; i <= GELVA2D_MAXPOINTS; ++i) {
      body.POINTS[i].POS = {value(), value(), 0.0f};
      body.SPRINGS[i].I = i;
      body.SPRINGS[i].J = i + 1;
    }
    if (random() % 20 == 0 && body.NUMPOINTS > 2) {
      const int k = 1 + static_cast<int>(random() % (body.NUMPOINTS - 2));
      const int ends[] = {0, -1, body.NUMPOINTS, std::numeric_limits<int>::min()};
      (random() % 2 == 0 ? body.SPRINGS[k].I : body.SPRINGS[k].J) = ends[random() % 4];
    }
    // The scan in order.
    bool expected = body.NUMPOINTS >= 3 && body.NUMPOINTS - 1 <= GELVA2D_MAXPOINTS;
    float want[4] = {INF, INF, -INF, -INF};
    for (int k = 1; expected && k <= body.NUMPOINTS - 2; ++k)
      for (int end : {body.SPRINGS[k].I, body.SPRINGS[k].J})
        if (end < 1 || end > body.NUMPOINTS - 1) expected = false;
    for (int i = 1; expected && i <= body.NUMPOINTS - 1; ++i) {
      const TGLVECTOR& q = body.POINTS[i].POS;
      if (std::isnan(q.X) || std::isnan(q.Y)) expected = false;
      want[0] = std::min(want[0], q.X);
      want[1] = std::min(want[1], q.Y);
      want[2] = std::max(want[2], q.X);
      want[3] = std::max(want[3], q.Y);
    }
    float got[4] = {7.0f, 7.0f, 7.0f, 7.0f};
    const bool boxed = GELVA2D_COLLISIONBOX(body, got[0], got[1], got[2], got[3]);
    ASSERT_EQ(boxed, expected) << "trial " << trial;
    if (!boxed) continue;
    ASSERT_EQ(std::memcmp(got, want, sizeof got), 0)
        << "trial " << trial << ": " << got[0] << " " << got[1] << " " << got[2] << " " << got[3];
    bool negative = false, positive = false;
    for (int i = 1; i <= body.NUMPOINTS - 1; ++i)
      if (body.POINTS[i].POS.X == 0.0f && (want[0] == 0.0f || want[2] == 0.0f))
        (std::signbit(body.POINTS[i].POS.X) ? negative : positive) = true;
    mixed_zero_boxes += negative && positive;
  }
  // The case where the order of the points decides came up many times.
  EXPECT_GT(mixed_zero_boxes, 100);
}
