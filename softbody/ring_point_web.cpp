/*
 * Forwards to the table version, whose range checks stop bad arguments.
 */
#include "softbody/ring_point.h"

TGLVECTOR RingPoint(int ring, int I, float RADIUS, float X, float Y) {
  return RingPointFromTable(ring, I, RADIUS, X, Y);
}
