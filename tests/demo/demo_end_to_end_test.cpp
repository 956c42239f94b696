// The real demo program on a virtual X server, driven with real X input as a user would.

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/demo/demo_process.h"
#include "tests/demo/demo_view.h"
#include "tests/demo/gui_waits.h"
#include "tests/demo/screen_capture.h"
#include "tests/support/run_command.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"

namespace {
constexpr const char* kTitle = "Corvane Gelva 2D demo";
constexpr Rgb kYellow{204, 204, 0};
constexpr Rgb kOrange{204, 102, 0};
constexpr Rgb kGreen{0, 102, 0};
constexpr Rgb kGrey{128, 128, 128};

// Windows come and go while the tests search the tree (the question box closes, for one): an
// error about a vanished window is expected and not fatal.
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

class DemoEndToEnd : public ::testing::Test {
 protected:
  std::unique_ptr<VirtualXServer> server_;

  void SetUp() override { StartServer("1920x1080x24"); }

  void StartServer(const char* screen) {
    server_ = std::make_unique<VirtualXServer>(screen);
    setenv("DISPLAY", server_->display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    XSetErrorHandler(IgnoreXErrors);
  }

  // Starts the demo, answers the full-screen question with `answer_key` and waits for the window.
  Window Start(DemoProcess& demo, XTestInput& input, unsigned long answer_key) {
    (void)demo;
    if (input.display() == nullptr) return None;
    const Window question = input.WaitForWindowNamed("Video!");
    // The answer counts only once the box holds the keyboard focus.
    if (question == None || !input.WaitForFocus(question)) return None;
    input.KeyTap(answer_key);
    return input.WaitForWindowNamed(kTitle);
  }

  // Waits until the bodies have inflated and fallen: the yellow body in the world's lower part.
  static bool WaitForSettledScene(const View& view) {
    return WaitUntil(20, [&] {
      const ScreenCapture shot = ScreenCapture::Take();
      const auto yellow = shot.Find(kYellow, 8, view.left, view.top, view.left + view.width,
                                    view.top + view.height);
      return yellow.count > 500 && yellow.y > view.ScreenY(-8.0);
    });
  }
};
}  // namespace

TEST_F(DemoEndToEnd, WindowedSceneDragTitleAndEscape) {
  DemoProcess demo(GELVA2D_DEMO_BINARY);
  XTestInput input;
  const Window window = Start(demo, input, XK_n);
  ASSERT_NE(window, static_cast<Window>(None)) << "no demo window appeared";

  // POSITIONWINDOW moves and resizes the window right after it appears.
  XTestInput::Geometry g{};
  WaitUntil(5, [&] {
    g = input.RootGeometry(window);
    return g.x == 560 && g.y == 240 && g.width == 799;
  });
  EXPECT_EQ(g.x, 560);
  EXPECT_EQ(g.y, 240);
  EXPECT_EQ(g.width, 799);
  EXPECT_EQ(g.height, 600);
  const auto started = std::chrono::steady_clock::now();

  // The demo keeps the standard icon: one 16 x 16 picture.
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* icon = nullptr;
  ASSERT_EQ(XGetWindowProperty(input.display(), window,
                               XInternAtom(input.display(), "_NET_WM_ICON", False), 0, 1 << 16,
                               False, XA_CARDINAL, &type, &format, &items, &after, &icon),
            Success);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(items, 2u + 16 * 16);
  EXPECT_EQ(reinterpret_cast<const long*>(icon)[0], 16);
  XFree(icon);

  const View view{560, 240, 800, 600};
  ASSERT_TRUE(WaitForSettledScene(view)) << "the yellow body never came down";

  const ScreenCapture shot = ScreenCapture::Take();
  // Black background outside the world's rectangle.
  for (auto [x, y] : {std::pair{565, 245}, std::pair{1350, 830}, std::pair{600, 500}}) {
    const Rgb p = shot.At(x, y);
    EXPECT_EQ(p.r + p.g + p.b, 0) << x << "," << y;
  }
  // The world's outline: lit pixels along its left and right walls and its floor.
  auto lit_near = [&](int x, int y) {
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) {
        const Rgb p = shot.At(x + dx, y + dy);
        if (p.r + p.g + p.b > 30) return true;
      }
    return false;
  };
  const int mid_y = static_cast<int>(view.ScreenY(-2.0));
  EXPECT_TRUE(lit_near(static_cast<int>(view.ScreenX(-10)), mid_y)) << "left wall";
  EXPECT_TRUE(lit_near(static_cast<int>(view.ScreenX(10)), mid_y)) << "right wall";
  EXPECT_TRUE(lit_near(static_cast<int>(view.ScreenX(0)), static_cast<int>(view.ScreenY(8))))
      << "ceiling";
  EXPECT_FALSE(lit_near(static_cast<int>(view.ScreenX(-14)), mid_y)) << "outside the world";

  // The dark green body stays centred where it was built; yellow and orange lie low.
  const auto green = shot.Find(kGreen, 8, 560, 240, 1360, 840);
  ASSERT_GT(green.count, 1000);
  EXPECT_NEAR(green.x, view.ScreenX(7), 8);
  EXPECT_NEAR(green.y, view.ScreenY(-2), 8);
  shot.SavePpm(::testing::TempDir() + "demo_windowed.ppm");
  // The bodies keep bouncing, so look until both the yellow and the orange one lie in the lower
  // half of the world at the same moment.
  ScreenCapture::Blob yellow{}, orange{};
  EXPECT_TRUE(WaitUntil(10,
                        [&] {
                          const ScreenCapture now = ScreenCapture::Take();
                          yellow = now.Find(kYellow, 8, 560, 240, 1360, 840);
                          orange = now.Find(kOrange, 8, 560, 240, 1360, 840);
                          return yellow.count > 500 && orange.count > 500 &&
                                 yellow.y > view.ScreenY(-2) && orange.y > view.ScreenY(-2);
                        }))
      << "yellow at " << yellow.y << ", orange at " << orange.y;

  // A left drag that starts near the yellow body pulls it towards the pointer, with a grey line
  // from the pointer to the dragged point. One point cannot lift the whole body against its
  // weight, so the pull goes sideways, towards the side of the world with more room.
  const int direction = view.WorldX(yellow.x) < 0 ? 1 : -1;
  const int grab_x = static_cast<int>(yellow.x), grab_y = static_cast<int>(yellow.y) - 30;
  input.MoveTo(grab_x, grab_y);
  input.ButtonDown(1);
  for (int step = 1; step <= 10; ++step) {
    input.MoveTo(grab_x + direction * step * 25, grab_y - step * 4);
    Sleep(0.03);
  }
  // A pull of some ten world units moves it much further than the bodies drift on their own.
  // How soon depends on the frame rate the machine manages, so look for a while.
  ScreenCapture dragging = ScreenCapture::Take();
  ScreenCapture::Blob yellow_dragged{}, line{};
  const int target_x = grab_x + direction * 250;
  const bool followed = WaitUntil(20, [&] {
    dragging = ScreenCapture::Take();
    yellow_dragged = dragging.Find(kYellow, 8, 560, 240, 1360, 840);
    line = dragging.Find(kGrey, 6, std::min(grab_x, target_x) - 50, grab_y - 100,
                         std::max(grab_x, target_x) + 50, grab_y + 60);
    return direction * (yellow_dragged.x - yellow.x) > 80 && line.count > 20;
  });
  dragging.SavePpm(::testing::TempDir() + "demo_dragging.ppm");
  input.ButtonUp(1);
  EXPECT_TRUE(followed);
  EXPECT_GT(direction * (yellow_dragged.x - yellow.x), 80)
      << "the yellow body did not follow the pointer";
  EXPECT_GT(line.count, 20) << "no grey drag line";
  const auto green_dragged = dragging.Find(kGreen, 8, 560, 240, 1360, 840);
  EXPECT_NEAR(green_dragged.x, green.x, 2);
  EXPECT_NEAR(green_dragged.y, green.y, 2);
  EXPECT_TRUE(WaitUntil(5, [] {
    return ScreenCapture::Take().Find(kGrey, 6, 560, 240, 1360, 840).count == 0;
  })) << "the drag line stays after the release";

  // The frame rate reaches the title after five seconds and is refreshed every five.
  std::string title;
  ASSERT_TRUE(WaitUntil(12,
                        [&] {
                          title = input.WindowName(window);
                          return title.rfind("Corvane Gelva 2D demo - FPS [", 0) == 0;
                        }))
      << "title stayed '" << title << "'";
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GT(seconds, 4.0);
  int fps = 0;
  ASSERT_EQ(std::sscanf(title.c_str(), "Corvane Gelva 2D demo - FPS [%d]", &fps), 1) << title;
  EXPECT_GT(fps, 0);
  EXPECT_EQ(title.back(), ']');
  // The next report rewrites the title some five seconds later, even when the rate is the same.
  const auto first_report = std::chrono::steady_clock::now();
  Display* display = input.display();
  XSelectInput(display, window, PropertyChangeMask);
  const Atom wm_name = XInternAtom(display, "WM_NAME", False);
  const bool refreshed = WaitUntil(8, [&] {
    XEvent event;
    while (XCheckTypedWindowEvent(display, window, PropertyNotify, &event))
      if (event.xproperty.atom == wm_name) return true;
    return false;
  });
  const double refresh_after =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - first_report).count();
  XSelectInput(display, window, NoEventMask);
  EXPECT_TRUE(refreshed) << "the title was not refreshed";
  EXPECT_GT(refresh_after, 4.0);
  EXPECT_LT(refresh_after, 6.5);
  title = input.WindowName(window);
  EXPECT_EQ(title.rfind("Corvane Gelva 2D demo - FPS [", 0), 0u) << title;

  input.KeyTap(XK_Escape);
  EXPECT_EQ(demo.WaitForExit(10), 0);
}

TEST_F(DemoEndToEnd, DragsThatStartOnTheOtherBodiesNeverPullThem) {
  DemoProcess demo(GELVA2D_DEMO_BINARY);
  XTestInput input;
  ASSERT_NE(Start(demo, input, XK_n), static_cast<Window>(None));
  const View view{560, 240, 800, 600};
  ASSERT_TRUE(WaitForSettledScene(view));
  auto find = [](const ScreenCapture& shot, Rgb colour) {
    return shot.Find(colour, 8, 560, 240, 1360, 840);
  };

  // Both movable bodies down and apart, the yellow one on the left with room to move towards the
  // left wall, and the orange one only creeping along the floor (it moved less than 3 pixels
  // since the last look): bodies that touch push each other, and one that slides fast after a
  // bounce moves far on its own, either of which would blur what the drag itself does.
  ScreenCapture::Blob yellow{}, orange{}, green{};
  double orange_before = -1000;
  ASSERT_TRUE(WaitUntil(30,
                        [&] {
                          const ScreenCapture shot = ScreenCapture::Take();
                          yellow = find(shot, kYellow);
                          orange = find(shot, kOrange);
                          green = find(shot, kGreen);
                          const bool creeping = std::abs(orange.x - orange_before) < 3;
                          orange_before = orange.x;
                          return yellow.count > 500 && orange.count > 500 &&
                                 orange.y > view.ScreenY(-8) && yellow.max_x + 10 < orange.min_x &&
                                 yellow.min_x > view.ScreenX(-10) + 60 && creeping;
                        }))
      << "yellow from " << yellow.min_x << " to " << yellow.max_x << ", orange from "
      << orange.min_x;

  // Press on the orange body and pull it sideways along the floor to beyond the left wall. The
  // spring takes the yellow body instead: hold the drag until that one has followed the pointer
  // to the wall. A pulled orange body would have come at least as far, since the pointer is
  // further from it, and a grey line would join it to the pointer across the gap between the
  // two bodies.
  const int press_x = static_cast<int>(orange.x), press_y = static_cast<int>(orange.y);
  const int target_x = static_cast<int>(view.ScreenX(-12));
  input.MoveTo(press_x, press_y);
  input.ButtonDown(1);
  for (int step = 1; step <= 10; ++step) {
    input.MoveTo(press_x + (target_x - press_x) * step / 10, press_y);
    Sleep(0.03);
  }
  ScreenCapture::Blob yellow_during{}, orange_during{}, line_in_gap{};
  const bool yellow_followed = WaitUntil(10, [&] {
    const ScreenCapture shot = ScreenCapture::Take();
    yellow_during = find(shot, kYellow);
    orange_during = find(shot, kOrange);
    line_in_gap = shot.Find(kGrey, 8, yellow_during.max_x + 3, 240, orange_during.min_x - 3, 840);
    return yellow_during.min_x < view.ScreenX(-10) + 5;
  });
  input.ButtonUp(1);
  EXPECT_TRUE(yellow_followed) << "the yellow body stayed at " << yellow_during.x;
  const double yellow_moved = yellow.x - yellow_during.x;
  const double orange_moved = orange.x - orange_during.x;
  EXPECT_LT(orange_moved, yellow_moved) << "the orange body was pulled by the drag";
  EXPECT_EQ(line_in_gap.count, 0) << "a drag line runs to the orange body";

  // Press on the green body and pull upwards: it is immovable and must not change at all, while
  // the drag line shows that the drag is on. The last drag's line must be gone first.
  EXPECT_TRUE(WaitUntil(10, [&] { return find(ScreenCapture::Take(), kGrey).count == 0; }))
      << "the drag line stays after the release";
  input.MoveTo(static_cast<int>(green.x), static_cast<int>(green.y));
  input.ButtonDown(1);
  input.MoveTo(static_cast<int>(green.x), static_cast<int>(green.y) - 150);
  ScreenCapture::Blob green_during{};
  const bool dragging = WaitUntil(10, [&] {
    const ScreenCapture shot = ScreenCapture::Take();
    green_during = find(shot, kGreen);
    return shot.Find(kGrey, 6, 560, 240, 1360, 840).count > 20;
  });
  input.ButtonUp(1);
  EXPECT_TRUE(dragging) << "no drag line appeared";
  EXPECT_NEAR(green_during.x, green.x, 2);
  EXPECT_NEAR(green_during.y, green.y, 2);

  input.KeyTap(XK_Escape);
  EXPECT_EQ(demo.WaitForExit(10), 0);
}

// Full screen on screens of three shapes. The view keeps the whole world in sight: 36 units
// across on a 4:3 screen, and on wider ones 27 units high with black margins left and right.
namespace {
struct FullScreenCase {
  const char* screen;  // Xvfb's screen argument
  int width, height;
  double zoom;  // half the view's width in world units
};

class DemoFullScreen : public DemoEndToEnd, public ::testing::WithParamInterface<FullScreenCase> {
 protected:
  void SetUp() override { StartServer(GetParam().screen); }
};

void PrintTo(const FullScreenCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}
}  // namespace

TEST_P(DemoFullScreen, ShowsTheWholeWorldAndDragsTheYellowBody) {
  const FullScreenCase& c = GetParam();
  DemoProcess demo(GELVA2D_DEMO_BINARY);
  XTestInput input;
  const Window window = Start(demo, input, XK_y);
  ASSERT_NE(window, static_cast<Window>(None));
  // The window covers the screen, less W div H columns and H div W rows.
  const int outer_width = c.width - c.width / c.height;
  const int outer_height = c.height - c.height / c.width;
  XTestInput::Geometry g{};
  WaitUntil(10, [&] {
    g = input.RootGeometry(window);
    return g.x == 0 && g.y == 0 && g.width == outer_width && g.height == outer_height;
  });
  EXPECT_EQ(g.x, 0);
  EXPECT_EQ(g.y, 0);
  EXPECT_EQ(g.width, outer_width);
  EXPECT_EQ(g.height, outer_height);

  // The view spans the whole screen: the green body sits where the fitted view puts it.
  const View view{0, 0, c.width, c.height, c.zoom};
  ScreenCapture::Blob green{};
  ASSERT_TRUE(WaitUntil(60, [&] {
    green = ScreenCapture::Take().Find(kGreen, 8, 0, 0, c.width, c.height);
    return green.count > 1000;
  }));
  EXPECT_NEAR(green.x, view.ScreenX(7), 8);
  EXPECT_NEAR(green.y, view.ScreenY(-2), 8);

  // Wait until the yellow and the orange body both lie on the floor, or come within a world
  // unit of it while they still bounce.
  const double floor_y = view.ScreenY(-12);
  const double unit = view.PixelsPerUnit();
  ScreenCapture shot = ScreenCapture::Take();
  ScreenCapture::Blob yellow{}, orange{};
  ASSERT_TRUE(WaitUntil(60,
                        [&] {
                          shot = ScreenCapture::Take();
                          yellow = shot.Find(kYellow, 8, 0, 0, c.width, c.height);
                          orange = shot.Find(kOrange, 8, 0, 0, c.width, c.height);
                          return yellow.count > 500 && orange.count > 500 &&
                                 yellow.max_y > floor_y - unit && orange.max_y > floor_y - unit;
                        }))
      << "lowest rows: yellow " << yellow.max_y << ", orange " << orange.max_y << ", floor at "
      << floor_y;
  shot.SavePpm(::testing::TempDir() + "demo_full_screen_" + std::to_string(c.width) + "x" +
               std::to_string(c.height) + ".ppm");

  // All four edges of the world are on the screen and lit along their whole length.
  auto lit_near = [&](double x, double y) {
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) {
        const Rgb p = shot.At(static_cast<int>(x) + dx, static_cast<int>(y) + dy);
        if (p.r + p.g + p.b > 30) return true;
      }
    return false;
  };
  for (double x = -9.5; x <= 9.5; x += 1) {
    EXPECT_TRUE(lit_near(view.ScreenX(x), view.ScreenY(-12))) << "floor at x = " << x;
    EXPECT_TRUE(lit_near(view.ScreenX(x), view.ScreenY(8))) << "ceiling at x = " << x;
  }
  for (double y = -11.5; y <= 7.5; y += 1) {
    EXPECT_TRUE(lit_near(view.ScreenX(-10), view.ScreenY(y))) << "left wall at y = " << y;
    EXPECT_TRUE(lit_near(view.ScreenX(10), view.ScreenY(y))) << "right wall at y = " << y;
  }
  // Black a world unit outside each edge, and at the screen's left and right borders.
  const double mid_y = view.ScreenY(-2);
  EXPECT_FALSE(lit_near(view.ScreenX(-11), mid_y)) << "left of the world";
  EXPECT_FALSE(lit_near(view.ScreenX(11), mid_y)) << "right of the world";
  EXPECT_FALSE(lit_near(view.ScreenX(0), view.ScreenY(9))) << "above the world";
  EXPECT_FALSE(lit_near(view.ScreenX(0), view.ScreenY(-13))) << "below the world";
  EXPECT_FALSE(lit_near(4, mid_y)) << "left margin";
  EXPECT_FALSE(lit_near(c.width - 5, mid_y)) << "right margin";

  // The bodies lie wholly above the floor, which is itself above the screen's bottom edge.
  EXPECT_LT(floor_y + 2, c.height - 1);
  EXPECT_LE(yellow.max_y, floor_y + 2) << "yellow body below the floor";
  EXPECT_LE(orange.max_y, floor_y + 2) << "orange body below the floor";

  // A left drag pulls the yellow body sideways, towards the side with more room, by some ten
  // world units; picking must find the world under the pointer at this screen shape too.
  const int direction = view.WorldX(yellow.x) < 0 ? 1 : -1;
  const int grab_x = static_cast<int>(yellow.x);
  const int grab_y = static_cast<int>(yellow.y - 1.35 * unit);
  input.MoveTo(grab_x, grab_y);
  input.ButtonDown(1);
  for (int step = 1; step <= 10; ++step) {
    input.MoveTo(grab_x + static_cast<int>(direction * step * 1.1 * unit),
                 grab_y - static_cast<int>(step * 0.18 * unit));
    Sleep(0.03);
  }
  const int target_x = grab_x + static_cast<int>(direction * 11 * unit);
  ScreenCapture dragging = ScreenCapture::Take();
  ScreenCapture::Blob yellow_dragged{}, line{};
  const bool followed = WaitUntil(30, [&] {
    dragging = ScreenCapture::Take();
    yellow_dragged = dragging.Find(kYellow, 8, 0, 0, c.width, c.height);
    line = dragging.Find(kGrey, 6, std::min(grab_x, target_x) - static_cast<int>(2 * unit),
                         grab_y - static_cast<int>(4 * unit),
                         std::max(grab_x, target_x) + static_cast<int>(2 * unit),
                         grab_y + static_cast<int>(3 * unit));
    return direction * (yellow_dragged.x - yellow.x) > 3.6 * unit && line.count > 20;
  });
  dragging.SavePpm(::testing::TempDir() + "demo_full_screen_dragging_" + std::to_string(c.width) +
                   "x" + std::to_string(c.height) + ".ppm");
  input.ButtonUp(1);
  EXPECT_TRUE(followed) << "yellow from " << yellow.x << " to " << yellow_dragged.x
                        << ", grey line pixels " << line.count;
  const auto green_dragged = dragging.Find(kGreen, 8, 0, 0, c.width, c.height);
  EXPECT_NEAR(green_dragged.x, green.x, 2);
  EXPECT_NEAR(green_dragged.y, green.y, 2);

  input.KeyTap(XK_Escape);
  EXPECT_EQ(demo.WaitForExit(10), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, DemoFullScreen,
                         ::testing::Values(FullScreenCase{"1920x1080x24", 1920, 1080, 24.0},
                                           FullScreenCase{"1920x1200x24", 1920, 1200, 21.6},
                                           FullScreenCase{"1600x1200x24", 1600, 1200, 18.0}),
                         [](const ::testing::TestParamInfo<FullScreenCase>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

TEST_F(DemoEndToEnd, ClosingThroughTheWindowManagerEndsWithExitCodeZero) {
  server_->StartWindowManager();
  DemoProcess demo(GELVA2D_DEMO_BINARY);
  XTestInput input;
  const Window window = Start(demo, input, XK_n);
  ASSERT_NE(window, static_cast<Window>(None));
  Sleep(0.5);
  ASSERT_TRUE(demo.Running());

  // Ask the window manager to close the window, as its close button does.
  Display* display = input.display();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // from a pager or taskbar: obeyed at once
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
  EXPECT_EQ(demo.WaitForExit(10), 0);
}

TEST(DemoWithoutDisplay, EndsWithAMessageAndExitCodeOne) {
  const CommandResult run =
      RunCommand(std::string("env -u DISPLAY ") + GELVA2D_DEMO_BINARY + " </dev/null");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("cannot open the X display"), std::string::npos) << run.output;
  // Every line it says begins with its name.
  std::istringstream lines(run.output);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    EXPECT_EQ(line.rfind("gelva2d-demo: ", 0), 0u) << line;
    ++count;
  }
  EXPECT_GE(count, 2);
}
