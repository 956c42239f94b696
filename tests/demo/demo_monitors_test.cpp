// The real demo on desktops of two monitors, a large and a small one, driven with real X input:
// the question, the window and full screen belong to the primary monitor, and a drag picks the
// body under the pointer there. Two kinds of desktop: Xephyr's Xinerama heads nested in a
// virtual X server (either order), and RandR monitors laid out on a virtual X server with the
// primary monitor right of the small one, so that the screen's origin is not the root window's.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/demo/demo_process.h"
#include "tests/demo/demo_view.h"
#include "tests/demo/gui_waits.h"
#include "tests/demo/screen_capture.h"
#include "tests/support/case_name.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"

namespace {

constexpr const char* kTitle = "Corvane Gelva 2D demo";
constexpr Rgb kYellow{204, 204, 0};
constexpr Rgb kGreen{0, 102, 0};
constexpr Rgb kGrey{128, 128, 128};

struct DesktopCase {
  const char* name;
  std::vector<std::string> heads;     // Xephyr's screens, left to right; empty for RandR monitors
  std::vector<TestMonitor> monitors;  // RandR monitors on a 3200 x 1080 virtual X server
  XTestInput::Geometry primary;       // the primary monitor in the root window
};

void PrintTo(const DesktopCase& c, std::ostream* os) {
  *os << c.name;
}

const DesktopCase kDesktops[] = {
    {"LargeFirstAsXineramaHeads", {"1920x1080", "1280x1024"}, {}, {0, 0, 1920, 1080}},
    {"SmallFirstAsXineramaHeads", {"1280x1024", "1920x1080"}, {}, {0, 0, 1280, 1024}},
    {"SmallLeftOfThePrimaryAsRandRMonitors",
     {},
     {{"Left", 0, 0, 1280, 1024, false}, {"Right", 1280, 0, 1920, 1080, true}},
     {1280, 0, 1920, 1080}},
};

// Windows come and go while the tests search the tree (the question box closes, for one).
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

bool Inside(const XTestInput::Geometry& inner, const XTestInput::Geometry& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

class DemoOnTwoMonitors : public testing::TestWithParam<DesktopCase> {
 protected:
  void SetUp() override {
    const DesktopCase& c = GetParam();
    if (!c.heads.empty()) {
      nested_ = std::make_unique<NestedXServer>(c.heads);
      setenv("DISPLAY", nested_->display().c_str(), 1);
    } else {
      server_ = std::make_unique<VirtualXServer>("3200x1080x24", "-noreset");
      LayOutMonitors(server_->display(), c.monitors);
      setenv("DISPLAY", server_->display().c_str(), 1);
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    XSetErrorHandler(IgnoreXErrors);
  }

  // Checks where the question appears, answers it with `answer_key` and waits for the window.
  static Window Answer(XTestInput& input, unsigned long answer_key) {
    const Window question = input.WaitForWindowNamed("Video!");
    if (question == None || !input.WaitForFocus(question)) return None;
    const XTestInput::Geometry box = input.RootGeometry(question);
    const XTestInput::Geometry& primary = GetParam().primary;
    EXPECT_TRUE(Inside(box, primary)) << "the question at " << box.x << ", " << box.y;
    EXPECT_NEAR(box.x + box.width / 2.0, primary.x + primary.width / 2.0, 1);
    EXPECT_NEAR(box.y + box.height / 2.0, primary.y + primary.height / 2.0, 1);
    input.KeyTap(answer_key);
    return input.WaitForWindowNamed(kTitle);
  }

  // Waits for the window to take its place, as POSITIONWINDOW puts it right after it appears.
  static XTestInput::Geometry WaitForPlace(XTestInput& input, Window window,
                                           const XTestInput::Geometry& wanted) {
    XTestInput::Geometry g{};
    WaitUntil(10, [&] {
      g = input.RootGeometry(window);
      return g.x == wanted.x && g.y == wanted.y && g.width == wanted.width &&
             g.height == wanted.height;
    });
    return g;
  }

  // Once the yellow body lies low, a left drag from just above its centre pulls it sideways by
  // some ten world units, with the grey line from the pointer to the point pulled.
  static void ExpectDragPullsTheYellowBody(XTestInput& input, const View& view) {
    const int x0 = view.left, y0 = view.top, x1 = view.left + view.width,
              y1 = view.top + view.height;
    ScreenCapture::Blob yellow{};
    ASSERT_TRUE(WaitUntil(30, [&] {
      yellow = ScreenCapture::Take().Find(kYellow, 8, x0, y0, x1, y1);
      return yellow.count > 500 && yellow.y > view.ScreenY(-8.0);
    })) << "the yellow body never came down";
    const ScreenCapture::Blob green = ScreenCapture::Take().Find(kGreen, 8, x0, y0, x1, y1);
    EXPECT_NEAR(green.x, view.ScreenX(7), 8) << "the green body is not where the view puts it";
    EXPECT_NEAR(green.y, view.ScreenY(-2), 8);

    const double unit = view.PixelsPerUnit();
    const int direction = view.WorldX(yellow.x) < 0 ? 1 : -1;
    const int grab_x = static_cast<int>(yellow.x);
    const int grab_y = static_cast<int>(yellow.y - 1.35 * unit);
    input.MoveTo(grab_x, grab_y);
    input.ButtonDown(1);
    for (int step = 1; step <= 10; ++step) {
      input.MoveTo(grab_x + static_cast<int>(direction * step * 1.1 * unit),
                   grab_y - static_cast<int>(step * 0.18 * unit));
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const int target_x = grab_x + static_cast<int>(direction * 11 * unit);
    ScreenCapture::Blob dragged{}, line{};
    const bool followed = WaitUntil(30, [&] {
      const ScreenCapture shot = ScreenCapture::Take();
      dragged = shot.Find(kYellow, 8, x0, y0, x1, y1);
      line = shot.Find(kGrey, 6, std::min(grab_x, target_x) - static_cast<int>(2 * unit),
                       grab_y - static_cast<int>(4 * unit),
                       std::max(grab_x, target_x) + static_cast<int>(2 * unit),
                       grab_y + static_cast<int>(3 * unit));
      return direction * (dragged.x - yellow.x) > 3.6 * unit && line.count > 20;
    });
    input.ButtonUp(1);
    EXPECT_TRUE(followed) << "yellow from " << yellow.x << " to " << dragged.x
                          << ", grey line pixels " << line.count;
  }

  std::unique_ptr<NestedXServer> nested_;
  std::unique_ptr<VirtualXServer> server_;
};

TEST_P(DemoOnTwoMonitors, WindowedOpensCentredOnThePrimaryMonitorAndDragsThere) {
  const XTestInput::Geometry& primary = GetParam().primary;
  DemoProcess demo(GELVA2D_DEMO_BINARY);
  XTestInput input;
  ASSERT_NE(input.display(), nullptr);
  const Window window = Answer(input, XK_n);
  ASSERT_NE(window, static_cast<Window>(None)) << "no demo window appeared";
  const XTestInput::Geometry wanted{primary.x + primary.width / 2 - 400,
                                    primary.y + primary.height / 2 - 300, 799, 600};
  const XTestInput::Geometry g = WaitForPlace(input, window, wanted);
  EXPECT_EQ(g.x, wanted.x);
  EXPECT_EQ(g.y, wanted.y);
  EXPECT_EQ(g.width, wanted.width);
  EXPECT_EQ(g.height, wanted.height);
  EXPECT_TRUE(Inside(g, primary));
  ExpectDragPullsTheYellowBody(input, View{g.x, g.y, 800, 600});
  input.KeyTap(XK_Escape);
  EXPECT_EQ(demo.WaitForExit(10), 0);
}

TEST_P(DemoOnTwoMonitors, FullScreenCoversThePrimaryMonitorAndDragsThere) {
  const XTestInput::Geometry& primary = GetParam().primary;
  DemoProcess demo(GELVA2D_DEMO_BINARY);
  XTestInput input;
  ASSERT_NE(input.display(), nullptr);
  const Window window = Answer(input, XK_y);
  ASSERT_NE(window, static_cast<Window>(None)) << "no demo window appeared";
  // The monitor, less W div H columns and H div W rows, as on a screen of one monitor.
  const XTestInput::Geometry wanted{primary.x, primary.y,
                                    primary.width - primary.width / primary.height,
                                    primary.height - primary.height / primary.width};
  const XTestInput::Geometry g = WaitForPlace(input, window, wanted);
  EXPECT_EQ(g.x, wanted.x);
  EXPECT_EQ(g.y, wanted.y);
  EXPECT_EQ(g.width, wanted.width);
  EXPECT_EQ(g.height, wanted.height);
  // The view spans the monitor: 36 units across at 4:3 or taller, 27 units high when wider.
  const double zoom = std::max(18.0, 13.5 * primary.width / primary.height);
  ExpectDragPullsTheYellowBody(input,
                               View{primary.x, primary.y, primary.width, primary.height, zoom});
  input.KeyTap(XK_Escape);
  EXPECT_EQ(demo.WaitForExit(10), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DemoOnTwoMonitors, testing::ValuesIn(kDesktops), CaseName{});

}  // namespace
