// The ring test of a pair of plain rings against the collision test it stands for: both answers
// bit for bit on random rings of every size and shape, in every mode, whatever its hints say, and
// on the cases where segments only just meet.

#include "softbody/ring_collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "body_fixtures.h"
#include "plain_collision_check.h"
#include "random_bodies.h"
#include "softbody/collision.h"
#include "tests/support/case_name.h"

namespace {

// A body's ring points as the collision pass takes them, with room of its own.
struct TakenRing {
  std::vector<float> room;
  GELVA2D_RINGPOINTS ring{};
  bool taken = false;

  explicit TakenRing(const GELVA2D_BODY& body)
      : room(static_cast<std::size_t>(GELVA2D_RINGROOM(body.NUMPOINTS))) {
    taken = GELVA2D_TAKERINGPOINTS(body, room.data(), ring);
  }
};

bool RingPointsFinite(const GELVA2D_BODY& body) {
  for (int i = 1; i <= body.NUMPOINTS - 1; ++i)
    if (!std::isfinite(body.POINTS[i].POS.X) || !std::isfinite(body.POINTS[i].POS.Y)) return false;
  return true;
}

constexpr int MODES[] = {GELVA2D_QUAD, GELVA2D_VERTICAL_LINS, GELVA2D_HORIZONTAL_LINS, -1, 3};

// The answers the collision test gives for the tests asked for.
GELVA2D_RINGTESTS Expected(const GELVA2D_BODY& a, const GELVA2D_BODY& b, int mode, bool test_a,
                           bool test_b) {
  return {test_a && GELVA2D_TESTCOLLISION(a, b, mode).HIT,
          test_b && GELVA2D_TESTCOLLISION(b, a, mode).HIT};
}

class RingCollision : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimulationGlobals();
    InitDemoWorld();
  }
};

TEST_F(RingCollision, OnlyRingsAsSetPolygonBuildsThemArePlain) {
  for (int points : {3, 4, 5, 32, 127, 128}) {
    GELVA2D_POLYGON p = ZeroPolygon();
    p.SETPOLYGON(0, 0, 1, 1, 10, points);
    EXPECT_TRUE(GELVA2D_ISPLAINRING(p.BODY)) << points;
    GELVA2D_POLYGON turned = p;
    std::swap(turned.BODY.SPRINGS[points / 2].I, turned.BODY.SPRINGS[points / 2].J);
    EXPECT_FALSE(GELVA2D_ISPLAINRING(turned.BODY)) << points;
  }
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(0, 0, 1, 1, 10, 8);
  for (int numpoints : {-1, 0, 1, 2, GELVA2D_MAXPOINTS + 1}) {
    GELVA2D_POLYGON odd = p;
    odd.BODY.NUMPOINTS = numpoints;
    EXPECT_FALSE(GELVA2D_ISPLAINRING(odd.BODY)) << numpoints;
  }
  // The extra spring, tying the extra point, is not tested and may be anything.
  GELVA2D_POLYGON extra = p;
  extra.BODY.SPRINGS[9] = {3, 1, 0.5f, {}};
  EXPECT_TRUE(GELVA2D_ISPLAINRING(extra.BODY));
}

TEST_F(RingCollision, TakesRingPointsOnlyWhenAllAreFinite) {
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(2, -1, 1, 1, 10, 16);
  TakenRing taken(p.BODY);
  ASSERT_TRUE(taken.taken);
  float box[4];
  ASSERT_TRUE(GELVA2D_COLLISIONBOX(p.BODY, box[0], box[1], box[2], box[3]));
  EXPECT_EQ(taken.ring.MIN_X, box[0]);
  EXPECT_EQ(taken.ring.MIN_Y, box[1]);
  EXPECT_EQ(taken.ring.MAX_X, box[2]);
  EXPECT_EQ(taken.ring.MAX_Y, box[3]);
  EXPECT_EQ(taken.ring.X[15], p.BODY.POINTS[16].POS.X);
  for (float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    GELVA2D_POLYGON spoilt = p;
    spoilt.BODY.POINTS[7].POS.Y = odd;
    EXPECT_FALSE(TakenRing(spoilt.BODY).taken) << odd;
  }
  // The extra point is not a ring point.
  GELVA2D_POLYGON extra = p;
  extra.BODY.POINTS[17].POS.X = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(TakenRing(extra.BODY).taken);
}

TEST_F(RingCollision, AnswersAsTheCollisionTestOnRandomRings) {
  BodyMaker maker(20261213);
  std::mt19937 random(5);
  constexpr int PAIRS = 40000;
  // Hints carried from pair to pair: mostly those of other rings, of other sizes, and now and then
  // anything at all. They may speed a test up, never change it.
  GELVA2D_RINGHINTS hints{0, 0};
  long tests = 0, hits = 0, plain_checked = 0;
  int failures = 0;
  for (int pair = 0; pair < PAIRS && failures < 5; ++pair) {
    const BodyPair bodies = maker.Pair();
    const GELVA2D_BODY& a = bodies.first.BODY;
    const GELVA2D_BODY& b = bodies.second.BODY;
    if (!GELVA2D_ISPLAINRING(a) || !GELVA2D_ISPLAINRING(b)) continue;
    const TakenRing ring_a(a), ring_b(b);
    ASSERT_EQ(ring_a.taken, RingPointsFinite(a));
    ASSERT_EQ(ring_b.taken, RingPointsFinite(b));
    if (!ring_a.taken || !ring_b.taken) continue;
    for (int mode : MODES) {
      const bool test_a = random() % 4 != 0, test_b = random() % 4 != 0;
      if (random() % 8 == 0) hints = {static_cast<std::uint32_t>(random()), 0};
      GELVA2D_RINGHINTS none{0, 0};
      const GELVA2D_RINGTESTS expected = Expected(a, b, mode, test_a, test_b);
      const GELVA2D_RINGTESTS fresh =
          GELVA2D_TESTRINGS(ring_a.ring, ring_b.ring, mode, test_a, test_b, none);
      const GELVA2D_RINGTESTS hinted =
          GELVA2D_TESTRINGS(ring_a.ring, ring_b.ring, mode, test_a, test_b, hints);
      // Again with the hints the test just left: the crossings it found.
      const GELVA2D_RINGTESTS again =
          GELVA2D_TESTRINGS(ring_a.ring, ring_b.ring, mode, test_a, test_b, hints);
      for (const GELVA2D_RINGTESTS& got : {fresh, hinted, again}) {
        if (got.FIRST_HITS != expected.FIRST_HITS || got.SECOND_HITS != expected.SECOND_HITS) {
          ++failures;
          ADD_FAILURE() << "pair " << pair << ": " << Name(bodies.shape1) << " (" << a.NUMPOINTS
                        << " points) and " << Name(bodies.shape2) << " (" << b.NUMPOINTS
                        << " points) at (" << bodies.dx << ", " << bodies.dy << "), mode " << mode
                        << ": " << got.FIRST_HITS << got.SECOND_HITS << " instead of "
                        << expected.FIRST_HITS << expected.SECOND_HITS;
          break;
        }
      }
      // The collision test itself against the plain loop, now and then, so that this test does
      // not rest on the other alone.
      if (pair % 16 == 0 && test_a) {
        EXPECT_EQ(expected.FIRST_HITS, PlainCheckCollision(a, b, mode)) << "pair " << pair;
        ++plain_checked;
      }
      tests += test_a + test_b;
      hits += expected.FIRST_HITS + expected.SECOND_HITS;
    }
  }
  // Hits and misses were both met often.
  EXPECT_GT(tests, 100000);
  EXPECT_GT(hits, tests / 10);
  EXPECT_LT(hits, tests * 9 / 10);
  EXPECT_GT(plain_checked, 1000);
}

// ---- Segments that only just meet ---------------------------------------------------------------

// Two rings given by their points, as SETPOLYGON would have joined them.
GELVA2D_POLYGON RingThrough(const std::vector<TGLVECTOR>& points) {
  GELVA2D_POLYGON p = ZeroPolygon();
  const int n = static_cast<int>(points.size());
  p.SETPOLYGON(0, 0, 1, 1, 10, n);
  for (int i = 1; i <= n; ++i) p.BODY.POINTS[i].POS = points[static_cast<std::size_t>(i - 1)];
  p.BODY.POINTS[n + 1].POS = points[0];
  return p;
}

std::vector<TGLVECTOR> Square(float x, float y, float side) {
  return {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}};
}

// The same points numbered from another one.
std::vector<TGLVECTOR> Renumbered(std::vector<TGLVECTOR> points, int first) {
  std::rotate(points.begin(), points.begin() + first, points.end());
  return points;
}

// Point i of a regular polygon of N points around (X, Y).
std::vector<TGLVECTOR> Polygon(float x, float y, float radius, int n) {
  std::vector<TGLVECTOR> points;
  for (int i = 0; i < n; ++i) {
    const double angle = 6.283185307179586 * i / n;
    points.push_back({static_cast<float>(x + radius * std::cos(angle)),
                      static_cast<float>(y + radius * std::sin(angle)), 0});
  }
  return points;
}

struct JustMeeting {
  const char* name;
  std::vector<TGLVECTOR> first, second;
};

void PrintTo(const JustMeeting& c, std::ostream* os) {
  *os << c.name;
}

class RingsJustMeeting : public RingCollision, public ::testing::WithParamInterface<JustMeeting> {};

TEST_P(RingsJustMeeting, AnswerAsTheCollisionTest) {
  const GELVA2D_POLYGON a = RingThrough(GetParam().first), b = RingThrough(GetParam().second);
  const TakenRing ring_a(a.BODY), ring_b(b.BODY);
  ASSERT_TRUE(ring_a.taken && ring_b.taken);
  for (int mode : MODES) {
    GELVA2D_RINGHINTS hints{0, 0};
    for (int round = 0; round < 2; ++round) {  // the second round with the hints of the first
      const GELVA2D_RINGTESTS got =
          GELVA2D_TESTRINGS(ring_a.ring, ring_b.ring, mode, true, true, hints);
      EXPECT_EQ(got.FIRST_HITS, PlainCheckCollision(a.BODY, b.BODY, mode)) << "mode " << mode;
      EXPECT_EQ(got.SECOND_HITS, PlainCheckCollision(b.BODY, a.BODY, mode)) << "mode " << mode;
    }
  }
}

// ---- Rings that only just part -----------------------------------------------------------------

// Rings that are far apart are answered without looking at their segments; the float test finds
// crossings a rounding beyond the segments' ends, so the answer must stay the test's own as rings
// part, whatever their size and scale. For each case the place where the second ring, moved
// away along a line, stops being hit is found, and the rings are compared there and from just
// beyond it to far away.
struct Parting {
  const char* name;
  int points;           // of each ring
  float radius;         // of each ring
  float jitter;         // how far each point strays from the circle, as a share of the radius
  float offset = 0.0f;  // how far from the world's origin the rings stand, along x
};

void PrintTo(const Parting& c, std::ostream* os) {
  *os << c.name;
}

class RingsParting : public RingCollision, public ::testing::WithParamInterface<Parting> {};

// A ring of N points on a circle of RADIUS around (X, Y), each moved in or out by JITTER times the
// radius at most.
std::vector<TGLVECTOR> JitteredRing(double x, double y, double radius, int n, double jitter,
                                    std::mt19937& random) {
  std::uniform_real_distribution<double> stray(-jitter, jitter);
  std::vector<TGLVECTOR> points;
  for (int i = 0; i < n; ++i) {
    const double angle = 6.283185307179586 * i / n, r = radius * (1.0 + stray(random));
    points.push_back({static_cast<float>(x + r * std::cos(angle)),
                      static_cast<float>(y + r * std::sin(angle)), 0});
  }
  return points;
}

TEST_P(RingsParting, AnswerAsTheCollisionTest) {
  const Parting& c = GetParam();
  std::mt19937 random(static_cast<unsigned>(c.points * 7919 + c.radius * 13));
  std::uniform_real_distribution<double> turn(0.0, 6.283185307179586);
  int compared = 0, hits = 0;
  for (int line = 0; line < 6; ++line) {
    // Every other line at right angles to a pair of facing sides, where rings of the same shape
    // part along the line between their centres (as far as their points' rounding lets them).
    const double angle =
        line % 2 == 0 ? turn(random) : 3.141592653589793 / c.points * (2 * (random() % 8) + 1);
    const double cx = std::cos(angle), cy = std::sin(angle);
    const double origin_x = c.offset + 3.0 * c.radius, origin_y = -2.0 * c.radius;
    const std::vector<TGLVECTOR> first_points =
        JitteredRing(origin_x, origin_y, c.radius, c.points, c.jitter, random);
    const GELVA2D_POLYGON first = RingThrough(first_points);
    const unsigned seed = static_cast<unsigned>(random());
    auto second_at = [&](double distance) {
      std::mt19937 same(seed);  // the same shape wherever it stands
      return RingThrough(JitteredRing(origin_x + distance * cx, origin_y + distance * cy, c.radius,
                                      c.points, c.jitter, same));
    };
    auto hit = [&](double distance) {
      return GELVA2D_TESTCOLLISION(first.BODY, second_at(distance).BODY, GELVA2D_QUAD).HIT;
    };
    // From touching to apart: the last distance that hits and the first that does not.
    double touching = 0.0, apart = 4.0 * c.radius;
    ASSERT_TRUE(hit(touching));
    ASSERT_FALSE(hit(apart));
    for (int step = 0; step < 80 && touching < apart; ++step) {
      const double middle = 0.5 * (touching + apart);
      if (middle <= touching || middle >= apart) break;
      (hit(middle) ? touching : apart) = middle;
    }
    std::vector<double> distances = {touching, apart};
    for (int k = 0; k <= 40; k += 2) distances.push_back(apart + (apart - touching + 1e-30) * k);
    for (int k = 1; k <= 30; ++k) distances.push_back(apart * (1.0 + std::ldexp(1.0, -k)));
    for (const double distance : distances) {
      const GELVA2D_POLYGON second = second_at(distance);
      const TakenRing ring_a(first.BODY), ring_b(second.BODY);
      ASSERT_TRUE(ring_a.taken && ring_b.taken);
      for (int mode : MODES) {
        GELVA2D_RINGHINTS hints{0, 0};
        const GELVA2D_RINGTESTS expected = Expected(first.BODY, second.BODY, mode, true, true);
        const GELVA2D_RINGTESTS got =
            GELVA2D_TESTRINGS(ring_a.ring, ring_b.ring, mode, true, true, hints);
        EXPECT_EQ(got.FIRST_HITS, expected.FIRST_HITS)
            << "line " << line << ", distance " << distance << ", mode " << mode;
        EXPECT_EQ(got.SECOND_HITS, expected.SECOND_HITS)
            << "line " << line << ", distance " << distance << ", mode " << mode;
        ++compared;
        hits += expected.FIRST_HITS + expected.SECOND_HITS;
      }
    }
  }
  EXPECT_GT(hits, 0);
  EXPECT_GT(compared, 6 * 50);
}

INSTANTIATE_TEST_SUITE_P(Cases, RingsParting,
                         ::testing::Values(Parting{"FivePointsTiny", 5, 1e-3f, 0.0f},
                                           Parting{"EightPointsRound", 8, 0.4f, 0.0f},
                                           Parting{"ThirtyTwoPointsRound", 32, 0.4f, 0.0f},
                                           Parting{"ThirtyTwoPointsJittered", 32, 0.4f, 0.1f},
                                           Parting{"ThirtyTwoPointsLarge", 32, 30.0f, 0.05f},
                                           Parting{"ThirtyTwoPointsHuge", 32, 400.0f, 0.05f},
                                           Parting{"MostPointsJittered", 128, 2.0f, 0.2f},
                                           Parting{"ThirtyTwoPointsFarOut", 32, 0.4f, 0.05f, 3e3f},
                                           Parting{"ThirtyTwoPointsLargeFarOut", 32, 30.0f, 0.05f,
                                                   -1e5f}),
                         CaseName());

const float EDGE_THIRD = 1.0f / 3.0f;

INSTANTIATE_TEST_SUITE_P(
    Cases, RingsJustMeeting,
    ::testing::Values(
        // Squares side by side: the shared side is two collinear overlapping outline edges, with
        // end points in common; the chords of one end on the other's outline.
        JustMeeting{"SquaresSharingASide", Square(0, 0, 1), Square(1, 0, 1)},
        JustMeeting{"SquaresSharingHalfASide", Square(0, 0, 1), Square(1, 0.5f, 1)},
        // Corner on corner: the segments meet end to end only.
        JustMeeting{"SquaresCornerToCorner", Square(0, 0, 1), Square(1, 1, 1)},
        // A corner exactly on the other's side: crossing exactly at an end point.
        JustMeeting{"CornerOnASide",
                    Square(0, 0, 1),
                    {{1, 0.5f, 0}, {2, 0, 0}, {2.5f, 0.5f, 0}, {2, 1, 0}}},
        JustMeeting{"CornerOnASideAtAThird",
                    Square(0, 0, 3),
                    {{3, EDGE_THIRD * 3, 0}, {4, 0, 0}, {5, 1, 0}, {4, 2, 0}}},
        // Sides on one line, end to end without overlapping, and overlapping.
        JustMeeting{"SidesEndToEndOnOneLine", Square(0, 0, 1), Square(1, -1, 1)},
        JustMeeting{"OneRingOnTheOther", Polygon(0, 0, 1, 12), Polygon(0, 0, 1, 12)},
        JustMeeting{"OneRingRenumberedOnTheOther", Polygon(0, 0, 1, 12),
                    Renumbered(Polygon(0, 0, 1, 12), 5)},
        // A ring collapsed to one point, on the other's outline and inside it.
        JustMeeting{"PointOnTheOutline", Square(0, 0, 1),
                    std::vector<TGLVECTOR>(8, TGLVECTOR{1, 0.5f, 0})},
        JustMeeting{"PointInside", Square(0, 0, 1),
                    std::vector<TGLVECTOR>(8, TGLVECTOR{0.5f, 0.5f, 0})},
        // Every point of one ring on one line through the other.
        JustMeeting{"FlatRingThrough",
                    Polygon(0, 0, 1, 16),
                    {{-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0.5f, 0, 0}}},
        // Boxes that only touch, and rings a hair apart.
        JustMeeting{"BoxesTouching", Polygon(0, 0, 1, 32), Polygon(2, 0, 1, 32)},
        JustMeeting{"AHairApart", Square(0, 0, 1), Square(std::nextafter(1.0f, 2.0f), 0.25f, 1)},
        // Coordinates whose products overflow a float: D is infinite.
        JustMeeting{"HugeSquares", Square(-3e38f, -3e38f, 3e38f), Square(-1e38f, -1e38f, 3e38f)}),
    CaseName());

}  // namespace
