#pragma once
// Body-to-body collision: a segment test between two bodies and the velocity response.

#include <cstdint>

#include "softbody/body.h"

// What one collision test finds, without touching INTERSECTIONPOINT_: whether a tested segment
// pair crosses, and the crossing point the test records in INTERSECTIONPOINT_[0] (X and Y) when
// RECORDS is true (a test records nothing when every segment pair it tries is parallel).
struct GELVA2D_COLLISIONTEST {
  bool HIT;
  bool RECORDS;
  float X, Y;
};

// GELVA2D_CHECKCOLLISION's answer and record, the record left to the caller. A pure function of
// the two bodies' points and springs: tests of different pairs may run at the same time.
GELVA2D_COLLISIONTEST GELVA2D_TESTCOLLISION(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2,
                                            std::int32_t MODE);

// GELVA2D_TESTCOLLISION for two bodies whose boxes GELVA2D_COLLISIONBOX gave (MIN_X, MIN_Y,
// MAX_X, MAX_Y each) and which have not moved since: the same answer and record, without taking
// the boxes again.
GELVA2D_COLLISIONTEST GELVA2D_TESTCOLLISIONINBOXES(const GELVA2D_BODY& BODY1, const float BOX1[4],
                                                   const GELVA2D_BODY& BODY2, const float BOX2[4],
                                                   std::int32_t MODE);

// The box the collision test puts around a body's ring (points 1 to NUMPOINTS - 1, which hold
// every tested corner). Two bodies whose boxes are apart (touching boxes overlap) never hit, in
// either order and any mode. False, with the box untouched, for a body no box describes: a NaN
// coordinate, too few points, or a tested spring reaching past the ring.
bool GELVA2D_COLLISIONBOX(const GELVA2D_BODY& BODY, float& MIN_X, float& MIN_Y, float& MAX_X,
                          float& MAX_Y);

// The response of GELVA2D_ADDCOLLISION for BODY after its own test against OTHER hit: every point
// pushed away from the point with the same index in OTHER and damped (velocities and GRAVITYPOINT
// only; positions are left alone).
void GELVA2D_RESPONDTOCOLLISION(GELVA2D_BODY& BODY, const GELVA2D_BODY& OTHER);

// GELVA2D_RESPONDTOCOLLISION with OTHER's points 1 to COUNT read from POSITIONS[0] to
// POSITIONS[COUNT - 1] (where they were when the test ran, OTHER having stepped since) and any
// further ones, which a step leaves alone, from OTHER itself.
void GELVA2D_RESPONDTOPOSITIONS(GELVA2D_BODY& BODY, const TGLVECTOR* POSITIONS, std::int32_t COUNT,
                                const GELVA2D_BODY& OTHER);

// One response as GELVA2D_RESPONDTOPOSITIONS takes it.
struct GELVA2D_RESPONSE {
  const TGLVECTOR* POSITIONS;
  std::int32_t COUNT;
  const GELVA2D_BODY* OTHER;
};

// GELVA2D_RESPONDTOPOSITIONS for RESPONSES[0] to RESPONSES[COUNT - 1], in that order.
void GELVA2D_RESPONDTOALL(GELVA2D_BODY& BODY, const GELVA2D_RESPONSE* RESPONSES,
                          std::int32_t COUNT);

// True when a tested pair of segments of the two bodies intersects. BODY1 contributes the edges
// of MODE (GELVA2D_QUAD, GELVA2D_VERTICAL_LINS or GELVA2D_HORIZONTAL_LINS), BODY2 all four
// edges of each spring; any other MODE tests nothing.
bool GELVA2D_CHECKCOLLISION(const GELVA2D_BODY& BODY1, const GELVA2D_BODY& BODY2,
                            std::int32_t MODE);

// For each movable body whose own test hits, pushes every point away from the point with the
// same index in the other body and damps it (velocities and GRAVITYPOINT only).
void GELVA2D_ADDCOLLISION(GELVA2D_POLYGON& BODY1, GELVA2D_POLYGON& BODY2, std::int32_t MODE);
