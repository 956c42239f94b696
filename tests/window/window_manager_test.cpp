// The window under a real window manager (openbox): the frame it adds is what the platform
// reports, the outer size and place include it, and its close request ends the program.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xatom.h>

#include <cstdlib>

#include "tests/window/framework_fixture.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"
#include "window/frame_loop.h"
#include "window/platform/system_metrics.h"

namespace {

class ManagedServer : public testing::Environment {
 public:
  void SetUp() override {
    server_ = new VirtualXServer("1920x1080x24");
    server_->StartWindowManager();
    setenv("DISPLAY", server_->display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  }
  void TearDown() override { delete server_; }

 private:
  VirtualXServer* server_ = nullptr;
};
testing::Environment* const kServer = testing::AddGlobalTestEnvironment(new ManagedServer);

// The window manager's frame: the ancestor of `client` that is a child of the root.
Window FrameOf(Display* display, Window client) {
  Window window = client;
  for (;;) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, window, &root, &parent, &children, &count);
    if (children != nullptr) XFree(children);
    if (parent == root || parent == None) return window;
    window = parent;
  }
}

class UnderWindowManager : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    OGLWINDOWSETTING(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CREATEOGLWINDOW("managed", 800, 600, 32, false));
    client_ = input_.WaitForWindowNamed("managed");
    ASSERT_NE(client_, None);
  }
  // Waits (pumping messages) until the frame has the wanted geometry; the last one seen.
  XTestInput::Geometry WaitForFrame(int x, int y, int width, int height) {
    XTestInput::Geometry g{};
    PumpMessagesUntil([&] {
      g = input_.RootGeometry(FrameOf(input_.display(), client_));
      return g.x == x && g.y == y && g.width == width && g.height == height;
    });
    return g;
  }
  XTestInput input_;
  Window client_ = None;
};

TEST_F(UnderWindowManager, OuterSizeAndPlaceIncludeTheFrameTheMetricsReport) {
  POSITIONWINDOW(560, 240);
  const XTestInput::Geometry frame = WaitForFrame(560, 240, 799, 600);
  EXPECT_EQ(frame.x, 560);
  EXPECT_EQ(frame.y, 240);
  EXPECT_EQ(frame.width, 799);
  EXPECT_EQ(frame.height, 600);
  const XTestInput::Geometry client = input_.RootGeometry(client_);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  const int frame_y = GetSystemMetrics(SM_CYFRAME);
  const int frame_x = GetSystemMetrics(SM_CXFRAME);
  EXPECT_GT(caption, 0);  // openbox gives the window a title bar
  EXPECT_EQ(caption + 2 * frame_y, frame.height - client.height);
  EXPECT_EQ(2 * frame_x, frame.width - client.width);
  EXPECT_EQ(client.y - frame.y, caption + frame_y);  // the client starts below the caption
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(HWINDOW, &outer));
  EXPECT_EQ(outer.left, 560);
  EXPECT_EQ(outer.top, 240);
  EXPECT_EQ(outer.right - outer.left, 799);
  EXPECT_EQ(outer.bottom - outer.top, 600);
}

int g_frames_after_close = 0;
XTestInput* g_input = nullptr;
Window g_client = None;
bool g_close_sent = false;

// On the first frame, ask the window manager to close the window, as its close button does.
void AskWindowManagerToClose() {
  if (!ACTIVE) ++g_frames_after_close;
  if (g_close_sent) return;
  g_close_sent = true;
  Display* display = g_input->display();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = g_client;
  event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
}

TEST_F(UnderWindowManager, CloseRequestEndsTheLoopAndDestroysTheWindow) {
  g_input = &input_;
  g_client = client_;
  g_close_sent = false;
  g_frames_after_close = 0;
  SETGLMSGWITHFPS(DCWINDOW, AskWindowManagerToClose);
  EXPECT_TRUE(g_close_sent);
  EXPECT_FALSE(ACTIVE);
  EXPECT_EQ(g_frames_after_close, 0);
  EXPECT_FALSE(IsWindow(HWINDOW));  // the default handling of the close message destroyed it
  DELETEOGLWINDOW();                // and deleting it again does nothing harmful
  XSync(input_.display(), False);
  EXPECT_EQ(input_.FindWindowNamed("managed"), None);
}

}  // namespace
