#pragma once
// Random bodies for the collision tests: rings as SETPOLYGON builds them and many shapes the
// simulation should never meet, alone or placed against each other.

#include <cmath>
#include <iterator>
#include <limits>
#include <random>

#include "body_fixtures.h"
#include "softbody/body.h"

enum class Shape {
  ROUND_RING,      // a ring as SETPOLYGON builds it
  JITTERED_RING,   // its points moved a little
  SELF_CROSSING,   // points anywhere in a box: springs cross each other
  ON_A_GRID,       // coordinates on a coarse grid: many parallel and collinear springs,
                   // shared end points, boxes that only touch
  COINCIDENT,      // runs of points on the same spot: zero-length springs
  COLLINEAR,       // every point on one straight line
  ZERO_SIZE,       // every point on one spot
  HUGE,            // coordinates whose products overflow a float
  WITH_NAN,        // one coordinate not a number
  WITH_INFINITY,   // one coordinate infinite
  TOO_FEW_POINTS,  // NUMPOINTS below 3: nothing to test
  RANDOM_SPRINGS,  // springs joining random ring points instead of neighbours
};
constexpr Shape SHAPES[] = {Shape::ROUND_RING,    Shape::JITTERED_RING,  Shape::SELF_CROSSING,
                            Shape::ON_A_GRID,     Shape::COINCIDENT,     Shape::COLLINEAR,
                            Shape::ZERO_SIZE,     Shape::HUGE,           Shape::WITH_NAN,
                            Shape::WITH_INFINITY, Shape::TOO_FEW_POINTS, Shape::RANDOM_SPRINGS};
// How often each shape is drawn, in the order above: mostly bodies that can occur.
constexpr double SHAPE_WEIGHTS[] = {6, 6, 4, 6, 3, 2, 1, 1, 0.5, 0.5, 0.5, 2};

inline const char* Name(Shape shape) {
  switch (shape) {
    case Shape::ROUND_RING:
      return "round ring";
    case Shape::JITTERED_RING:
      return "jittered ring";
    case Shape::SELF_CROSSING:
      return "self-crossing ring";
    case Shape::ON_A_GRID:
      return "ring on a grid";
    case Shape::COINCIDENT:
      return "coincident points";
    case Shape::COLLINEAR:
      return "collinear points";
    case Shape::ZERO_SIZE:
      return "zero-size body";
    case Shape::HUGE:
      return "huge coordinates";
    case Shape::WITH_NAN:
      return "a NaN coordinate";
    case Shape::WITH_INFINITY:
      return "an infinite coordinate";
    case Shape::TOO_FEW_POINTS:
      return "too few points";
    case Shape::RANDOM_SPRINGS:
      return "random springs";
  }
  return "?";
}

struct BodyPair;

class BodyMaker {
 public:
  explicit BodyMaker(unsigned seed) : random_(seed) {}

  Shape AnyShape() {
    std::discrete_distribution<int> pick(std::begin(SHAPE_WEIGHTS), std::end(SHAPE_WEIGHTS));
    return SHAPES[pick(random_)];
  }

  // A body of SHAPE around (CX, CY), of about SIZE across.
  GELVA2D_POLYGON Make(Shape shape, float cx, float cy, float size) {
    // Mostly small rings keep the plain loop quick; now and then the largest ones.
    const int n = Uniform(0, 40) == 0 ? Uniform(100, 128) : Uniform(3, 34);
    GELVA2D_POLYGON p = ZeroPolygon();
    p.SETPOLYGON(cx, cy, size / 2, 1, 85, n);
    GELVA2D_BODY& b = p.BODY;
    auto set = [&](int i, float x, float y) { b.POINTS[i].POS = {x, y, 0.0f}; };
    const float grid = size / 4;
    const int nan_point = Uniform(1, n + 1);
    switch (shape) {
      case Shape::ROUND_RING:
        break;
      case Shape::JITTERED_RING:
        for (int i = 1; i <= n; ++i)
          set(i, b.POINTS[i].POS.X + Real(-size / 8, size / 8),
              b.POINTS[i].POS.Y + Real(-size / 8, size / 8));
        break;
      case Shape::SELF_CROSSING:
        for (int i = 1; i <= n; ++i)
          set(i, cx + Real(-size / 2, size / 2), cy + Real(-size / 2, size / 2));
        break;
      case Shape::ON_A_GRID:
        for (int i = 1; i <= n; ++i)
          set(i, cx + grid * static_cast<float>(Uniform(-2, 2)),
              cy + grid * static_cast<float>(Uniform(-2, 2)));
        break;
      case Shape::COINCIDENT:
        for (int i = 2; i <= n; ++i)
          if (Uniform(0, 2) != 0) b.POINTS[i].POS = b.POINTS[i - 1].POS;
        break;
      case Shape::COLLINEAR: {
        const float dx = Real(-1, 1), dy = Uniform(0, 2) == 0 ? 0.0f : Real(-1, 1);
        for (int i = 1; i <= n; ++i) {
          const float t = Real(-size / 2, size / 2);
          set(i, cx + t * dx, cy + t * dy);
        }
        break;
      }
      case Shape::ZERO_SIZE:
        for (int i = 1; i <= n; ++i) set(i, cx, cy);
        break;
      case Shape::HUGE:
        for (int i = 1; i <= n; ++i)
          set(i, Real(-3e38f, 3e38f), Uniform(0, 1) == 0 ? Real(-3e38f, 3e38f) : cy);
        break;
      case Shape::WITH_NAN:
        set(nan_point, std::numeric_limits<float>::quiet_NaN(), b.POINTS[nan_point].POS.Y);
        break;
      case Shape::WITH_INFINITY:
        set(nan_point, b.POINTS[nan_point].POS.X,
            Uniform(0, 1) == 0 ? std::numeric_limits<float>::infinity()
                               : -std::numeric_limits<float>::infinity());
        break;
      case Shape::TOO_FEW_POINTS:
        b.NUMPOINTS = Uniform(0, 2);
        break;
      case Shape::RANDOM_SPRINGS:
        for (int k = 1; k <= n; ++k) {
          b.SPRINGS[k].I = Uniform(1, n);
          b.SPRINGS[k].J = Uniform(1, n);
        }
        break;
    }
    // The extra point sits on point 1, as after construction, unless the shape moved it.
    if (shape != Shape::WITH_NAN && shape != Shape::WITH_INFINITY && shape != Shape::TOO_FEW_POINTS)
      b.POINTS[n + 1].POS = b.POINTS[1].POS;
    return p;
  }

  // Two bodies placed against each other (below).
  BodyPair Pair();

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  float Real(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random_);
  }

 private:
  std::mt19937 random_;
};

// Two bodies of any shapes, the second placed from far apart through just touching to inside the
// first; grid bodies sit on the grid too, so that boxes and segments meet exactly.
struct BodyPair {
  GELVA2D_POLYGON first, second;
  Shape shape1, shape2;
  float dx, dy;  // where the second body's centre is; the first's is the origin
};

inline BodyPair BodyMaker::Pair() {
  BodyPair pair;
  pair.shape1 = AnyShape();
  pair.shape2 = AnyShape();
  const float size1 = Real(0.5f, 4), size2 = Real(0.5f, 4);
  const float reach = (size1 + size2) / 2 * Real(0, 2.5f);
  const float angle = Real(0, 6.2831853f);
  const bool on_grid = pair.shape1 == Shape::ON_A_GRID && pair.shape2 == Shape::ON_A_GRID;
  pair.dx = on_grid ? 0.5f * Uniform(-12, 12) : reach * std::cos(angle);
  pair.dy = on_grid ? 0.5f * Uniform(-12, 12) : reach * std::sin(angle);
  pair.first = Make(pair.shape1, 0, 0, on_grid ? 2 : size1);
  pair.second = Make(pair.shape2, pair.dx, pair.dy, on_grid ? 2 : size2);
  return pair;
}
