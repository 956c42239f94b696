#pragma once
// The soft-body records, module constants and world settings.
//
// A body built for n ring points has NUMPOINTS = n + 1: points and springs 1 to n form the
// closed ring, point n + 1 is an extra point made on top of point 1, and spring n + 1 ties it to
// point n + 2, which nothing moves. Arrays are 1-based with room for 130 entries.

#include <cstdint>

#include "geometry/vector.h"
#include "support/checked_array.h"

// ---- Module constants -----------------------------------------------------------------------
constexpr std::int32_t GELVA2D_POINT_MASS = 1;
constexpr std::int32_t GELVA2D_KS = 1755;
constexpr std::int32_t GELVA2D_KSD = 35;
// Collision test modes: which edges of the first body are tested.
constexpr std::int32_t GELVA2D_QUAD = 0;
constexpr std::int32_t GELVA2D_VERTICAL_LINS = 1;
constexpr std::int32_t GELVA2D_HORIZONTAL_LINS = 2;

constexpr int GELVA2D_MAXPOINTS = 130;
// Ring sizes SETPOLYGON accepts: the extra spring reaches point n + 2, which must stay <= 130.
constexpr std::int32_t GELVA2D_MIN_RING_POINTS = 3;
constexpr std::int32_t GELVA2D_MAX_RING_POINTS = 128;

// ---- Records --------------------------------------------------------------------------------
struct GELVA2D_POINT {
  TGLVECTOR POS;    // world units
  TGLVECTOR VEL;    // world units per second
  TGLVECTOR FORCE;  // accumulated for the current step
};

struct GELVA2D_SPRING {
  std::int32_t I;  // first end point (index into POINTS)
  std::int32_t J;  // second end point
  float LENGTH;    // rest length, fixed when the spring is made
  TGLVECTOR NORM;  // unit normal of the current direction, recomputed every step
};

struct GELVA2D_BODY {
  CheckedArray<GELVA2D_POINT, 1, GELVA2D_MAXPOINTS, "POINTS"> POINTS;
  CheckedArray<GELVA2D_SPRING, 1, GELVA2D_MAXPOINTS, "SPRINGS"> SPRINGS;
  // Last push each point received from the collision response.
  CheckedArray<TGLVECTOR, 1, GELVA2D_MAXPOINTS, "GRAVITYPOINT"> GRAVITYPOINT;
  std::int32_t NUMPOINTS;   // ring points + 1
  TGLVECTOR MIN;            // the body's copy of the world's lower-left corner
  TGLVECTOR MAX;            // the body's copy of the world's upper-right corner
  float GRAVITY;            // the body's copy of the world's vertical gravity
  float MASS;               // gravity factor; 0 marks an immovable body
  float PRESSURE;           // current gas pressure, ramps up to ULTIMATEPRESSURE
  float ULTIMATEPRESSURE;   // target gas pressure
  TGLVECTOR MOUSE;          // mouse-spring anchor in world coordinates
  std::int32_t CLOSEPOINT;  // the point the mouse spring pulls
  bool ENABLEMOUSESPRING;   // whether this body's mouse spring acts

  // Push vector for a collision response: (POINT2 - POINT1) / (MMAX * 0.6673 * MMIN).
  TGLVECTOR ADDGRAVITYPOINT(TGLVECTOR POINT1, TGLVECTOR POINT2, float MMAX, float MMIN) const;
  // Makes spring ID from point I to point J with their current distance as rest length.
  void ADDSPRING(std::int32_t I, std::int32_t J, std::int32_t ID);
  // Gravity, mouse spring, damped springs and gas pressure into every point's FORCE.
  void ADDACCUMOLATIONFORCE();
  // Semi-implicit Euler step with damped bounces off the world box.
  void ADDEULER(float DT);
  // Chooses the ring point nearest the mouse-spring anchor.
  void FINDCLOSESTPOINT();
  void INTWORLD(float X1, float Y1, float X2, float Y2, float GRAVITY);
  void INTBODY(float MASS, float PRESSURE, std::int32_t NUMPOINTS);
  // One simulation step: forces, integration, pressure ramp.
  void UPDATE(float DT, bool ALLAIR);
  // Moves the anchor to the mouse (button held) or re-chooses the point (button up).
  // Defined with the drawing code: it un-projects the mouse position.
  void ADDMOUSESPRING();
};

struct GELVA2D_POLYGON {
  GELVA2D_BODY BODY;

  // Builds a ring of NUMPOINTS points (3 to 128) on a circle, closed by springs.
  void SETPOLYGON(float X, float Y, float RADIUS, float MASS, float PRESSURE,
                  std::int32_t NUMPOINTS);
  // Steps the body once and draws it. Defined with the drawing code.
  void DRAW(float R, float G, float B, float A, float TSIZE, bool DEBUG);
  // DRAW for a body already stepped this frame: the same GL calls, the mouse spring re-anchored
  // in the same place, without the step.
  void DRAWSTEPPED(float R, float G, float B, float A, float TSIZE, bool DEBUG);
  // Draws the body as it stands, neither stepping it nor moving its mouse spring (a paused world).
  void DRAWSTILL(float R, float G, float B, float A, float TSIZE, bool DEBUG) const;
};

// ---- World settings (zero or false at start) ------------------------------------------------
extern TGLVECTOR GELVA2D_MIN;
extern TGLVECTOR GELVA2D_MAX;
extern TGLVECTOR GELVA2D_GRAVITY;
extern float GELVA2D_DELTA;
extern bool GELVA2D_EANABLEALLAIR;
extern bool GELVA2D_EANABLEMOUSESPRING;

void GELVA2D_IINITWORLD(float X1, float Y1, float X2, float Y2, float GRAVITY);
void GELVA2D_GETWORLD(TGLVECTOR& MIN, TGLVECTOR& MAX);
void GELVA2D_UPDATE(float DT);
void GELVA2D_MOUSESPRINGON();
void GELVA2D_MOUSESPRINGOFF();
