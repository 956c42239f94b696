#include <cstdint>

#include "softbody/body.h"
#include "softbody/extended_arithmetic.h"
#include "softbody/ring_point.h"
#include "support/fatal.h"

namespace {

// Sine then cosine for each (RING, I), RING ascending, then I: five words each (10 bytes, as the
// unit stores them).
constexpr std::uint16_t kRingSinCos[] = {
#include "ring_angle_table.inc"
};
constexpr int kWords = 5;

// Where RING's entries begin: the rings before it hold r + 1 angles each.
constexpr int FirstAngle(int ring) {
  int first = 0;
  for (int r = GELVA2D_MIN_RING_POINTS; r < ring; ++r) first += r + 1;
  return first;
}
static_assert(sizeof kRingSinCos / sizeof kRingSinCos[0] ==
              kWords * 2 * static_cast<std::size_t>(FirstAngle(GELVA2D_MAX_RING_POINTS + 1)));

ExtendedValue Stored(int index) {
  const std::uint16_t* words = &kRingSinCos[kWords * index];
  std::uint64_t significand = 0;
  for (int i = 3; i >= 0; --i) significand = significand << 16 | words[i];
  return ExtendedFromBits(significand, words[4]);
}

}  // namespace

TGLVECTOR RingPointFromTable(int ring, int I, float RADIUS, float X, float Y) {
  if (ring < GELVA2D_MIN_RING_POINTS || ring > GELVA2D_MAX_RING_POINTS)
    FatalValueOutOfRange("RingPoint ring", ring, GELVA2D_MIN_RING_POINTS,
                         GELVA2D_MAX_RING_POINTS);
  if (I < 1 || I > ring + 1) FatalValueOutOfRange("RingPoint I", I, 1, ring + 1);
  const int angle = FirstAngle(ring) + I - 1;
  return {ExtendedMultiplyAdd(RADIUS, Stored(2 * angle), X),
          ExtendedMultiplyAdd(RADIUS, Stored(2 * angle + 1), Y), 0.0f};
}
