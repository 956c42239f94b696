// Stepping a body and testing a collision must not touch the heap: every operator new in this
// test program is counted.

#include <gtest/gtest.h>

#include "body_fixtures.h"
#include "softbody/collision.h"
#include "tests/support/allocation_counter.h"

TEST(NoAllocation, SteppingAndCollidingUseNoHeap) {
  ResetSimulationGlobals();
  InitDemoWorld();
  static GELVA2D_POLYGON a, b, c;
  a.SETPOLYGON(-4, 3, 0.52f, 1, 85, 32);
  b.SETPOLYGON(-3.5f, 3, 0.52f, 1, 85, 32);
  c.SETPOLYGON(7, -2, 1.5f, 0, 85, 32);
  LEFTMOUSEDOWN = true;
  a.BODY.ENABLEMOUSESPRING = true;

  const long before = AllocationCount();
  for (int frame = 0; frame < 50; ++frame) {
    GELVA2D_ADDCOLLISION(a, b, GELVA2D_HORIZONTAL_LINS);
    GELVA2D_ADDCOLLISION(a, c, GELVA2D_QUAD);
    (void)GELVA2D_CHECKCOLLISION(b.BODY, c.BODY, GELVA2D_VERTICAL_LINS);
    a.BODY.UPDATE(0.01111f, false);
    b.BODY.UPDATE(0.01111f, true);
    c.BODY.UPDATE(0.01111f, false);
    a.BODY.FINDCLOSESTPOINT();
  }
  const long after = AllocationCount();
  EXPECT_EQ(after - before, 0);

  // The counter does see allocations.
  int* volatile probe = new int(5);
  delete probe;
  EXPECT_EQ(AllocationCount(), after + 1);
  LEFTMOUSEDOWN = false;
}
