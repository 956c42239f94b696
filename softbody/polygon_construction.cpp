#include "softbody/body.h"
#include "softbody/ring_point.h"
#include "support/fatal.h"

void GELVA2D_POLYGON::SETPOLYGON(float X, float Y, float RADIUS, float MASS, float PRESSURE,
                                 std::int32_t NUMPOINTS) {
  // Fewer than 3 points enclose no area; more than 128 would make the extra spring reach past
  // the last point slot.
  if (NUMPOINTS < GELVA2D_MIN_RING_POINTS || NUMPOINTS > GELVA2D_MAX_RING_POINTS)
    FatalValueOutOfRange("SETPOLYGON point count", NUMPOINTS, GELVA2D_MIN_RING_POINTS,
                         GELVA2D_MAX_RING_POINTS);

  BODY.INTBODY(MASS, PRESSURE, NUMPOINTS);
  BODY.INTWORLD(GELVA2D_MIN.X, GELVA2D_MIN.Y, GELVA2D_MAX.X, GELVA2D_MAX.Y, GELVA2D_GRAVITY.Y);

  // Points on the circle, clockwise on screen from one step past the top; the last one (the
  // extra point) lands on top of point 1.
  const int ring = BODY.NUMPOINTS - 1;
  for (int I = 1; I <= BODY.NUMPOINTS; ++I) {
    const TGLVECTOR at = RingPoint(ring, I, RADIUS, X, Y);
    BODY.POINTS[I].POS.X = at.X;
    BODY.POINTS[I].POS.Y = at.Y;
  }

  for (int I = 1; I <= BODY.NUMPOINTS; ++I) BODY.ADDSPRING(I, I + 1, I);
  // Replace spring N (N to N + 1) by the spring that closes the ring (N to 1).
  BODY.ADDSPRING(NUMPOINTS, 1, NUMPOINTS);
}
