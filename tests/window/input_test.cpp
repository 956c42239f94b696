// Real keyboard and mouse input through XTest reaching the window procedure, and Escape
// ending the frame loop.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>

#include "tests/window/framework_fixture.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"
#include "window/frame_loop.h"

namespace {

// The comma expression runs during static initialisation, before main and so before any test
// connects to a server; the 0 only gives the constant a value.
const int kServer = (UseVirtualXServerForAllTests("1920x1080x24"), 0);

constexpr int kLeft = 100, kTop = 100;  // where the window's client area starts on the screen

// Gives each test a 400 x 300 window at a known place on the screen, so that client coordinates
// can be turned into the screen coordinates XTest works with.
class Input : public FrameworkTest {
 protected:
  void SetUp() override {
    // The reset comes first, as the calls after it write into the framework's state.
    FrameworkTest::SetUp();
    OGLWINDOWSETTING(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CREATEOGLWINDOW("input", 400, 300, 32, false));
    POSITIONWINDOW(kLeft, kTop);
    // Input sent before the window is on the server would miss it.
    ASSERT_NE(input_.WaitForWindowNamed("input"), None);
  }
  // Takes negative values too, for points left of or above the client area.
  void ClientMoveTo(int x, int y) { input_.MoveTo(kLeft + x, kTop + y); }
  XTestInput input_;
};

// Frames drawn after the window procedure had already cleared ACTIVE.
int g_frames = 0;
int g_frames_after_escape = 0;
// The frame callback is a plain function without arguments, so it reaches the fixture's input
// through this pointer. It is valid only during the test that set it.
XTestInput* g_input = nullptr;

void PressEscapeOnFirstFrame() {
  ++g_frames;
  if (!ACTIVE) ++g_frames_after_escape;
  // The tap goes through the server and comes back as messages, so further frames may be drawn
  // before it arrives. Tapping on the first frame only keeps it to one Escape.
  if (g_frames == 1) g_input->KeyTap(XK_Escape);
}

TEST_F(Input, EscapeEndsTheLoopWithoutAnotherFrameAndKeepsTheWindowUntilDeleted) {
  g_frames = g_frames_after_escape = 0;
  g_input = &input_;
  ASSERT_TRUE(ACTIVE);
  // Returns only when the loop has ended, here through the Escape tapped by the callback.
  SETGLMSGWITHFPS(DCWINDOW, PressEscapeOnFirstFrame);
  EXPECT_FALSE(ACTIVE);
  EXPECT_GE(g_frames, 1);
  EXPECT_EQ(g_frames_after_escape, 0);
  EXPECT_EQ(SETKEY[27], 0);
  EXPECT_TRUE(IsWindow(HWINDOW));
  EXPECT_NE(input_.FindWindowNamed("input"), None);
  DELETEOGLWINDOW();
  EXPECT_FALSE(IsWindow(HWINDOW));
  XSync(input_.display(), False);
  EXPECT_EQ(input_.FindWindowNamed("input"), None);
}

// SETMX and SETMY hold the point of the press and go back to 0 on release, while SETOMX and SETOMY
// follow the pointer and keep its last position.
TEST_F(Input, LeftPressDragAndReleaseKeepTheMouseValues) {
  ClientMoveTo(120, 80);
  // The move must have been handled before the press, so that a later mismatch can only come from
  // the press.
  ASSERT_TRUE(PumpMessagesUntil([] { return SETOMX == 120 && SETOMY == 80; }));
  input_.ButtonDown(1);
  ASSERT_TRUE(PumpMessagesUntil([] { return LEFTMOUSEDOWN; }));
  EXPECT_EQ(SETMX, 120);
  EXPECT_EQ(SETMY, 80);
  EXPECT_TRUE(LEFTMOUSEDOWN2);
  EXPECT_EQ(GetCapture(), HWINDOW);

  ClientMoveTo(130, 95);
  ASSERT_TRUE(PumpMessagesUntil([] { return SETOMX == 130 && SETOMY == 95; }));
  EXPECT_EQ(SETMX, 120);
  EXPECT_EQ(SETMY, 80);
  EXPECT_EQ(XCOORD, 130);
  EXPECT_EQ(YCOORD, 95);
  EXPECT_EQ(XROT, 0.0f);  // MSPEED 0: no camera change

  input_.ButtonUp(1);
  ASSERT_TRUE(PumpMessagesUntil([] { return !LEFTMOUSEDOWN; }));
  EXPECT_FALSE(LEFTMOUSEDOWN2);
  EXPECT_EQ(SETMX, 0);
  EXPECT_EQ(SETMY, 0);
  EXPECT_EQ(XCOORD, 0);
  EXPECT_EQ(SETOMX, 130);
  EXPECT_EQ(SETOMY, 95);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, DragOnePixelLeftOfTheClientAreaReads65535UnderCapture) {
  MSPEED = 1;
  ClientMoveTo(10, 40);
  input_.ButtonDown(1);
  ASSERT_TRUE(PumpMessagesUntil([] { return LEFTMOUSEDOWN; }));
  ClientMoveTo(-1, 50);
  // Waits on the vertical value, which is an ordinary 50. Waiting on the horizontal one would turn
  // a wrong reading into a timeout instead of showing the value.
  ASSERT_TRUE(PumpMessagesUntil([] { return SETOMY == 50; }));
  EXPECT_EQ(SETOMX, 65535);
  // The camera follows the 16-bit reading: (50 - 40) / 2 and (65535 - 10) / 2.
  EXPECT_FLOAT_EQ(XROT, 5.0f);
  EXPECT_FLOAT_EQ(YROT, 32762.5f);
  // The tests share one server, so a button left down would still be held in the next test.
  input_.ButtonUp(1);
  ASSERT_TRUE(PumpMessagesUntil([] { return !LEFTMOUSEDOWN; }));
}

TEST_F(Input, RightDragChangesDepthByTheVerticalMovement) {
  MSPEED = 1;
  ClientMoveTo(50, 100);
  input_.ButtonDown(3);
  ASSERT_TRUE(PumpMessagesUntil([] { return RIGHTMOUSEDOWN; }));
  EXPECT_EQ(ZCOORD, 100);
  ClientMoveTo(50, 120);
  ASSERT_TRUE(PumpMessagesUntil([] { return SETOMY == 120; }));
  // Twenty pixels down, from 100 to 120, give -2.0: a tenth of the distance with its sign turned.
  EXPECT_FLOAT_EQ(DEPTH, -2.0f);
  EXPECT_FLOAT_EQ(DEPTH2, -2.0f);
  input_.ButtonUp(3);
  ASSERT_TRUE(PumpMessagesUntil([] { return !RIGHTMOUSEDOWN; }));
  EXPECT_EQ(ZCOORD, 120);  // kept after release
}

int g_menus_asked = 0;
void CountMenu() {
  ++g_menus_asked;
}

TEST_F(Input, RightButtonReleaseReachesTheContextMenuHookWhenMenusAreOn) {
  g_menus_asked = 0;
  ClientMoveTo(70, 40);
  // Menus off: the release asks for nothing.
  input_.ButtonDown(3);
  input_.ButtonUp(3);
  ASSERT_TRUE(PumpMessagesUntil([] { return !RIGHTMOUSEDOWN2; }));
  DrainMessages();
  EXPECT_EQ(g_menus_asked, 0);
  // Menus on without a hook: nothing to call, and nothing breaks.
  SHOWMENUBAR = true;
  input_.ButtonDown(3);
  input_.ButtonUp(3);
  ASSERT_TRUE(PumpMessagesUntil([] { return !RIGHTMOUSEDOWN2; }));
  DrainMessages();
  // With the hook: once per release, not on the press.
  CREATEMOUSEMENU = &CountMenu;
  input_.ButtonDown(3);
  ASSERT_TRUE(PumpMessagesUntil([] { return RIGHTMOUSEDOWN; }));
  EXPECT_EQ(g_menus_asked, 0);
  input_.ButtonUp(3);
  ASSERT_TRUE(PumpMessagesUntil([] { return g_menus_asked == 1; }));
  // A second request from the same release could still be queued; the count is read again once the
  // queue is empty.
  DrainMessages();
  EXPECT_EQ(g_menus_asked, 1);
}

TEST_F(Input, KeyDownAndUpSetAndClearTheKeyAndAReleaseEndsFreeMouse) {
  input_.KeyDown(XK_a);
  ASSERT_TRUE(PumpMessagesUntil([] { return SETKEY['A'] != 0; }));
  EXPECT_EQ(SETKEY['A'], KEY_DOWN_VALUE);
  // Set by hand while the key is held, so that only the release can have cleared it.
  MOUSEFREE = true;
  input_.KeyUp(XK_a);
  ASSERT_TRUE(PumpMessagesUntil([] { return SETKEY['A'] == 0; }));
  EXPECT_FALSE(MOUSEFREE);

  // The left arrow has no character; it is kept under its virtual key code, 37.
  input_.KeyDown(XK_Left);
  ASSERT_TRUE(PumpMessagesUntil([] { return SETKEY[37] != 0; }));
  input_.KeyUp(XK_Left);
  ASSERT_TRUE(PumpMessagesUntil([] { return SETKEY[37] == 0; }));
}

}  // namespace
