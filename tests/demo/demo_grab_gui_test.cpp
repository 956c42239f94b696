// The demo as a testbed on a virtual X server, driven with real X input: in a scene where any
// body can be grabbed the pointer shows a hand over a body, a drag on a body other than the first
// moves that body, and ] then [ go to the next scene file of the folder and back.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scene/scene_file.h"
#include "scene/scene_view.h"
#include "tests/demo/demo_process.h"
#include "tests/demo/gui_waits.h"
#include "tests/demo/screen_capture.h"
#include "tests/window/shown_cursor.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"

namespace {

int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

// Without gravity the bodies stay where they are built, blown up by their gas: red, green and,
// with no mass, blue.
constexpr const char* GRAB_SCENE =
    "[world]\nmin = [-10, -12]\nmax = [10, 8]\ngravity = 0\ngrab = \"any\"\n"
    "[[body]]\ncentre = [-5, -2]\nradius = 1\nmass = 1\npressure = 20\npoints = 24\n"
    "colour = \"#FF0000\"\n"
    "[[body]]\ncentre = [0, -2]\nradius = 1\nmass = 1\npressure = 20\npoints = 24\n"
    "colour = \"#00FF00\"\n"
    "[[body]]\ncentre = [5, -2]\nradius = 1\nmass = 0\npressure = 20\npoints = 24\n"
    "colour = \"#0000FF\"\n";
constexpr const char* OTHER_SCENE =
    "[world]\nmin = [-10, -12]\nmax = [10, 8]\ngravity = -9.81\n"
    "[[body]]\ncentre = [0, 0]\nradius = 1.5\nmass = 1\npressure = 30\npoints = 32\n"
    "colour = \"#FFFF00\"\n";
constexpr Rgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, YELLOW{255, 255, 0};

class DemoGrab : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<VirtualXServer>("1920x1080x24");
    setenv("DISPLAY", server_->display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    XSetErrorHandler(IgnoreXErrors);
    folder_ = ::testing::TempDir() + "demo-grab-" + std::to_string(getpid());
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ + "/a-grab.toml") << GRAB_SCENE;
    std::ofstream(folder_ + "/b-other.toml") << OTHER_SCENE;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::unique_ptr<VirtualXServer> server_;
  std::string folder_;
};

TEST_F(DemoGrab, HandOverABodyDragAnyBodyAndTheSceneKeys) {
  SceneDescription scene;
  SceneFileError error;
  ASSERT_TRUE(ParseSceneText(GRAB_SCENE, "grab", scene, error)) << FormatSceneFileError(error);
  XTestInput input;
  int event_base = 0, error_base = 0, major = 2, minor = 0;
  ASSERT_TRUE(XFixesQueryExtension(input.display(), &event_base, &error_base));
  XFixesQueryVersion(input.display(), &major, &minor);

  // The hand as the server shows it: a window of our own with the hand of the cursor font.
  Display* display = input.display();
  const Window probe =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
  XDefineCursor(display, probe, XCreateFontCursor(display, XC_hand2));
  XMapWindow(display, probe);
  XSync(display, False);
  input.MoveTo(50, 50);
  ShownCursor hand;
  ASSERT_TRUE(WaitUntil(5, [&] {
    hand = ShownCursorOf(display);
    return hand.width > 0;
  }));
  XDestroyWindow(display, probe);
  XSync(display, False);

  const std::string title = "Corvane Gelva 2D demo: a-grab.toml";
  DemoProcess demo(GELVA2D_DEMO_BINARY, nullptr,
                   {"--scene", folder_ + "/a-grab.toml", "--windowed", "--realtime"});
  const Window window = input.WaitForWindowNamed(title);
  ASSERT_NE(window, static_cast<Window>(None)) << "no demo window appeared";
  XTestInput::Geometry g{};
  ASSERT_TRUE(WaitUntil(5, [&] {
    g = input.RootGeometry(window);
    return g.x == 560 && g.y == 240;
  }));
  const SceneView view = ViewOfWorld(scene.world, 800, 600);
  const double scale = 800 / (2.0 * view.zoom);
  const auto sx = [&](double x) {
    return static_cast<int>(g.x + 400 + (x - view.centre_x) * scale);
  };
  const auto sy = [&](double y) {
    return static_cast<int>(g.y + 300 - (y - view.centre_y) * scale);
  };
  const auto blob = [&](Rgb colour) {
    return ScreenCapture::Take().Find(colour, 3, g.x, g.y, g.x + 800, g.y + 600);
  };
  // Blown up and at rest.
  Sleep(1.5);

  // The arrow over empty space, the hand over a body, the arrow again over the obstacle, which
  // cannot be grabbed.
  input.MoveTo(sx(-5), sy(5));
  ShownCursor arrow;
  ASSERT_TRUE(WaitUntil(5, [&] {
    arrow = ShownCursorOf(display);
    return arrow.width > 0 && !(arrow == hand);
  })) << "no arrow over the empty world";
  input.MoveTo(sx(0), sy(-2));
  EXPECT_TRUE(WaitUntil(5, [&] { return ShownCursorOf(display) == hand; }))
      << "no hand over a body";
  input.MoveTo(sx(5), sy(-2));
  EXPECT_TRUE(WaitUntil(5, [&] { return ShownCursorOf(display) == arrow; }))
      << "a hand over the obstacle";
  input.MoveTo(sx(-5), sy(-2));
  EXPECT_TRUE(WaitUntil(5, [&] { return ShownCursorOf(display) == hand; }))
      << "no hand over the first body";

  // A drag on the green body, the second one, pulls it up; the red one stays.
  const ScreenCapture::Blob red_before = blob(RED), green_before = blob(GREEN);
  ASSERT_GT(green_before.count, 100);
  input.MoveTo(sx(0), sy(-2));
  Sleep(0.3);
  input.ButtonDown(1);
  for (int step = 1; step <= 20; ++step) {
    input.MoveTo(sx(0), sy(-2 + 0.4 * step));
    Sleep(0.03);
  }
  ScreenCapture::Blob green{};
  const bool followed = WaitUntil(10, [&] {
    green = blob(GREEN);
    return green.count > 100 && green_before.y - green.y > 3 * scale;
  });
  EXPECT_EQ(ShownCursorOf(display), hand) << "the hand while holding a body";
  input.ButtonUp(1);
  EXPECT_TRUE(followed) << "the green body went from y " << green_before.y << " only to "
                        << green.y;
  const ScreenCapture::Blob red_after = blob(RED);
  EXPECT_NEAR(red_after.x, red_before.x, 2.0);
  EXPECT_NEAR(red_after.y, red_before.y, 2.0);
  EXPECT_GT(blob(BLUE).count, 100);

  // ] opens the next file of the folder, [ comes back to this one, started anew.
  input.KeyTap(XK_bracketright);
  EXPECT_TRUE(WaitUntil(5, [&] {
    return input.WindowName(window) == "Corvane Gelva 2D demo: b-other.toml";
  })) << input.WindowName(window);
  EXPECT_TRUE(WaitUntil(5, [&] { return blob(YELLOW).count > 100 && blob(GREEN).count == 0; }));
  input.KeyTap(XK_bracketleft);
  EXPECT_TRUE(WaitUntil(5, [&] { return input.WindowName(window) == title; }))
      << input.WindowName(window);
  EXPECT_TRUE(WaitUntil(5, [&] {
    const ScreenCapture::Blob built = blob(GREEN);
    return built.count > 100 && std::abs(built.y - green_before.y) < 2.0 &&
           std::abs(built.x - green_before.x) < 2.0;
  })) << "the green body is not back where it was built";

  input.KeyTap(XK_Escape);
  EXPECT_EQ(demo.WaitForExit(10), 0);
}

}  // namespace
