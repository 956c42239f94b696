#include <cstdint>
#include <cstring>

#include "softbody/body.h"
#include "softbody/watched_step.h"

namespace {
constexpr double WALL_RESTITUTION = -0.1;  // across a wall that was hit: reversed, cut to a tenth
constexpr double WALL_FRICTION = 0.95;     // along a wall that was hit
constexpr float PRESSURE_STEPS = 100.0f;   // the pressure ramps up over this many steps

float Stored(double value) {
  return static_cast<float>(value);
}

// 1 for an infinity or a NaN (every exponent bit set), 0 for a finite number.
std::uint32_t NotFinite(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return (bits & 0x7F800000u) == 0x7F800000u ? 1u : 0u;
}

// Semi-implicit Euler with damped bounces off the world box, point by point. WATCH: also answers
// whether every position and velocity came out finite, tested on the numbers just stored.
template <bool WATCH>
bool EulerStep(GELVA2D_BODY& body, float DT) {
  const TGLVECTOR& MIN = body.MIN;
  const TGLVECTOR& MAX = body.MAX;
  const bool has_walls = body.MASS != 0.0f;
  std::uint32_t not_finite = 0;
  for (int I = 1; I <= body.NUMPOINTS; ++I) {
    GELVA2D_POINT& p = body.POINTS[I];

    // X first: velocity, wall, position.
    p.VEL.X = Stored(p.VEL.X + static_cast<double>(p.FORCE.X) / GELVA2D_POINT_MASS * DT);
    float DRX = Stored(static_cast<double>(DT) * p.VEL.X);
    if (has_walls) {
      if (static_cast<double>(p.POS.X) + DRX < MIN.X) {
        DRX = Stored(static_cast<double>(MIN.X) - p.POS.X);
        p.VEL.X = Stored(p.VEL.X * WALL_RESTITUTION);
        p.VEL.Y = Stored(p.VEL.Y * WALL_FRICTION);
      } else if (static_cast<double>(p.POS.X) + DRX > MAX.X) {
        DRX = Stored(static_cast<double>(MAX.X) - p.POS.X);
        p.VEL.X = Stored(p.VEL.X * WALL_RESTITUTION);
        p.VEL.Y = Stored(p.VEL.Y * WALL_FRICTION);
      }
    }
    p.POS.X = Stored(static_cast<double>(p.POS.X) + DRX);

    // Then Y, from the Y velocity a side wall may have just reduced.
    p.VEL.Y = Stored(p.VEL.Y + static_cast<double>(p.FORCE.Y) / GELVA2D_POINT_MASS * DT);
    float DRY = Stored(static_cast<double>(DT) * p.VEL.Y);
    if (has_walls && static_cast<double>(p.POS.Y) + DRY < MIN.Y) {
      DRY = Stored(static_cast<double>(MIN.Y) - p.POS.Y);
      p.VEL.Y = Stored(p.VEL.Y * WALL_RESTITUTION);
      p.VEL.X = Stored(p.VEL.X * WALL_FRICTION);
    }
    if (has_walls && static_cast<double>(p.POS.Y) + DRY > MAX.Y) {
      DRY = Stored(static_cast<double>(MAX.Y) - p.POS.Y);
      p.VEL.Y = Stored(p.VEL.Y * WALL_RESTITUTION);
      p.VEL.X = Stored(p.VEL.X * WALL_FRICTION);
    }
    p.POS.Y = Stored(static_cast<double>(p.POS.Y) + DRY);

    // Remove any rounding excess: a movable body ends every step inside or on its box.
    if (has_walls) {
      if (p.POS.X < MIN.X) p.POS.X = MIN.X;
      if (p.POS.Y < MIN.Y) p.POS.Y = MIN.Y;
      if (p.POS.X > MAX.X) p.POS.X = MAX.X;
      if (p.POS.Y > MAX.Y) p.POS.Y = MAX.Y;
    }
    if constexpr (WATCH)
      not_finite |=
          NotFinite(p.POS.X) | NotFinite(p.POS.Y) | NotFinite(p.VEL.X) | NotFinite(p.VEL.Y);
  }
  return not_finite == 0;
}

void RampPressure(GELVA2D_BODY& body, bool ALLAIR) {
  if (ALLAIR) {
    body.PRESSURE = body.ULTIMATEPRESSURE;
  } else if (body.PRESSURE < body.ULTIMATEPRESSURE) {
    body.PRESSURE =
        Stored(body.PRESSURE + static_cast<double>(body.ULTIMATEPRESSURE) / PRESSURE_STEPS);
  }
}
}  // namespace

void GELVA2D_BODY::ADDEULER(float DT) {
  EulerStep<false>(*this, DT);
}

void GELVA2D_BODY::UPDATE(float DT, bool ALLAIR) {
  ADDACCUMOLATIONFORCE();
  ADDEULER(DT);
  RampPressure(*this, ALLAIR);
}

bool StepBodyWatchingNumbers(GELVA2D_BODY& body, float DT, bool ALLAIR) {
  body.ADDACCUMOLATIONFORCE();
  const bool finite = EulerStep<true>(body, DT);
  RampPressure(body, ALLAIR);
  return finite;
}
