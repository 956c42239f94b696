// Drops one inflated soft body into a box and prints where it comes to rest.

#include <gelva2d/softbody/body.h>

#include <cstdio>

namespace {

constexpr float FLOOR_Y = -12.0f;
constexpr float TIME_STEP = 0.01111f;  // seconds per step
constexpr int STEPS = 900;             // ten seconds: long enough to settle on the floor

// Bodies must start zero-filled: a global is.
GELVA2D_POLYGON BALL;

}  // namespace

int main() {
  // The box from (-10, -12) to (10, 8) with gravity pulling down.
  GELVA2D_IINITWORLD(-10.0f, FLOOR_Y, 10.0f, 8.0f, -9.81f);
  // A ring of 32 points of radius 0.52 at (0, 3), mass 1, blown up to a pressure of 85.
  BALL.SETPOLYGON(0.0f, 3.0f, 0.52f, 1.0f, 85.0f, 32);

  GELVA2D_UPDATE(TIME_STEP);
  for (int step = 0; step < STEPS; ++step) {
    BALL.BODY.UPDATE(GELVA2D_DELTA, GELVA2D_EANABLEALLAIR);
  }

  // The ring is points 1 to NUMPOINTS - 1; the last point is not on the outline.
  const GELVA2D_BODY& body = BALL.BODY;
  const int ring_points = body.NUMPOINTS - 1;
  double x = 0.0, y = 0.0;
  float lowest = body.POINTS[1].POS.Y;
  for (int i = 1; i <= ring_points; ++i) {
    x += body.POINTS[i].POS.X;
    y += body.POINTS[i].POS.Y;
    if (body.POINTS[i].POS.Y < lowest) lowest = body.POINTS[i].POS.Y;
  }
  std::printf("dropped at 0.00 3.00\n");
  std::printf("landed at %.2f %.2f\n", x / ring_points, y / ring_points);
  std::printf("lowest point %.2f, floor %.2f\n", lowest, FLOOR_Y);
  return 0;
}
