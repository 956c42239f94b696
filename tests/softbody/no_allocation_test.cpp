// Stepping a body and testing a collision must not touch the heap: every operator new in this
// test program is counted.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "body_fixtures.h"
#include "softbody/collision.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(NoAllocation, SteppingAndCollidingUseNoHeap) {
  ResetSimulationGlobals();
  InitDemoWorld();
  static GELVA2D_POLYGON a, b, c;
  a.SETPOLYGON(-4, 3, 0.52f, 1, 85, 32);
  b.SETPOLYGON(-3.5f, 3, 0.52f, 1, 85, 32);
  c.SETPOLYGON(7, -2, 1.5f, 0, 85, 32);
  LEFTMOUSEDOWN = true;
  a.BODY.ENABLEMOUSESPRING = true;

  const long before = g_allocations.load();
  for (int frame = 0; frame < 50; ++frame) {
    GELVA2D_ADDCOLLISION(a, b, GELVA2D_HORIZONTAL_LINS);
    GELVA2D_ADDCOLLISION(a, c, GELVA2D_QUAD);
    (void)GELVA2D_CHECKCOLLISION(b.BODY, c.BODY, GELVA2D_VERTICAL_LINS);
    a.BODY.UPDATE(0.01111f, false);
    b.BODY.UPDATE(0.01111f, true);
    c.BODY.UPDATE(0.01111f, false);
    a.BODY.FINDCLOSESTPOINT();
  }
  const long after = g_allocations.load();
  EXPECT_EQ(after - before, 0);

  // The counter does see allocations.
  int* volatile probe = new int(5);
  delete probe;
  EXPECT_EQ(g_allocations.load(), after + 1);
  LEFTMOUSEDOWN = false;
}
