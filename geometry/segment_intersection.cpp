#include "geometry/segment_intersection.h"

CheckedArray<TGLVECTOR, 0, 10, "INTERSECTIONPOINT_"> INTERSECTIONPOINT_{};

bool INTERSECTLINES2D(TGLVECTOR P1, TGLVECTOR P2, TGLVECTOR P3, TGLVECTOR P4) {
  using namespace segment_intersection;
  const float D = Denominator(P1, P2, P3, P4);
  // Parallel lines have no crossing point: element 0 keeps its last value.
  if (D == 0.0f) return false;
  const float NA = PositionAlongFirst(P1, P3, P4, D);
  // The crossing point of the two lines is recorded whatever the outcome.
  RecordCrossing(P1, P2, NA);
  return BoxesOverlap(P1, P2, P3, P4) && CrossesWithinBoth(P1, P2, P3, D, NA);
}
