#include <gtest/gtest.h>

#include "body_fixtures.h"

namespace {
GELVA2D_POLYGON Ring(std::initializer_list<TGLVECTOR> ring) {
  GELVA2D_POLYGON p = ZeroPolygon();
  int i = 0;
  for (const TGLVECTOR& v : ring) p.BODY.POINTS[++i].POS = v;
  p.BODY.POINTS[i + 1].POS = p.BODY.POINTS[1].POS;  // the extra point on top of point 1
  p.BODY.NUMPOINTS = i + 1;
  p.BODY.CLOSEPOINT = 1;
  return p;
}
}  // namespace

TEST(ClosestPoint, ChoosesTheRingPointNearestTheAnchor) {
  InitDemoWorld();
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(-4, 3, 0.52f, 1, 85, 32);
  p.BODY.FINDCLOSESTPOINT();  // anchor still at the origin: the point nearest (0, 0)
  int best = 1;
  for (int i = 1; i <= 32; ++i)
    if (VECLENGTH(p.BODY.POINTS[i].POS, {0, 0, 0}) < VECLENGTH(p.BODY.POINTS[best].POS, {0, 0, 0}))
      best = i;
  EXPECT_EQ(p.BODY.CLOSEPOINT, best);
  EXPECT_NE(best, 1);
}

TEST(ClosestPoint, TiesKeepTheCurrentChoiceOrTakeTheLowestIndex) {
  // Points 2 and 4 are equally near the anchor at (0, 0); the extra point is never chosen.
  GELVA2D_POLYGON p = Ring({{5, 5, 0}, {1, 0, 0}, {5, -5, 0}, {-1, 0, 0}});
  p.BODY.FINDCLOSESTPOINT();
  EXPECT_EQ(p.BODY.CLOSEPOINT, 2);
  p.BODY.CLOSEPOINT = 4;
  p.BODY.FINDCLOSESTPOINT();
  EXPECT_EQ(p.BODY.CLOSEPOINT, 4);

  GELVA2D_POLYGON q = Ring({{0.5f, 0, 0}, {1, 0, 0}, {5, -5, 0}});
  q.BODY.CLOSEPOINT = 3;
  q.BODY.MOUSE = {0.5f, 0, 0};
  q.BODY.FINDCLOSESTPOINT();  // extra point 4 sits on point 1 too, but index 1 wins
  EXPECT_EQ(q.BODY.CLOSEPOINT, 1);
}
