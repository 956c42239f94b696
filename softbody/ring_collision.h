#pragma once
// The two collision tests of a pair of rings as SETPOLYGON builds them, from their points taken
// once for the many tests of a frame: GELVA2D_TESTCOLLISION's answers, found by a shorter road.
//
// In such a ring (spring k joins points k and k + 1, for k = 1 to NUMPOINTS - 2) the segments the
// test takes from the springs are whole families, each segment both ways round: the outline edges
// from point j to j + 1 (j = 1 to NUMPOINTS - 2, corners A-B and C-D), and the chords from point a
// to NUMPOINTS + 1 - a (B-C) and from a to NUMPOINTS - 1 - a (D-A). Every spring of the first body
// meets every spring of the second, so a body's test hits when some segment of its own families
// (the mode's: outline edges for GELVA2D_HORIZONTAL_LINS, chords for GELVA2D_VERTICAL_LINS, all
// for GELVA2D_QUAD) crosses, either way round, some segment of the other body's (all three
// families); whether one does is the same in any order of looking. So the tests look at each pair
// of segments once for its four ways round (segment_intersection::CrossesAnyWayRound), only at
// segments whose boxes meet the overlap of the two rings' boxes (a crossing lies in both), first
// at the pairs that crossed the time before, and at the pairs of both bodies' own families once
// for both tests: such a crossing answers both, since exchanging the segments changes nothing.
// Rings that the line between their boxes' centres shows well apart (every point of one short of
// every point of the other along it, by more than the test's roundings can bridge) miss both
// tests without a look at their segments; for the others, the same line passes over the other
// body's segments that lie that far beyond the reach of a body's own near segments.

#include <cstdint>

#include "softbody/body.h"

// A ring's points 1 to NUMPOINTS - 1 (every corner the test reads) and the box around them, as
// GELVA2D_TAKERINGPOINTS took them. The tests work out each segment's box from its ends when
// they need it: storing the boxes would write four times the points' memory for every ring of
// every frame.
struct GELVA2D_RINGPOINTS {
  const float* X;  // point i at X[i - 1]
  const float* Y;
  std::int32_t NUMPOINTS;
  float MIN_X, MIN_Y, MAX_X, MAX_Y;
};

// True when BODY is such a ring: NUMPOINTS from 3 to GELVA2D_MAXPOINTS and spring k joining points
// k and k + 1 for every tested spring k (1 to NUMPOINTS - 2).
bool GELVA2D_ISPLAINRING(const GELVA2D_BODY& BODY);

// The floats of room GELVA2D_TAKERINGPOINTS needs for a plain ring of NUMPOINTS.
std::int32_t GELVA2D_RINGROOM(std::int32_t NUMPOINTS);

// For a plain ring: takes the X and Y of points 1 to NUMPOINTS - 1 into ROOM
// (GELVA2D_RINGROOM(NUMPOINTS) floats) and describes them in RING. False, with RING left unset,
// when a coordinate is not finite.
bool GELVA2D_TAKERINGPOINTS(const GELVA2D_BODY& BODY, float* ROOM, GELVA2D_RINGPOINTS& RING);

// The answers of the two tests of a pair of plain rings.
struct GELVA2D_RINGTESTS {
  bool FIRST_HITS;   // GELVA2D_TESTCOLLISION(first body, second body, MODE).HIT
  bool SECOND_HITS;  // GELVA2D_TESTCOLLISION(second body, first body, MODE).HIT
};

// The pairs of segments that crossed in a pair's two tests (0 for none): each test tries its own
// first next time. They only save time: the answers never depend on them.
struct GELVA2D_RINGHINTS {
  std::uint32_t FIRST, SECOND;
};

// The tests of the plain rings FIRST and SECOND were taken from (finite coordinates), bit for bit
// as GELVA2D_TESTCOLLISION answers them; a test not asked for (TEST_FIRST, TEST_SECOND false, as
// for an immovable body) answers false. HINTS are tried first and updated.
GELVA2D_RINGTESTS GELVA2D_TESTRINGS(const GELVA2D_RINGPOINTS& FIRST,
                                    const GELVA2D_RINGPOINTS& SECOND, std::int32_t MODE,
                                    bool TEST_FIRST, bool TEST_SECOND, GELVA2D_RINGHINTS& HINTS);
