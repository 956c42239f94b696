#include <cmath>

#include "softbody/body.h"

namespace {
float DistanceToAnchor(const TGLVECTOR& pos, const TGLVECTOR& anchor) {
  const double dx = static_cast<double>(pos.X) - anchor.X;
  const double dy = static_cast<double>(pos.Y) - anchor.Y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
}  // namespace

void GELVA2D_BODY::FINDCLOSESTPOINT() {
  // Starting from the current choice keeps it on ties; otherwise the lowest index wins.
  float DMIN = DistanceToAnchor(POINTS[CLOSEPOINT].POS, MOUSE);
  for (int I = 1; I <= NUMPOINTS - 1; ++I) {
    const float MOUSEPOINT = DistanceToAnchor(POINTS[I].POS, MOUSE);
    if (MOUSEPOINT < DMIN) {
      DMIN = MOUSEPOINT;
      CLOSEPOINT = I;
    }
  }
}
