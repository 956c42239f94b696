// The application window on a bare X server: its outer size and place, full screen, the
// rendering context and what a buffer swap shows.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <GL/gl.h>
#include <X11/Xutil.h>

#include "tests/window/framework_fixture.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"
#include "window/framework_state.h"
#include "window/platform/gl_context.h"
#include "window/platform/platform_window.h"
#include "window/platform/system_metrics.h"
#include "window/window_lifecycle.h"

namespace {

// The int exists only for the comma expression in its initializer, which registers the server
// environment during static initialization, before the tests run. The full-screen test relies on
// the 1920 x 1080 given here.
const int kServer = (UseVirtualXServerForAllTests("1920x1080x24"), 0);

using WindowGeometry = FrameworkTest;

Window XidOf(XTestInput& input, const char* title) {
  return input.WaitForWindowNamed(title);
}

// Creation gives exactly the 800 x 600 asked for; POSITIONWINDOW then moves the window and leaves
// it 799 wide, its height unchanged. The result is checked as the X server holds it, over the
// test's own connection, and as GetWindowRect reports it, so both views must agree.
TEST_F(WindowGeometry, WindowedKeepsRequestedOuterSizeThenPositionTakesOnePixelOffTheWidth) {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(CREATEOGLWINDOW("geometry", 800, 600, 32, false));
  XTestInput input;
  const Window xid = XidOf(input, "geometry");
  // A wait that timed out returns None, and the geometry checks below would mean nothing without a
  // window, so the test stops here.
  ASSERT_NE(xid, None);
  XTestInput::Geometry created = input.RootGeometry(xid);
  EXPECT_EQ(created.x, 0);  // the default place of this window kind is the screen's corner
  EXPECT_EQ(created.y, 0);
  EXPECT_EQ(created.width, 800);
  EXPECT_EQ(created.height, 600);

  POSITIONWINDOW(560, 240);
  XTestInput::Geometry placed = input.RootGeometry(xid);
  EXPECT_EQ(placed.x, 560);
  EXPECT_EQ(placed.y, 240);
  EXPECT_EQ(placed.width, 799);
  EXPECT_EQ(placed.height, 600);
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(HWINDOW, &outer));
  EXPECT_EQ(outer.left, 560);
  EXPECT_EQ(outer.top, 240);
  EXPECT_EQ(outer.right - outer.left, 799);
  EXPECT_EQ(outer.bottom - outer.top, 600);
  // WIDTH and HEIGHT still hold the size asked for, so WIDTH is one more than the outer width of
  // 799.
  EXPECT_EQ(WIDTH, 800);
  EXPECT_EQ(HEIGHT, 600);
  // Nothing frames the window without a window manager.
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), 0);
  DELETEOGLWINDOW();
}

// The 640 x 480 request gives way to the screen's size, in WIDTH and HEIGHT as well as on the
// server. Positioning takes its pixel here too: 1920 becomes 1919.
TEST_F(WindowGeometry, FullScreenTakesTheScreenSizeWhateverWasAsked) {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(CREATEOGLWINDOW("full", 640, 480, 32, true));
  EXPECT_EQ(WIDTH, 1920);
  EXPECT_EQ(HEIGHT, 1080);
  EXPECT_TRUE(FULLSCREEN);
  XTestInput input;
  const Window xid = XidOf(input, "full");
  ASSERT_NE(xid, None);
  XTestInput::Geometry created = input.RootGeometry(xid);
  EXPECT_EQ(created.width, 1920);
  EXPECT_EQ(created.height, 1080);
  POSITIONWINDOW(0, 0);
  XTestInput::Geometry placed = input.RootGeometry(xid);
  EXPECT_EQ(placed.x, 0);
  EXPECT_EQ(placed.y, 0);
  EXPECT_EQ(placed.width, 1919);
  EXPECT_EQ(placed.height, 1080);
  DELETEOGLWINDOW();
}

TEST_F(WindowGeometry, ContextIsCurrentAndASwapShowsTheBackBuffer) {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(CREATEOGLWINDOW("pixels", 320, 200, 32, false));
  ASSERT_NE(RCWINDOW, nullptr);
  EXPECT_EQ(wglGetCurrentContext(), RCWINDOW);
  ASSERT_NE(glGetString(GL_VERSION), nullptr);

  PIXELFORMATDESCRIPTOR format{};
  ASSERT_GT(DescribePixelFormat(DCWINDOW, GetPixelFormat(DCWINDOW), sizeof format, &format), 0);
  EXPECT_TRUE(format.dwFlags & PFD_DOUBLEBUFFER);  // the nearest format keeps double buffering

  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  unsigned char back[4] = {};
  glReadBuffer(GL_BACK);
  // (160, 100) is the middle of the 320 x 200 window. GL counts rows from the bottom and X from
  // the top, but the clear gave the whole buffer one colour, so the same numbers serve both reads.
  glReadPixels(160, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, back);
  EXPECT_EQ(back[0], 255);
  EXPECT_EQ(back[1], 0);
  XTestInput input;
  const Window xid = XidOf(input, "pixels");
  ASSERT_NE(xid, None);
  // Asks the X server instead of GL, so it sees what the window shows. XGetImage needs a viewable
  // window, which WaitForWindowNamed has waited for. The mask keeps the low 24 bits, so full red
  // compares as 0xFF0000.
  auto pixel_on_screen = [&] {
    XImage* image = XGetImage(input.display(), xid, 160, 100, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel & 0xFFFFFF;
  };
  EXPECT_NE(pixel_on_screen(), 0xFF0000u);  // drawn into the back buffer only
  ASSERT_TRUE(SwapBuffers(DCWINDOW));
  // The next read goes over another connection, so the GL work has to be finished first.
  glFinish();
  EXPECT_EQ(pixel_on_screen(), 0xFF0000u);
  DELETEOGLWINDOW();
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(WindowGeometry, AFormatNoServerOffersStillGetsTheNearestOne) {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(CREATEOGLWINDOW("formats", 320, 200, 32, false));
  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_DOUBLEBUFFER;
  request.cColorBits = 48;
  request.cAlphaBits = 16;
  request.cAccumBits = 128;
  request.cDepthBits = 64;
  request.cStencilBits = 32;
  request.cAuxBuffers = 8;
  const std::int32_t chosen = ChoosePixelFormat(DCWINDOW, &request);
  EXPECT_GT(chosen, 0);
  PIXELFORMATDESCRIPTOR format{};
  // The return value is the highest format index, or 0 on failure, so comparing it with the
  // positive index chosen checks both that the call worked and that the index is in range.
  const std::int32_t count = DescribePixelFormat(DCWINDOW, chosen, sizeof format, &format);
  EXPECT_GE(count, chosen);
  EXPECT_GT(format.cColorBits, 0);
  DELETEOGLWINDOW();
}

TEST_F(WindowGeometry, GlCallsBeforeAnyContextAreHarmless) {
  OGLWINDOWSETTING(CROSS, "", GENERIC, "");
  EXPECT_EQ(OBJNULL, 0u);
  EXPECT_TRUE(FOGONOFF);
  EXPECT_EQ(SETTYPECURSOR, CROSS);
}

TEST_F(WindowGeometry, EveryCursorKindGivesACursorAndFileKindsFallBackToTheArrow) {
  for (std::int32_t kind = ARROW; kind <= HELP; ++kind)
    EXPECT_NE(CursorForKind(kind, "missing.cur"), nullptr) << "kind " << kind;
  // Handles are compared, so both calls must give the very same cursor. The number 17 gets null
  // instead of this fallback.
  EXPECT_EQ(CursorForKind(FILECURSOR, "missing.cur"), CursorForKind(ARROW, nullptr));
  EXPECT_EQ(CursorForKind(17, nullptr), nullptr);
  EXPECT_NE(IconForKind(GENERIC, nullptr), nullptr);
}

}  // namespace
