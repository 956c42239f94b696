#pragma once
// A frame's collision pass over many bodies, equal bit for bit to GELVA2D_ADDCOLLISION called for
// every pair i < j in ascending order of i, then j (the plain pass), and much cheaper.
//
// Positions do not change during the pass (a response rewrites velocities only), so:
//  - each body's ring box and points are taken once; a pair whose boxes are apart cannot touch,
//    and only the pairs whose boxes overlap (found through a uniform grid, in ascending order) are
//    tested; bodies that no box describes (a NaN or infinite coordinate) are tested against every
//    body;
//  - the tests read positions alone and do not depend on the responses, so the tests of all those
//    pairs run first, on every thread, and the responses follow, each body's in the plain pass's
//    order (a response changes only the responding body, so bodies respond on every thread);
//  - a test's answer does not depend on the order in which it looks at segments, so the tests of
//    rings as SETPOLYGON builds them take the short road of softbody/ring_collision.h, trying
//    first the segments that crossed in the same pair's test of the frame before;
//  - INTERSECTIONPOINT_ ends as the plain pass leaves it: what the last test in that order that
//    records anything recorded, found by running the tests of that order backwards, in full
//    (usually one).

#include <cstdint>
#include <span>
#include <vector>

#include "softbody/body.h"
#include "softbody/collision.h"
#include "softbody/ring_collision.h"

// Working memory of the pass, kept from frame to frame so that a running scene allocates nothing
// once it has settled (it grows when a frame needs more than any frame before).
struct CollisionPassMemory {
  struct BodyBox {
    float min_x, min_y, max_x, max_y;
  };
  struct CellRange {
    std::int32_t x0, y0, x1, y1;
  };
  struct PairTests {
    std::int32_t i, j;
    bool first;   // i's test against j hit (run when i has mass)
    bool second;  // j's test against i hit (run when j has mass)
    // The segments that crossed in each test of plain rings, tried first in the next frame's.
    std::uint32_t first_hint, second_hint;
  };

  std::vector<BodyBox> boxes;
  std::vector<std::int64_t> ring_start;   // per body: where its room starts in ring_points
  std::vector<float> ring_points;         // each plain ring's points, once a pass
  std::vector<GELVA2D_RINGPOINTS> rings;  // per plain ring: its points in ring_points
  std::vector<std::uint8_t> plain;        // per body: a ring as SETPOLYGON builds it
  std::vector<std::uint8_t> movable;      // per body: its MASS is not 0
  std::vector<std::uint8_t> kind;         // per body: in the grid, big, or without a box
  std::vector<CellRange> ranges;          // per body in the grid: the cells its box covers
  std::vector<float> extents;             // scratch for choosing the cell size
  std::vector<std::int32_t> cell_start;   // per cell: where its bodies start in cell_bodies
  std::vector<std::int32_t> cell_bodies;  // the bodies of each cell, in no set order
  std::vector<std::int32_t> outsiders;    // big bodies and bodies without a box, ascending
  std::vector<std::int32_t> cell_fill;    // per cell: where the next body goes while filling
  std::vector<std::int32_t> partner_slots;    // per body: its first partners, found once
  std::vector<std::int32_t> pair_count;       // per body i: where its pairs start in pairs
  std::vector<PairTests> pairs;               // candidate pairs in the plain pass's order
  std::vector<std::int32_t> last_pair_count;  // pair_count of the pass before, for its hints
  std::vector<PairTests> last_pairs;          // pairs of the pass before
  std::int64_t last_body_count = -1;          // bodies of the pass before
  std::vector<std::int64_t> position_start;   // per body: where its points' places start
  std::vector<TGLVECTOR> positions;           // points 1 to NUMPOINTS of each body, as tested
  std::vector<TGLVECTOR> next_positions;      // the same, taken for the next pass after each step
  // How many bodies TakeBodyForNextPass took for the next pass, all of them; -1 when they are not
  // taken, or may have changed since.
  std::int64_t taken_bodies = -1;
  std::vector<std::int32_t> response_start;  // per body: where its responses start
  std::vector<std::int32_t> responses;       // the bodies each body responds to, in order
  std::vector<std::int32_t> last_movable;    // per body: the last body at or before it with mass
};

// The working memory, whose copies describe their rings in their own ring_points: a copy of a
// scene steps on after its scene has moved on, or gone.
struct CollisionPassBuffers : CollisionPassMemory {
  CollisionPassBuffers() = default;
  CollisionPassBuffers(const CollisionPassBuffers& other);
  CollisionPassBuffers& operator=(const CollisionPassBuffers& other);
  CollisionPassBuffers(CollisionPassBuffers&&) noexcept = default;
  CollisionPassBuffers& operator=(CollisionPassBuffers&&) noexcept = default;
  ~CollisionPassBuffers() = default;

 private:
  void PointRingsHere(const CollisionPassBuffers& other);
};

// The plain pass: GELVA2D_ADDCOLLISION for every pair i < j, in order.
void RunPlainCollisionPass(std::span<GELVA2D_POLYGON> bodies, std::int32_t mode);

// The same result through the broad phase and the parallel tests.
void RunCollisionPass(std::span<GELVA2D_POLYGON> bodies, std::int32_t mode,
                      CollisionPassBuffers& buffers);

// The pass in two halves, so that a frame can let each body respond right before its step, while
// its records are at hand: TestCollisionPass runs every test, leaves INTERSECTIONPOINT_ as the
// plain pass does and keeps where every point was (taken anew, unless every body was taken for it
// after its last step: see TakeBodyForNextPass); RespondAsTested then gives BODY its responses,
// in order, from those places, whichever bodies have stepped since. Every body must respond before
// the next pass.
void TestCollisionPass(std::span<GELVA2D_POLYGON> bodies, std::int32_t mode,
                       CollisionPassBuffers& buffers);
void RespondAsTested(std::span<GELVA2D_POLYGON> bodies, std::int64_t body,
                     const CollisionPassBuffers& buffers);

// A frame can also take each body's shape for the next pass right after the body's step, while its
// records are at hand, sparing the next pass a sweep over every body's records: after
// TestCollisionPass, and after BODY has responded, TakeBodyForNextPass takes what the next pass
// reads of it (its points, whether it is a plain ring, its box, whether it has mass). False, with
// nothing taken, when the body no longer fits the room the pass laid out for it. Once every body
// is taken, setting taken_bodies to their count tells the next pass to use what was taken; whoever
// changes a body's points, springs, NUMPOINTS or MASS before that pass sets it to -1 again.
bool TakeBodyForNextPass(std::span<GELVA2D_POLYGON> bodies, std::int64_t body,
                         CollisionPassBuffers& buffers);

// A loop over the bodies that reads each one's points and springs (a pass taking them, a frame
// stepping them) finds them 9 kB apart, which memory does not foresee, so that every body's
// first reads wait on it: such a loop asks for the records of the body RECORDS_AHEAD bodies on,
// while it works on one. PrefetchBodyRecords asks for BODY's points, springs and pushes as far as
// NUMPOINTS reaches (that of the body at hand: the one ahead's is not yet). Only a request: it
// changes nothing, and reads nothing.
constexpr std::int64_t RECORDS_AHEAD = 2;
void PrefetchBodyRecords(const GELVA2D_BODY& body, std::int32_t numpoints);

// How many pairs the last RunCollisionPass tested (for benchmarks and tests).
std::int64_t CandidatePairCount(const CollisionPassBuffers& buffers);
