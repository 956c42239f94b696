// The platform on desktops of two monitors, laid out as RandR monitors on the test's virtual X
// server: the screen is the primary monitor, and every screen position the platform takes or
// reports is measured from that monitor's top-left corner, wherever it lies in the root window.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/window/framework_fixture.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"
#include "window/platform/message_box.h"
#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/native_window.h"
#include "window/platform/system_metrics.h"

namespace {

// Room for two monitors side by side and for two one above the other. The monitors are laid out
// by another connection and must outlive it.
const int kServer = (UseVirtualXServerForAllTests("3200x2104x24", "-noreset"), 0);

std::string DisplayName() {
  const char* name = std::getenv("DISPLAY");
  return name != nullptr ? name : "";
}

struct DesktopCase {
  const char* name;
  std::vector<TestMonitor> monitors;
  XTestInput::Geometry primary;  // in the root window
  TPOINT elsewhere;              // a point on the other monitor, in screen coordinates
};

void PrintTo(const DesktopCase& c, std::ostream* os) {
  *os << c.name;
}

const DesktopCase kDesktops[] = {
    {"SmallLeftOfThePrimary",
     {{"Left", 0, 0, 1280, 1024, false}, {"Right", 1280, 0, 1920, 1080, true}},
     {1280, 0, 1920, 1080},
     {-640, 512}},
    {"PrimaryBelowAWideOne",
     {{"Top", 0, 0, 1920, 1080, false}, {"Bottom", 320, 1080, 1280, 1024, true}},
     {320, 1080, 1280, 1024},
     {640, -540}},
    {"PrimaryLeftOfASmallOne",
     {{"Big", 0, 0, 1920, 1080, true}, {"Small", 1920, 0, 1280, 1024, false}},
     {0, 0, 1920, 1080},
     {2560, 512}},
};

// Takes messages until a mouse move to the client point (x, y) arrives (up to five seconds);
// the last message taken.
MSG WaitForMouseMove(int x, int y) {
  MSG message{};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline &&
         !(message.message == WM_MOUSEMOVE && message.lParam == MAKELPARAM(x, y))) {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return message;
}

bool Inside(const XTestInput::Geometry& inner, const XTestInput::Geometry& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

class Desktops : public FrameworkTest, public testing::WithParamInterface<DesktopCase> {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    LayOutMonitors(DisplayName(), GetParam().monitors);
    SyncNative();
  }
  void TearDown() override {
    FrameworkTest::TearDown();
    ClearMonitors(DisplayName());
  }
  // A screen position in the root window.
  static TPOINT Root(TPOINT screen) {
    return TPOINT{screen.X + GetParam().primary.x, screen.Y + GetParam().primary.y};
  }
  // Shows a box on this thread while another thread, with its own connection, notes where it
  // appeared and answers it.
  static XTestInput::Geometry ShowBox(HWND owner) {
    XTestInput::Geometry seen{};
    std::thread answering([&] {
      XTestInput input;
      const Window box = input.WaitForWindowNamed("Placed");
      if (box == None) return;
      seen = input.RootGeometry(box);
      input.WaitForFocus(box);
      input.KeyTap(XK_Return);
    });
    EXPECT_EQ(MessageBoxA(owner, "Dove sono?", "Placed", MB_OK), IDOK);
    answering.join();
    return seen;
  }
};

TEST_P(Desktops, TheScreenIsThePrimaryMonitorAndWindowsArePlacedFromItsCorner) {
  const DesktopCase& c = GetParam();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.primary.width);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.primary.height);

  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(CREATEOGLWINDOW("placed", 800, 600, 32, false));
  XTestInput input;
  const Window xid = input.WaitForWindowNamed("placed");
  ASSERT_NE(xid, None);
  const XTestInput::Geometry created = input.RootGeometry(xid);
  EXPECT_EQ(created.x, c.primary.x);  // the default place is the screen's corner
  EXPECT_EQ(created.y, c.primary.y);

  // Centred on the screen as the demo centres it: inside the primary monitor, in its middle.
  const int x = c.primary.width / 2 - 400, y = c.primary.height / 2 - 300;
  POSITIONWINDOW(x, y);
  const XTestInput::Geometry placed = input.RootGeometry(xid);
  EXPECT_EQ(placed.x, c.primary.x + x);
  EXPECT_EQ(placed.y, c.primary.y + y);
  EXPECT_TRUE(Inside(placed, c.primary));
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(HWINDOW, &outer));
  EXPECT_EQ(outer.left, x);
  EXPECT_EQ(outer.top, y);
  EXPECT_EQ(outer.right, x + 799);
  EXPECT_EQ(outer.bottom, y + 600);
  TPOINT point{10, 20};
  ASSERT_TRUE(ClientToScreen(HWINDOW, &point));
  EXPECT_EQ(point.X, x + 10);
  EXPECT_EQ(point.Y, y + 20);
  ASSERT_TRUE(ScreenToClient(HWINDOW, &point));
  EXPECT_EQ(point.X, 10);
  EXPECT_EQ(point.Y, 20);

  // On the other monitor, at negative coordinates where it lies left of or above the primary.
  const int other_x = c.elsewhere.X - 200, other_y = c.elsewhere.Y - 150;
  ASSERT_TRUE(SetWindowPos(HWINDOW, nullptr, other_x, other_y, 400, 300, 0));
  const XTestInput::Geometry moved = input.RootGeometry(xid);
  EXPECT_EQ(moved.x, Root(c.elsewhere).X - 200);
  EXPECT_EQ(moved.y, Root(c.elsewhere).Y - 150);
  ASSERT_TRUE(GetWindowRect(HWINDOW, &outer));
  EXPECT_EQ(outer.left, other_x);
  EXPECT_EQ(outer.top, other_y);
  point = c.elsewhere;
  ASSERT_TRUE(ScreenToClient(HWINDOW, &point));
  EXPECT_EQ(point.X, 200);
  EXPECT_EQ(point.Y, 150);
}

TEST_P(Desktops, FullScreenCoversThePrimaryMonitor) {
  const DesktopCase& c = GetParam();
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(CREATEOGLWINDOW("full", 640, 480, 32, true));
  EXPECT_EQ(WIDTH, c.primary.width);
  EXPECT_EQ(HEIGHT, c.primary.height);
  XTestInput input;
  const Window xid = input.WaitForWindowNamed("full");
  ASSERT_NE(xid, None);
  const XTestInput::Geometry created = input.RootGeometry(xid);
  EXPECT_EQ(created.x, c.primary.x);
  EXPECT_EQ(created.y, c.primary.y);
  EXPECT_EQ(created.width, c.primary.width);
  EXPECT_EQ(created.height, c.primary.height);
  // Placed at the screen's corner, less W div H columns, as on a screen of one monitor.
  POSITIONWINDOW(0, 0);
  const XTestInput::Geometry placed = input.RootGeometry(xid);
  EXPECT_EQ(placed.x, c.primary.x);
  EXPECT_EQ(placed.y, c.primary.y);
  EXPECT_EQ(placed.width, c.primary.width - c.primary.width / c.primary.height);
  EXPECT_EQ(placed.height, c.primary.height);
}

TEST_P(Desktops, CursorAndMouseMessagesSpeakScreenCoordinatesOnEitherMonitor) {
  const DesktopCase& c = GetParam();
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(CREATEOGLWINDOW("mouse", 800, 600, 32, false));
  POSITIONWINDOW(100, 100);
  XTestInput input;
  ASSERT_NE(input.WaitForWindowNamed("mouse"), None);

  // The pointer over the window's client point (50, 70): the screen point (150, 170).
  const TPOINT root = Root(TPOINT{150, 170});
  input.MoveTo(root.X, root.Y);
  TPOINT at{};
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.X, 150);
  EXPECT_EQ(at.Y, 170);
  MSG move = WaitForMouseMove(50, 70);
  ASSERT_EQ(move.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(move.lParam, MAKELPARAM(50, 70));
  EXPECT_EQ(move.pt.X, 150);
  EXPECT_EQ(move.pt.Y, 170);

  // The window on the other monitor: the same client point under the pointer there.
  ASSERT_TRUE(SetWindowPos(HWINDOW, nullptr, c.elsewhere.X - 200, c.elsewhere.Y - 150, 400, 300,
                           SWP_NOSIZE));
  const TPOINT other = Root(TPOINT{c.elsewhere.X - 150, c.elsewhere.Y - 80});
  input.MoveTo(other.X, other.Y);
  move = WaitForMouseMove(50, 70);
  ASSERT_EQ(move.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(move.lParam, MAKELPARAM(50, 70));
  EXPECT_EQ(move.pt.X, c.elsewhere.X - 150);
  EXPECT_EQ(move.pt.Y, c.elsewhere.Y - 80);

  // Sent to the other monitor by its screen position.
  ASSERT_TRUE(SetCursorPos(c.elsewhere.X, c.elsewhere.Y));
  SyncNative();  // the warp goes through the platform's connection, the look through the test's
  Window root_window, child;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int mask = 0;
  XQueryPointer(input.display(), DefaultRootWindow(input.display()), &root_window, &child, &root_x,
                &root_y, &x, &y, &mask);
  EXPECT_EQ(root_x, Root(c.elsewhere).X);
  EXPECT_EQ(root_y, Root(c.elsewhere).Y);
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.X, c.elsewhere.X);
  EXPECT_EQ(at.Y, c.elsewhere.Y);
}

TEST_P(Desktops, MessageBoxesCentreOnThePrimaryMonitorOrOnTheirOwner) {
  const DesktopCase& c = GetParam();
  const XTestInput::Geometry alone = ShowBox(nullptr);
  EXPECT_TRUE(Inside(alone, c.primary));
  EXPECT_NEAR(alone.x + alone.width / 2.0, c.primary.x + c.primary.width / 2.0, 1);
  EXPECT_NEAR(alone.y + alone.height / 2.0, c.primary.y + c.primary.height / 2.0, 1);

  // An owner on the other monitor: the box is centred over it, there.
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(CREATEOGLWINDOW("owner", 400, 300, 32, false));
  POSITIONWINDOW(c.elsewhere.X - 200, c.elsewhere.Y - 150);
  const XTestInput::Geometry owned = ShowBox(HWINDOW);
  const TPOINT centre = Root(c.elsewhere);
  EXPECT_NEAR(owned.x + owned.width / 2.0, centre.X - 0.5, 1);
  EXPECT_NEAR(owned.y + owned.height / 2.0, centre.Y, 1);
  EXPECT_FALSE(Inside(owned, c.primary));
}

INSTANTIATE_TEST_SUITE_P(TwoMonitors, Desktops, testing::ValuesIn(kDesktops), CaseName{});

using MonitorChanges = FrameworkTest;

TEST_F(MonitorChanges, UpdateTheScreenWhileWindowsStayWhereTheyAre) {
  const TestMonitor side_by_side[] = {{"Big", 0, 0, 1920, 1080, true},
                                      {"Small", 1920, 0, 1280, 1024, false}};
  LayOutMonitors(DisplayName(), side_by_side);
  SyncNative();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(CREATEOGLWINDOW("stays", 800, 600, 32, false));
  POSITIONWINDOW(100, 100);
  XTestInput input;
  const Window xid = input.WaitForWindowNamed("stays");
  ASSERT_NE(xid, None);

  // The monitors are arranged anew, the primary one now below the other, while the frame loop
  // runs: the screen follows, the window stays where it was on the desktop.
  const TestMonitor stacked[] = {{"Top", 0, 0, 1920, 1080, false},
                                 {"Bottom", 320, 1080, 1280, 1024, true}};
  LayOutMonitors(DisplayName(), stacked);
  EXPECT_TRUE(PumpMessagesUntil([] {
    return GetSystemMetrics(SM_CXSCREEN) == 1280 && GetSystemMetrics(SM_CYSCREEN) == 1024;
  })) << GetSystemMetrics(SM_CXSCREEN)
      << " x " << GetSystemMetrics(SM_CYSCREEN);
  const XTestInput::Geometry after = input.RootGeometry(xid);
  EXPECT_EQ(after.x, 100);
  EXPECT_EQ(after.y, 100);
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(HWINDOW, &outer));
  EXPECT_EQ(outer.left, 100 - 320);
  EXPECT_EQ(outer.top, 100 - 1080);

  // Back to the server's one monitor, the whole root window.
  ClearMonitors(DisplayName());
  EXPECT_TRUE(PumpMessagesUntil([] {
    return GetSystemMetrics(SM_CXSCREEN) == 3200 && GetSystemMetrics(SM_CYSCREEN) == 2104;
  })) << GetSystemMetrics(SM_CXSCREEN)
      << " x " << GetSystemMetrics(SM_CYSCREEN);
  ASSERT_TRUE(GetWindowRect(HWINDOW, &outer));
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 100);
}

}  // namespace
