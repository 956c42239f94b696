// The window under a real window manager (openbox): the frame it adds is what the platform
// reports, the outer size and place include it, and its close request ends the program. Every
// top-level window, the message box included, names its program, process and machine and
// answers the window manager's pings; the message box is a dialog over its owner.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/window/framework_fixture.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"
#include "window/frame_loop.h"
#include "window/platform/message_box.h"
#include "window/platform/message_queue.h"
#include "window/platform/platform_error.h"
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

// A property as the server holds it, read with this connection: its type, and its items (bytes
// for format 8, 32-bit values for format 32).
struct Property {
  Atom type = None;
  int format = 0;
  std::vector<long> items;
  std::string text() const { return std::string(items.begin(), items.end()); }
};

Property ReadProperty(Display* display, Window window, const char* name) {
  Property property;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False,
                         AnyPropertyType, &property.type, &property.format, &count, &after,
                         &data) != Success)
    return property;
  for (unsigned long i = 0; i < count; ++i) {
    if (property.format == 8) property.items.push_back(data[i]);
    // 32-bit items arrive as longs, whatever the size of long.
    if (property.format == 32) property.items.push_back(reinterpret_cast<const long*>(data)[i]);
  }
  if (data != nullptr) XFree(data);
  return property;
}

std::string HostName() {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  return host;
}

// What every top-level window of this program must tell the window manager.
void ExpectProgramConventions(Display* display, Window window, const std::string& class_name) {
  const Property wm_class = ReadProperty(display, window, "WM_CLASS");
  EXPECT_EQ(wm_class.type, XA_STRING);
  EXPECT_EQ(wm_class.text(), std::string("test_window_manager") + '\0' + class_name + '\0');
  const Property machine = ReadProperty(display, window, "WM_CLIENT_MACHINE");
  EXPECT_EQ(machine.type, XA_STRING);
  EXPECT_EQ(machine.text(), HostName());
  const Property pid = ReadProperty(display, window, "_NET_WM_PID");
  EXPECT_EQ(pid.type, XA_CARDINAL);
  EXPECT_EQ(pid.items, std::vector<long>{static_cast<long>(getpid())});
  const Property protocols = ReadProperty(display, window, "WM_PROTOCOLS");
  EXPECT_EQ(protocols.type, XA_ATOM);
  for (const char* protocol : {"WM_DELETE_WINDOW", "_NET_WM_PING"})
    EXPECT_NE(std::count(protocols.items.begin(), protocols.items.end(),
                         static_cast<long>(XInternAtom(display, protocol, False))),
              0)
        << protocol;
}

// Pings `window` as a window manager does: the message goes to the window, and the program is
// to send it back to the root window. The test's connection listens on the root for it.
void SendPing(Display* display, Window window, Time stamp) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XEvent ping{};
  ping.xclient.type = ClientMessage;
  ping.xclient.window = window;
  ping.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  ping.xclient.format = 32;
  ping.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "_NET_WM_PING", False));
  ping.xclient.data.l[1] = static_cast<long>(stamp);
  ping.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(display, window, False, NoEventMask, &ping);
  XSync(display, False);
}

// Waits up to two seconds for the answer to the ping of `window` with `stamp` on the root.
bool PongArrives(Display* display, Window window, Time stamp) {
  const Atom ping_atom = XInternAtom(display, "_NET_WM_PING", False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < deadline) {
    XEvent event;
    while (XCheckTypedWindowEvent(display, DefaultRootWindow(display), ClientMessage, &event)) {
      if (event.xclient.message_type == XInternAtom(display, "WM_PROTOCOLS", False) &&
          static_cast<Atom>(event.xclient.data.l[0]) == ping_atom &&
          static_cast<Time>(event.xclient.data.l[1]) == stamp &&
          static_cast<Window>(event.xclient.data.l[2]) == window)
        return true;
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 50);
  }
  return false;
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

TEST_F(UnderWindowManager, TheWindowNamesItsProgramProcessAndMachine) {
  ExpectProgramConventions(input_.display(), client_, "GLWindow");
}

XTestInput* g_pinger = nullptr;
Window g_pinged = None;
int g_frame = 0;
bool g_pong_in_time = false;

// Frame 1 pings the window; frame 2 waits for the answer, which only the message handling
// between the two frames can have sent: the program does nothing else while this waits.
void PingThenExpectAnswer() {
  constexpr Time kStamp = 0x5EED;
  ++g_frame;
  if (g_frame == 1) SendPing(g_pinger->display(), g_pinged, kStamp);
  if (g_frame == 2) {
    g_pong_in_time = PongArrives(g_pinger->display(), g_pinged, kStamp);
    PostQuitMessage(0);
  }
}

TEST_F(UnderWindowManager, PingIsAnsweredOnTheRootWithinAFrame) {
  g_pinger = &input_;
  g_pinged = client_;
  g_frame = 0;
  g_pong_in_time = false;
  SETGLMSGWITHFPS(DCWINDOW, PingThenExpectAnswer);
  EXPECT_EQ(g_frame, 2);
  EXPECT_TRUE(g_pong_in_time);
}

struct BoxCase {
  const char* name;
  bool owned;  // by the framework window, else without owner
  const char* text;
  const char* caption;
  UINT type;
};
void PrintTo(const BoxCase& c, std::ostream* out) {
  *out << c.name;
}

class MessageBoxUnderWindowManager : public UnderWindowManager,
                                     public testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxUnderWindowManager, IsADialogOverItsOwnerThatAnswersPings) {
  const BoxCase& c = GetParam();
  // The owner away from the middle of the screen, so that the two placements differ.
  POSITIONWINDOW(100, 120);
  const XTestInput::Geometry owner = WaitForFrame(100, 120, 799, 600);
  Property type, transient_for;
  XTestInput::Geometry box_frame{};
  bool box_pong = false, owner_pong = false;
  std::thread inspecting([&] {
    XTestInput input;
    Display* display = input.display();
    const Window box = input.WaitForWindowNamed(c.caption);
    if (box == None) return;
    input.WaitForFocus(box);
    ExpectProgramConventions(display, box, "MessageBox");
    type = ReadProperty(display, box, "_NET_WM_WINDOW_TYPE");
    transient_for = ReadProperty(display, box, "WM_TRANSIENT_FOR");
    box_frame = input.RootGeometry(FrameOf(display, box));
    // Waiting for an answer is not hanging: the box and its owner both answer.
    SendPing(display, box, 1001);
    box_pong = PongArrives(display, box, 1001);
    SendPing(display, client_, 1002);
    owner_pong = PongArrives(display, client_, 1002);
    input.KeyTap(XK_Return);
  });
  const std::int32_t answer = MessageBoxA(c.owned ? HWINDOW : nullptr, c.text, c.caption, c.type);
  inspecting.join();
  EXPECT_NE(answer, 0);
  EXPECT_EQ(type.type, XA_ATOM);
  EXPECT_EQ(type.items, std::vector<long>{static_cast<long>(
                            XInternAtom(input_.display(), "_NET_WM_WINDOW_TYPE_DIALOG", False))});
  if (c.owned)
    EXPECT_EQ(transient_for.items, std::vector<long>{static_cast<long>(client_)});
  else
    EXPECT_EQ(transient_for.type, static_cast<Atom>(None));  // no such property
  EXPECT_TRUE(box_pong);
  EXPECT_TRUE(owner_pong);
  // The box's frame centred over the owner's frame, or on the 1920 x 1080 screen (to a pixel
  // of rounding each way).
  const int centre_x = c.owned ? owner.x + owner.width / 2 : 960;
  const int centre_y = c.owned ? owner.y + owner.height / 2 : 540;
  EXPECT_NEAR(box_frame.x + box_frame.width / 2, centre_x, 1);
  EXPECT_NEAR(box_frame.y + box_frame.height / 2, centre_y, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxUnderWindowManager,
    testing::Values(BoxCase{"QuestionWithoutOwner", false, "Settare lo schermo intero?  ", "Video!",
                            MB_YESNO | MB_ICONQUESTION},
                    BoxCase{"NoticeOverTheWindow", true, "Avviso", "Avviso", MB_OK}),
    CaseName{});

TEST_F(UnderWindowManager, MessageBoxRefusesAnOwnerThatIsNoWindow) {
  HWND gone = HWINDOW;
  DELETEOGLWINDOW();
  ASSERT_FALSE(IsWindow(gone));
  // Should a box appear all the same, it is answered, so that the test fails instead of waiting.
  std::atomic<bool> returned{false};
  std::thread answering([&] {
    XTestInput input;
    while (!returned) {
      if (input.FindWindowNamed("Orfano") != None) {
        input.KeyTap(XK_Return);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const std::int32_t answer = MessageBoxA(gone, "Avviso", "Orfano", MB_OK);
  returned = true;
  answering.join();
  EXPECT_EQ(answer, 0);
  EXPECT_STREQ(PlatformLastError(), "MessageBoxA: the owner is not a window");
}

}  // namespace
