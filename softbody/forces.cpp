#include <cmath>

#include "softbody/body.h"
#include "window/framework_state.h"

namespace {
constexpr double MOUSE_SPRING_STIFFNESS = 22.0;
constexpr double MOUSE_SPRING_REST_LENGTH = 2.2;
constexpr double MOUSE_SPRING_DAMPING = 54.0;
constexpr double VOLUME_FACTOR = 0.5;

// Distance between two stored positions, from differences formed in double, rounded to float.
float Distance(double dx, double dy) {
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// The pull of the mouse spring on the grabbed point towards the anchor, subtracted from its force.
void AddMouseSpringForce(const GELVA2D_BODY& body, GELVA2D_POINT& point) {
  const double dx = static_cast<double>(point.POS.X) - body.MOUSE.X;
  const double dy = static_cast<double>(point.POS.Y) - body.MOUSE.Y;
  const float R12D = Distance(dx, dy);
  // A point exactly on the anchor has no direction to be pulled in: no force.
  if (R12D == 0.0f) return;
  const float HF =
      static_cast<float>((dx * point.VEL.X + dy * point.VEL.Y) * MOUSE_SPRING_DAMPING / R12D +
                         (R12D - MOUSE_SPRING_REST_LENGTH) * MOUSE_SPRING_STIFFNESS);
  const float force_x = static_cast<float>(dx / R12D * HF);
  const float force_y = static_cast<float>(dy / R12D * HF);
  point.FORCE.X = static_cast<float>(static_cast<double>(point.FORCE.X) - force_x);
  point.FORCE.Y = static_cast<float>(static_cast<double>(point.FORCE.Y) - force_y);
}

// Each spring's length, measured in pass 2. Positions stay put through all passes, so pass 3
// reuses them instead of measuring again.
struct SpringMeasures {
  float length[GELVA2D_MAXPOINTS];
};

// Pass 1: every force starts as gravity (only once the body is fully inflated), and the grabbed
// point feels the mouse spring.
void StartWithGravityAndMouseSpring(GELVA2D_BODY& body) {
  const float gravity_on =
      (static_cast<double>(body.PRESSURE) - body.ULTIMATEPRESSURE >= 0.0) ? 1.0f : 0.0f;
  for (int I = 1; I <= body.NUMPOINTS; ++I) {
    GELVA2D_POINT& point = body.POINTS[I];
    point.FORCE.X = 0.0f;
    point.FORCE.Y = static_cast<float>(static_cast<double>(body.GRAVITY) * body.MASS * gravity_on);
    if (LEFTMOUSEDOWN && I == body.CLOSEPOINT && body.MASS != 0.0f && body.ENABLEMOUSESPRING)
      AddMouseSpringForce(body, point);
  }
}

// Pass 2: damped springs, every spring's outward normal, and the volume measure over the ring's
// springs only: half of |dx| * |dy| per spring, not the enclosed area. The measure is a sum in
// order, each term waiting on the one before; summed here, it waits while the springs' divisions
// run rather than after them. Returns it.
float AddSpringForces(GELVA2D_BODY& body, SpringMeasures& measures) {
  const int ring_springs = body.NUMPOINTS - 1;
  float VOLUME = 0.0f;
  for (int I = 1; I <= body.NUMPOINTS; ++I) {
    GELVA2D_SPRING& spring = body.SPRINGS[I];
    GELVA2D_POINT& a = body.POINTS[spring.I];
    GELVA2D_POINT& b = body.POINTS[spring.J];
    const double dx = static_cast<double>(a.POS.X) - b.POS.X;
    const double dy = static_cast<double>(a.POS.Y) - b.POS.Y;
    const float R12D = Distance(dx, dy);
    measures.length[I - 1] = R12D;
    if (R12D != 0.0f) {
      const float v12_x = static_cast<float>(static_cast<double>(a.VEL.X) - b.VEL.X);
      const float v12_y = static_cast<float>(static_cast<double>(a.VEL.Y) - b.VEL.Y);
      const float HF = static_cast<float>((dx * v12_x + dy * v12_y) * GELVA2D_KSD / R12D +
                                          (static_cast<double>(R12D) - spring.LENGTH) * GELVA2D_KS);
      const float force_x = static_cast<float>(dx / R12D * HF);
      const float force_y = static_cast<float>(dy / R12D * HF);
      a.FORCE.X = static_cast<float>(static_cast<double>(a.FORCE.X) - force_x);
      a.FORCE.Y = static_cast<float>(static_cast<double>(a.FORCE.Y) - force_y);
      b.FORCE.X = static_cast<float>(static_cast<double>(b.FORCE.X) + force_x);
      b.FORCE.Y = static_cast<float>(static_cast<double>(b.FORCE.Y) + force_y);
      spring.NORM.X = static_cast<float>(dy / R12D);
      spring.NORM.Y = static_cast<float>(-dx / R12D);
    } else {
      // Coinciding ends have no direction: the normal is (0, 0) rather than 0/0.
      spring.NORM.X = 0.0f;
      spring.NORM.Y = 0.0f;
    }
    if (I <= ring_springs)
      VOLUME =
          static_cast<float>(VOLUME + VOLUME_FACTOR * std::fabs(dx) *
                                          std::fabs(static_cast<double>(spring.NORM.X)) * R12D);
  }
  return VOLUME;
}

// Pass 3: gas pressure along each ring spring's outward normal, in full on both ends.
// With no volume (a flat or axis-aligned ring) the pressure term has no finite value and adds
// nothing.
void AddPressureForces(GELVA2D_BODY& body, const SpringMeasures& measures, float VOLUME) {
  if (VOLUME == 0.0f) return;
  const int ring_springs = body.NUMPOINTS - 1;
  // Taken once rather than for every spring: the compiler may not divide before the loop on its
  // own, nor keep the pressure in a register across the stores to the forces.
  const double inverse_volume = 1.0 / VOLUME;
  const double pressure = body.PRESSURE;
  for (int I = 1; I <= ring_springs; ++I) {
    const GELVA2D_SPRING& spring = body.SPRINGS[I];
    GELVA2D_POINT& a = body.POINTS[spring.I];
    GELVA2D_POINT& b = body.POINTS[spring.J];
    const float R12D = measures.length[I - 1];
    const float PRESSUREFORCE = static_cast<float>(inverse_volume * (pressure * R12D));
    if (!std::isfinite(PRESSUREFORCE)) continue;
    a.FORCE.X = static_cast<float>(a.FORCE.X + static_cast<double>(PRESSUREFORCE) * spring.NORM.X);
    a.FORCE.Y = static_cast<float>(a.FORCE.Y + static_cast<double>(PRESSUREFORCE) * spring.NORM.Y);
    b.FORCE.X = static_cast<float>(b.FORCE.X + static_cast<double>(PRESSUREFORCE) * spring.NORM.X);
    b.FORCE.Y = static_cast<float>(b.FORCE.Y + static_cast<double>(PRESSUREFORCE) * spring.NORM.Y);
  }
}

}  // namespace

void GELVA2D_BODY::ADDACCUMOLATIONFORCE() {
  SpringMeasures measures;
  StartWithGravityAndMouseSpring(*this);
  const float VOLUME = AddSpringForces(*this, measures);
  AddPressureForces(*this, measures, VOLUME);
}
