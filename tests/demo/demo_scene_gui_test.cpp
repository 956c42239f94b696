// The demo running a shipped scene on a virtual X server, driven with real X input: every body
// drawn in its colour where it is, the pause, step and reload keys, and a drag of the scene's
// dragged body. And a bad scene file ending the program before anything opens.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "scene/blow_up.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"
#include "scene/scene_state_file.h"
#include "scene/scene_view.h"
#include "tests/demo/demo_process.h"
#include "tests/demo/gui_waits.h"
#include "tests/demo/screen_capture.h"
#include "tests/support/run_command.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"

namespace {

// The title names the scene file the demo runs.
constexpr const char* kTitle = "Corvane Gelva 2D demo: demo-scene-gui.toml";

int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

Rgb Bytes(const SceneColour& c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

// A world point on the screen: the scene's view over the 800 x 600 client area at (left, top).
struct ScreenView {
  int left, top;
  SceneView view;
  double Scale() const { return 800 / (2.0 * view.zoom); }
  double X(double x) const { return left + 400 + (x - view.centre_x) * Scale(); }
  double Y(double y) const { return top + 300 - (y - view.centre_y) * Scale(); }
};

// Pixels that differ between two captures inside the client area.
long Differences(const ScreenCapture& a, const ScreenCapture& b, const ScreenView& v) {
  long count = 0;
  for (int y = v.top; y < v.top + 600; ++y)
    for (int x = v.left; x < v.left + 800; ++x) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      count += (p.r != q.r || p.g != q.g || p.b != q.b) ? 1 : 0;
    }
  return count;
}

class DemoScene : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<VirtualXServer>("1920x1080x24");
    setenv("DISPLAY", server_->display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    XSetErrorHandler(IgnoreXErrors);
    // A folder of each test's own: the tests of this file may run at the same time.
    folder_ = ::testing::TempDir() + "demo-scene-gui-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
              std::to_string(getpid());
    std::filesystem::create_directories(folder_);
    scene_path_ = folder_ + "/demo-scene-gui.toml";
    std::filesystem::copy_file(GELVA2D_SCENES_DIR "/pile.toml", scene_path_,
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  SceneDescription Load() {
    SceneDescription scene;
    SceneFileError error;
    EXPECT_TRUE(LoadSceneFile(scene_path_, scene, error)) << FormatSceneFileError(error);
    return scene;
  }

  // Every body of SCENE drawn in its colour around its centre, as built and not yet stepped.
  void ExpectBodiesWhereBuilt(const SceneDescription& scene, const ScreenView& v) {
    std::vector<BodyPlace> places;
    for (const SceneBody& body : scene.bodies)
      places.push_back({body.colour, body.x, body.y, body.radius});
    ExpectBodiesAt(places, v);
  }

  struct BodyPlace {
    SceneColour colour;
    float x, y, radius;  // world units
  };

  // Each body drawn in its colour within RADIUS of (X, Y).
  void ExpectBodiesAt(const std::vector<BodyPlace>& places, const ScreenView& v) {
    const ScreenCapture shot = ScreenCapture::Take();
    int found = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
      const BodyPlace& body = places[i];
      const int r = static_cast<int>(std::ceil(body.radius * v.Scale()));
      const int x = static_cast<int>(std::lround(v.X(body.x)));
      const int y = static_cast<int>(std::lround(v.Y(body.y)));
      const auto blob = shot.Find(Bytes(body.colour), 3, x - r, y - r, x + r, y + r);
      EXPECT_GT(blob.count, 10) << "body " << i << " at (" << body.x << ", " << body.y << ")";
      found += blob.count > 10 ? 1 : 0;
    }
    EXPECT_EQ(found, static_cast<int>(places.size()));
    if (found != static_cast<int>(places.size()))
      shot.SavePpm(::testing::TempDir() + "demo_scene_bodies.ppm");
  }

  // The window of a demo started with --windowed, and its place on the screen.
  Window DemoWindow(XTestInput& input, const std::string& title, XTestInput::Geometry& g) {
    const Window window = input.WaitForWindowNamed(title.c_str());
    if (window == None) return window;
    EXPECT_TRUE(WaitUntil(5, [&] {
      g = input.RootGeometry(window);
      return g.x == 560 && g.y == 240;
    }));
    return window;
  }

  std::unique_ptr<VirtualXServer> server_;
  std::string folder_;
  std::string scene_path_;
};

TEST_F(DemoScene, ColoursPauseStepReloadAndDrag) {
  const SceneDescription scene = Load();
  ASSERT_GE(scene.bodies.size(), 20u);
  DemoProcess demo(GELVA2D_DEMO_BINARY, nullptr,
                   {"--scene", scene_path_, "--windowed", "--realtime"});
  XTestInput input;
  // No question: --windowed answers it.
  const Window window = input.WaitForWindowNamed(kTitle);
  ASSERT_NE(window, static_cast<Window>(None)) << "no demo window appeared";
  XTestInput::Geometry g{};
  ASSERT_TRUE(WaitUntil(5, [&] {
    g = input.RootGeometry(window);
    return g.x == 560 && g.y == 240;
  }));
  const ScreenView v{g.x, g.y, ViewOfWorld(scene.world, 800, 600)};

  // Falling at real speed; then paused: the bodies hold still and the title says so.
  Sleep(0.7);
  input.KeyTap(XK_p);
  ASSERT_TRUE(WaitUntil(5, [&] {
    return input.WindowName(window) == std::string(kTitle) + " (paused)";
  })) << input.WindowName(window);
  Sleep(0.3);
  const ScreenCapture paused = ScreenCapture::Take();
  Sleep(1.0);
  const ScreenCapture second_later = ScreenCapture::Take();
  EXPECT_EQ(Differences(paused, second_later, v), 0) << "the bodies moved while paused";

  // One step: the falling bodies move a little, once.
  input.KeyTap(XK_n);
  ScreenCapture stepped = ScreenCapture::Take();
  EXPECT_TRUE(WaitUntil(5, [&] {
    stepped = ScreenCapture::Take();
    return Differences(paused, stepped, v) > 50;
  })) << "the step key moved nothing";
  Sleep(1.0);
  EXPECT_EQ(Differences(stepped, ScreenCapture::Take(), v), 0) << "more than one step";

  // Reloaded while paused: the scene as built, every body in its colour where the file puts it.
  input.KeyTap(XK_r);
  Sleep(0.5);
  ExpectBodiesWhereBuilt(scene, v);

  // Edited and reloaded: the grid's colour and the dragged body's place as the file now says.
  std::string text;
  {
    std::ifstream in(scene_path_);
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
  }
  const auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace("colour = \"#3080FF\"", "colour = \"#FF2020\"");
  replace("centre = [0.0, 6.5]", "centre = [-6.0, 6.5]");
  std::ofstream(scene_path_) << text;
  const SceneDescription edited = Load();
  ASSERT_EQ(edited.bodies[0].x, -6.0f);
  input.KeyTap(XK_r);
  Sleep(0.5);
  ExpectBodiesWhereBuilt(edited, v);

  // Running again, a left drag anywhere pulls the dragged (yellow) body towards the pointer.
  input.KeyTap(XK_space);
  ASSERT_TRUE(WaitUntil(5, [&] { return input.WindowName(window) == kTitle; }));
  const Rgb yellow = Bytes(edited.bodies[0].colour);
  const auto yellow_at = [&] {
    return ScreenCapture::Take().Find(yellow, 3, g.x, g.y, g.x + 800, g.y + 600);
  };
  const double start_x = yellow_at().x;
  input.MoveTo(static_cast<int>(v.X(-5.0)), static_cast<int>(v.Y(6.0)));
  input.ButtonDown(1);
  for (int step = 1; step <= 10; ++step) {
    input.MoveTo(static_cast<int>(v.X(-5.0 + step)), static_cast<int>(v.Y(6.0)));
    Sleep(0.03);
  }
  ScreenCapture::Blob pulled{};
  const bool followed = WaitUntil(10, [&] {
    pulled = yellow_at();
    return pulled.count > 50 && pulled.x - start_x > 4 * v.Scale();
  });
  input.ButtonUp(1);
  EXPECT_TRUE(followed) << "the yellow body went from x " << start_x << " only to " << pulled.x;

  input.KeyTap(XK_Escape);
  EXPECT_EQ(demo.WaitForExit(10), 0);
}

TEST_F(DemoScene, SKeepsASnapshotAndLGoesBackToTheSamePicture) {
  const SceneDescription scene = Load();
  DemoProcess demo(GELVA2D_DEMO_BINARY, nullptr,
                   {"--scene", scene_path_, "--windowed", "--frames", "150"});
  XTestInput input;
  XTestInput::Geometry g{};
  const Window window = DemoWindow(input, kTitle, g);
  ASSERT_NE(window, static_cast<Window>(None)) << "no demo window appeared";
  const ScreenView v{g.x, g.y, ViewOfWorld(scene.world, 800, 600)};
  const auto title_becomes = [&](const std::string& title) {
    const bool shown = WaitUntil(10, [&] { return input.WindowName(window) == title; });
    EXPECT_TRUE(shown) << input.WindowName(window) << " is not " << title;
    return shown;
  };
  const std::string paused = std::string(kTitle) + " (paused)";
  ASSERT_TRUE(title_becomes(paused));

  input.KeyTap(XK_s);
  ASSERT_TRUE(title_becomes(paused + " (snapshot kept at frame 150)"));
  Sleep(0.3);
  const ScreenCapture kept = ScreenCapture::Take();
  // On for a while: the pile falls on.
  input.KeyTap(XK_space);
  ASSERT_TRUE(title_becomes(std::string(kTitle) + " (snapshot kept at frame 150)"));
  Sleep(1.0);
  input.KeyTap(XK_space);
  ASSERT_TRUE(title_becomes(paused + " (snapshot kept at frame 150)"));
  Sleep(0.3);
  EXPECT_GT(Differences(kept, ScreenCapture::Take(), v), 500) << "the pile did not move on";

  input.KeyTap(XK_l);
  ASSERT_TRUE(title_becomes(paused + " (back to the snapshot at frame 150)"));
  Sleep(0.3);
  const ScreenCapture back = ScreenCapture::Take();
  EXPECT_EQ(Differences(kept, back, v), 0) << "L did not go back to the snapshot's picture";
  if (Differences(kept, back, v) != 0) {
    kept.SavePpm(::testing::TempDir() + "demo_snapshot_kept.ppm");
    back.SavePpm(::testing::TempDir() + "demo_snapshot_back.ppm");
  }
  input.KeyTap(XK_Escape);
  EXPECT_EQ(demo.WaitForExit(10), 0);
}

TEST_F(DemoScene, LoadStateStartsFromTheSavedBodies) {
  // The pile 300 frames on, saved by the scene module as any program saves it.
  InstallSceneMouse();
  Scene saved;
  BuildScene(saved, Load());
  for (int frame = 0; frame < 300; ++frame) StepScene(saved);
  const std::string state_path = folder_ + "/pile-300.state";
  ASSERT_EQ(SaveSceneState(saved, state_path), "");

  // One frame run, then paused: each body where the state has it.
  DemoProcess demo(GELVA2D_DEMO_BINARY, nullptr,
                   {"--load-state", state_path, "--windowed", "--frames", "1"});
  XTestInput input;
  XTestInput::Geometry g{};
  const std::string title = "Corvane Gelva 2D demo: pile-300.state";
  const Window window = DemoWindow(input, title, g);
  ASSERT_NE(window, static_cast<Window>(None)) << "no demo window appeared";
  ASSERT_TRUE(WaitUntil(10, [&] { return input.WindowName(window) == title + " (paused)"; }))
      << input.WindowName(window);
  Sleep(0.3);
  std::vector<BodyPlace> places;
  for (std::size_t i = 0; i < saved.bodies().size(); ++i) {
    const GELVA2D_BODY& body = saved.bodies()[i].BODY;
    const int ring = body.NUMPOINTS - 1;
    double x = 0, y = 0;
    for (int k = 1; k <= ring; ++k) {
      x += body.POINTS[k].POS.X;
      y += body.POINTS[k].POS.Y;
    }
    const SceneBody& described = saved.description.bodies[i];
    places.push_back({described.colour, static_cast<float>(x / ring), static_cast<float>(y / ring),
                      described.radius});
  }
  ExpectBodiesAt(places, {g.x, g.y, ViewOfWorld(saved.description.world, 800, 600)});
  input.KeyTap(XK_Escape);
  EXPECT_EQ(demo.WaitForExit(10), 0);
}

TEST_F(DemoScene, AWorldThatBlowsUpIsSaidOnceInTheTitleAndOnStandardError) {
  // The demo's world with a time step its massless body does not hold: it tears at frame 74.
  SceneDescription scene = DemoSceneDescription();
  std::ofstream(scene_path_) << "[world]\nmin = [-10, -12]\nmax = [10, 8]\ngravity = -9.81\n"
                                "time_step = 0.02\n"
                                "[[body]]\ncentre = [-4, 3]\nradius = 0.52\nmass = 1\n"
                                "pressure = 85\npoints = 32\n"
                                "[[body]]\ncentre = [7, -2]\nradius = 1.5\nmass = 0\n"
                                "pressure = 85\npoints = 32\n";
  scene.world.time_step = 0.02f;
  scene.bodies.erase(scene.bodies.begin() + 1);
  const std::string said = ::testing::TempDir() + "demo-blow-up.txt";
  DemoProcess demo(GELVA2D_DEMO_BINARY, said.c_str(), {"--scene", scene_path_, "--windowed"});
  XTestInput input;
  const Window window = input.WaitForWindowNamed(kTitle);
  ASSERT_NE(window, static_cast<Window>(None)) << "no demo window appeared";
  const std::string blown = std::string(kTitle) + " (blew up at frame 74, body 1)";
  EXPECT_TRUE(WaitUntil(20, [&] { return input.WindowName(window) == blown; }))
      << input.WindowName(window);
  // Some hundreds of frames later it is still said once.
  Sleep(1.0);
  input.KeyTap(XK_Escape);
  EXPECT_EQ(demo.WaitForExit(10), 0);
  std::ifstream in(said);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "gelva2d-demo: " + DescribeBlowUp(scene, {74, 1}) + "\n");
  std::filesystem::remove(said);
}

TEST_F(DemoScene, ABadSceneFileEndsTheProgramBeforeAnythingOpens) {
  std::ofstream(scene_path_) << "[world]\nmin = [0, 0]\nmax = [1, 1]\ngravity = -1\nspeed = 2\n";
  // A display that cannot be opened: had the demo tried, it would say so instead.
  const CommandResult run =
      RunCommand("DISPLAY=:9999 " + std::string(GELVA2D_DEMO_BINARY) + " --scene " + scene_path_);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.output, "gelva2d-demo: " + scene_path_ +
                            ":5:1: unknown key 'speed' in [world] (it may hold min, max, gravity, "
                            "time_step, collision, grab)\n");

  const CommandResult bad_option =
      RunCommand("DISPLAY=:9999 " + std::string(GELVA2D_DEMO_BINARY) + " --windowed --fullscreen");
  EXPECT_EQ(bad_option.exit_code, 2);
  EXPECT_EQ(bad_option.output,
            "gelva2d-demo: --windowed and --fullscreen go alone: give one of them once\n"
            "Try 'gelva2d-demo --help'.\n");
  // A state file that is not one: refused before anything opens, too.
  const CommandResult bad_state = RunCommand("DISPLAY=:9999 " + std::string(GELVA2D_DEMO_BINARY) +
                                             " --load-state " + scene_path_);
  EXPECT_EQ(bad_state.exit_code, 2);
  EXPECT_EQ(bad_state.output, "gelva2d-demo: " + scene_path_ +
                                  ": not a state file (it does not begin with a state file's "
                                  "signature)\n");
  const CommandResult help =
      RunCommand("DISPLAY=:9999 " + std::string(GELVA2D_DEMO_BINARY) + " --help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("P or Space"), std::string::npos);
}

}  // namespace
