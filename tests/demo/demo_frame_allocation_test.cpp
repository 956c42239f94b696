// Once the demo runs, a frame (collisions, three body steps with the mouse spring, drawing,
// swap) allocates nothing on the heap. Runs the demo's own frame procedure in this process on a
// virtual X server, with every operator new counted.

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>

#include "demo/demo.h"
#include "render/gl_state.h"
#include "render/lighting.h"
#include "render/picking.h"
#include "softbody/mouse_spring.h"
#include "tests/support/allocation_counter.h"
#include "tests/window/virtual_x_server.h"
#include "window/framework_state.h"
#include "window/platform/gl_context.h"
#include "window/window_lifecycle.h"

namespace {
void RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    OPENGL_DRAW();
    SwapBuffers(DCWINDOW);
  }
}
}  // namespace

TEST(DemoFrame, AllocatesNothingOnceRunning) {
  MOUSESPRINGUNPROJECT = &GETMOUSEINWORLD;  // as the demo installs it at start-up
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("Corvane Gelva 2D demo", 800, 600, 32, false);
  OPENGL_INIT(100, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  OPENGL_CREATELIST();
  // Warm up: the GL driver compiles its code for each new combination of state the first time
  // it meets it, the drag line's included.
  RunFrames(30);
  LEFTMOUSEDOWN = true;
  RunFrames(30);
  LEFTMOUSEDOWN = false;
  RunFrames(30);

  const long before = AllocationCount();
  const size_t heap_before = mallinfo2().uordblks;
  RunFrames(100);
  // A drag in progress: the mouse spring pulls and the grey line is drawn.
  SETOMX = 600;
  SETOMY = 200;
  LEFTMOUSEDOWN = true;
  RunFrames(100);
  LEFTMOUSEDOWN = false;
  RunFrames(20);
  const long after = AllocationCount();
  const size_t heap_after = mallinfo2().uordblks;

  EXPECT_EQ(after - before, 0) << "operator new was called inside frames";
  // The GL driver's own heap use, for the record (not ours to assert on).
  RecordProperty(
      "heap_bytes_change_over_220_frames",
      std::to_string(static_cast<long long>(heap_after) - static_cast<long long>(heap_before)));
  std::printf("driver heap change over 220 frames: %lld bytes\n",
              static_cast<long long>(heap_after) - static_cast<long long>(heap_before));
  DELETEOGLWINDOW();
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  UseVirtualXServerForAllTests("1920x1080x24");
  return RUN_ALL_TESTS();
}
