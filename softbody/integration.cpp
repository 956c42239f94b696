#include "softbody/body.h"

namespace {
constexpr double WALL_RESTITUTION = -0.1;  // across a wall that was hit: reversed, cut to a tenth
constexpr double WALL_FRICTION = 0.95;     // along a wall that was hit
constexpr float PRESSURE_STEPS = 100.0f;   // the pressure ramps up over this many steps

float Stored(double value) { return static_cast<float>(value); }
}  // namespace

void GELVA2D_BODY::ADDEULER(float DT) {
  const bool has_walls = MASS != 0.0f;
  for (int I = 1; I <= NUMPOINTS; ++I) {
    GELVA2D_POINT& p = POINTS[I];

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
  }
}

void GELVA2D_BODY::UPDATE(float DT, bool ALLAIR) {
  ADDACCUMOLATIONFORCE();
  ADDEULER(DT);
  if (ALLAIR) {
    PRESSURE = ULTIMATEPRESSURE;
  } else if (PRESSURE < ULTIMATEPRESSURE) {
    PRESSURE = Stored(PRESSURE + static_cast<double>(ULTIMATEPRESSURE) / PRESSURE_STEPS);
  }
}
