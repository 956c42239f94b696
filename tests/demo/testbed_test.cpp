// The demo's testbed controls without a window: keys counted by the key-down hook and applied at
// the frame, single steps while paused, reloading the scene file, and real-time pacing against a
// clock of the test's own.

#include "demo/testbed.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "demo/scene_switch.h"
#include "scene/blow_up.h"
#include "scene/scene_file.h"
#include "window/framework_state.h"
#include "window/platform/messages.h"
#include "window/platform/virtual_keys.h"

namespace {

constexpr LPARAM REPEAT = LPARAM{1} << 30;

std::vector<std::string> titles;
std::vector<std::string> reports;
std::int64_t clock_us = 0;
std::vector<DWORD> sleeps;

void Press(WPARAM key, LPARAM flags = 1) {
  TestbedKeyDown(nullptr, WM_KEYDOWN, key, flags);
}

// What a frame does with the controls: takes its step (or not), then applies the keys.
bool Frame() {
  const bool stepped = TakeFrameStep();
  ApplyTestbedKeys();
  return stepped;
}

class Testbed : public ::testing::Test {
 protected:
  void SetUp() override {
    TESTBED = TestbedState{};
    TESTBED.platform.show_title = [](const char* title) { titles.emplace_back(title); };
    TESTBED.platform.report = [](const char* message) { reports.emplace_back(message); };
    TESTBED.platform.microseconds_now = [] { return clock_us; };
    TESTBED.platform.sleep_milliseconds = [](DWORD ms) {
      sleeps.push_back(ms);
      clock_us += std::int64_t{ms} * 1000;
    };
    titles.clear();
    reports.clear();
    sleeps.clear();
    clock_us = 1000000;
    SCENEDESCRIPTION = DemoSceneDescription();
    SCENEFILE = nullptr;
    BuildScene(SCENE, SCENEDESCRIPTION);
  }
  void TearDown() override {
    TESTBED = TestbedState{};
    SCENEFILE = nullptr;
    SCENEDESCRIPTION = DemoSceneDescription();
    SETTITLENAME = nullptr;
  }
};

TEST_F(Testbed, PauseAndSpaceToggleAndTheTitleSaysSo) {
  EXPECT_TRUE(Frame());
  Press('P');
  EXPECT_TRUE(Frame());  // the frame the key arrived before still steps; the next ones do not
  EXPECT_TRUE(TESTBED.paused);
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(Frame());
  // A held key repeating does not toggle again.
  Press('P', REPEAT);
  EXPECT_FALSE(Frame());
  Press(' ');
  Frame();
  EXPECT_FALSE(TESTBED.paused);
  EXPECT_TRUE(Frame());
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Corvane Gelva 2D demo (paused)", "Corvane Gelva 2D demo"}));
  // The frame-rate report keeps the current title.
  EXPECT_STREQ(SETTITLENAME, "Corvane Gelva 2D demo");
  // Two presses before one frame leave it as it was.
  Press('P');
  Press('P');
  Frame();
  EXPECT_FALSE(TESTBED.paused);
}

TEST_F(Testbed, SKeepsASnapshotAndLGoesBackToIt) {
  // Nothing kept yet: L says so and changes nothing.
  Press('L');
  Frame();
  EXPECT_EQ(reports, std::vector<std::string>{"no snapshot to go back to: S keeps one"});
  EXPECT_TRUE(titles.empty());

  for (int frame = 0; frame < 40; ++frame) StepScene(SCENE);
  Press('S');
  Frame();
  EXPECT_EQ(titles.back(), "Corvane Gelva 2D demo (snapshot kept at frame 40)");
  const Scene kept = SCENE;
  for (int frame = 0; frame < 60; ++frame) StepScene(SCENE);
  Press('L');
  Frame();
  EXPECT_EQ(titles.back(), "Corvane Gelva 2D demo (back to the snapshot at frame 40)");
  EXPECT_EQ(SCENE.frame, 40);
  EXPECT_EQ(std::memcmp(static_cast<const void*>(SCENE.storage.get()),
                        static_cast<const void*>(kept.storage.get()), 3 * sizeof(GELVA2D_POLYGON)),
            0);
  // Again: the snapshot stays as it was kept, whatever the scene did since.
  for (int frame = 0; frame < 60; ++frame) StepScene(SCENE);
  Press('L');
  Frame();
  EXPECT_EQ(SCENE.frame, 40);
  // A world built anew says nothing of the snapshot.
  Press('R');
  Frame();
  EXPECT_EQ(titles.back(), "Corvane Gelva 2D demo");
}

TEST_F(Testbed, StepKeyStepsOneFrameAPressWhilePausedOnly) {
  Press('N');
  Frame();
  EXPECT_TRUE(Frame());  // running: N adds nothing
  EXPECT_EQ(TESTBED.steps_due, 0);
  Press('P');
  Frame();
  Press('N');
  Press('N', REPEAT);  // held: it repeats
  Frame();
  EXPECT_TRUE(Frame());
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(Frame());
}

TEST_F(Testbed, ReloadStartsTheSceneAnewAndKeepsItWhenTheFileNoLongerLoads) {
  const std::string path = ::testing::TempDir() + "testbed-scene.toml";
  const std::string one_body =
      "[world]\nmin = [-5, -5]\nmax = [5, 5]\ngravity = -1\n"
      "[[body]]\ncentre = [0, 0]\nradius = 1\nmass = 1\npressure = 10\npoints = 8\n";
  std::ofstream(path) << one_body;
  SceneFileError error;
  ASSERT_TRUE(LoadSceneFile(path, SCENEDESCRIPTION, error));
  SCENEFILE = path.c_str();
  BuildScene(SCENE, SCENEDESCRIPTION);
  for (int i = 0; i < 5; ++i) StepScene(SCENE);

  // Edited: a second body.
  std::ofstream(path) << one_body
                      << "[[body]]\ncentre = [2, 2]\nradius = 1\nmass = 1\npressure = 10\n"
                         "points = 5\n";
  Press('R');
  Frame();
  ASSERT_EQ(SCENE.bodies().size(), 2u);
  EXPECT_EQ(SCENE.frame, 0);
  EXPECT_EQ(SCENE.bodies()[1].BODY.NUMPOINTS, 6);

  // Broken: the running scene stays, the error goes to standard error.
  StepScene(SCENE);
  std::ofstream(path) << "[world]\nmin = [1, 1]\n";
  ::testing::internal::CaptureStderr();
  Press('R');
  Frame();
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "gelva2d-demo: " + path + ":1:1: missing key 'max' in [world]\n");
  EXPECT_EQ(SCENE.bodies().size(), 2u);
  EXPECT_EQ(SCENE.frame, 1);
  std::remove(path.c_str());

  // The demo's own world starts anew too.
  SCENEFILE = nullptr;
  SCENEDESCRIPTION = DemoSceneDescription();
  Press('R');
  Frame();
  EXPECT_EQ(SCENE.bodies().size(), 3u);
  EXPECT_EQ(SCENE.frame, 0);
}

TEST_F(Testbed, AWorldThatBlowsUpIsSaidOnceAndStaysInTheTitleUntilItIsBuiltAnew) {
  // The demo's world with a time step its massless body does not hold: it tears at frame 74.
  SCENEDESCRIPTION.world.time_step = 0.02f;
  BuildScene(SCENE, SCENEDESCRIPTION);
  for (int frame = 1; frame <= 73; ++frame) {
    StepScene(SCENE);
    Frame();
  }
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(titles.empty());
  StepScene(SCENE);
  Frame();
  EXPECT_EQ(reports, (std::vector<std::string>{DescribeBlowUp(SCENE.description, SCENE.blow_up)}));
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Corvane Gelva 2D demo (blew up at frame 74, body 2)"}));
  EXPECT_STREQ(SETTITLENAME, "Corvane Gelva 2D demo (blew up at frame 74, body 2)");
  // Said once; pausing keeps it in the title.
  for (int frame = 0; frame < 20; ++frame) {
    StepScene(SCENE);
    Frame();
  }
  Press('P');
  Frame();
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(titles.back(), "Corvane Gelva 2D demo (paused) (blew up at frame 74, body 2)");
  // Built anew, the world holds again, and the title says so at once.
  Press('R');
  Frame();
  EXPECT_EQ(titles.back(), "Corvane Gelva 2D demo (paused)");
  EXPECT_EQ(SCENE.blow_up.frame, 0);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Testbed, TheTitleNamesTheSceneFile) {
  EXPECT_STREQ(DemoTitle(), "Corvane Gelva 2D demo");
  const std::string path = "/some/folder/pile.toml";
  SCENEFILE = path.c_str();
  EXPECT_STREQ(DemoTitle(), "Corvane Gelva 2D demo: pile.toml");
  Press('P');
  Frame();
  EXPECT_EQ(titles.back(), "Corvane Gelva 2D demo: pile.toml (paused)");
  SCENEFILE = nullptr;
}

// A folder of scene files: a.toml, a broken b.toml, c.toml and demo.toml, and a file and a
// folder that are no scene files.
class SceneFolder : public Testbed {
 protected:
  void SetUp() override {
    Testbed::SetUp();
    // A folder of each test's own: the tests of this file may run at the same time.
    folder_ = ::testing::TempDir() + "testbed-scenes-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
              std::to_string(getpid());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ + "/more.toml");
    const std::string world = "[world]\nmin = [-5, -5]\nmax = [5, 5]\ngravity = -1\n";
    const auto body = [](int points) {
      return "[[body]]\ncentre = [0, 0]\nradius = 1\nmass = 1\npressure = 10\npoints = " +
             std::to_string(points) + "\n";
    };
    std::ofstream(folder_ + "/a.toml") << world << body(3);
    std::ofstream(folder_ + "/b.toml") << "[world]\n";
    std::ofstream(folder_ + "/c.toml") << world << body(5) << body(6);
    std::ofstream(folder_ + "/demo.toml") << world << body(7);
    std::ofstream(folder_ + "/notes.txt") << "not a scene";
    SCENESFOLDER = folder_;
    TESTBED.platform.switch_scene = &SwitchScene;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    SCENESFOLDER.clear();
    Testbed::TearDown();
  }
  // Presses KEY and takes the frame; answers what went to standard error.
  std::string Switch(WPARAM key) {
    ::testing::internal::CaptureStderr();
    Press(key);
    Frame();
    return ::testing::internal::GetCapturedStderr();
  }
  std::string Running() const {
    return SCENEFILE != nullptr ? std::filesystem::path(SCENEFILE).filename().string() : "";
  }
  std::string folder_;
};

TEST_F(SceneFolder, BracketsGoThroughTheFilesOfTheFolderInNameOrder) {
  EXPECT_EQ(SceneFilesIn(folder_),
            (std::vector<std::string>{folder_ + "/a.toml", folder_ + "/b.toml", folder_ + "/c.toml",
                                      folder_ + "/demo.toml"}));
  // From the demo's own world, which stands for demo.toml: round from the last to the first.
  StepScene(SCENE);
  EXPECT_EQ(Switch(VK_OEM_6), "");
  EXPECT_EQ(Running(), "a.toml");
  EXPECT_EQ(SCENE.bodies().size(), 1u);
  EXPECT_EQ(SCENE.frame, 0);
  EXPECT_EQ(titles.back(), "Corvane Gelva 2D demo: a.toml");
  // b.toml does not load: passed over, its error said.
  EXPECT_EQ(Switch(VK_OEM_6),
            "gelva2d-demo: " + folder_ + "/b.toml:1:1: missing key 'min' in [world]\n");
  EXPECT_EQ(Running(), "c.toml");
  EXPECT_EQ(SCENE.bodies().size(), 2u);
  Switch(VK_OEM_6);
  EXPECT_EQ(Running(), "demo.toml");
  EXPECT_EQ(SCENE.bodies()[0].BODY.NUMPOINTS, 8);
  // ] then [ come back to the same scene, started anew.
  for (int frame = 0; frame < 5; ++frame) StepScene(SCENE);
  Switch(VK_OEM_6);
  EXPECT_EQ(Running(), "a.toml");
  Switch(VK_OEM_4);
  EXPECT_EQ(Running(), "demo.toml");
  EXPECT_EQ(SCENE.frame, 0);
  // Back past the broken one, and R reloads the file the brackets chose.
  Switch(VK_OEM_4);
  EXPECT_EQ(Running(), "c.toml");
  Switch(VK_OEM_4);
  EXPECT_EQ(Running(), "a.toml");
  std::ofstream(folder_ + "/a.toml") << "[world]\nmin = [-5, -5]\nmax = [5, 5]\ngravity = -1\n";
  Press('R');
  Frame();
  EXPECT_EQ(SCENE.bodies().size(), 0u);
}

TEST_F(SceneFolder, WithoutAWayToSwitchTheBracketsDoNothing) {
  // The page: its own list of scenes, no folder of them.
  TESTBED.platform.switch_scene = nullptr;
  StepScene(SCENE);
  EXPECT_EQ(Switch(VK_OEM_6), "");
  EXPECT_EQ(Switch(VK_OEM_4), "");
  EXPECT_EQ(SCENEFILE, nullptr);
  EXPECT_EQ(SCENE.frame, 1);
}

TEST_F(SceneFolder, AFileNoLongerThereCountsFromWhereItsNameWouldStand) {
  const std::string gone = folder_ + "/bb.toml";
  SCENEFILE = gone.c_str();
  Switch(VK_OEM_6);
  EXPECT_EQ(Running(), "c.toml");
  SCENEFILE = gone.c_str();
  Switch(VK_OEM_4);
  EXPECT_EQ(Running(), "a.toml");
}

TEST_F(SceneFolder, WithNoOtherFileThatLoadsTheSceneStays) {
  for (const char* name : {"/a.toml", "/c.toml", "/demo.toml"})
    std::filesystem::remove(folder_ + name);
  std::ofstream(folder_ + "/only.toml") << "[world]\nmin = [-5, -5]\nmax = [5, 5]\ngravity = -1\n";
  Switch(VK_OEM_6);
  EXPECT_EQ(Running(), "only.toml");
  StepScene(SCENE);
  // Round the folder: b.toml does not load, only.toml is the running one.
  EXPECT_NE(Switch(VK_OEM_6), "");
  EXPECT_EQ(Running(), "only.toml");
  EXPECT_EQ(SCENE.frame, 1);
}

TEST_F(Testbed, RealTimeFramesStartOneTimeStepApartSleepingBetween) {
  Press('T');
  Frame();
  ASSERT_TRUE(TESTBED.realtime);
  const std::int64_t step = 11110;  // the demo's time step in microseconds
  std::vector<std::int64_t> starts;
  for (int frame = 0; frame < 90; ++frame) {
    PaceFrame();
    starts.push_back(clock_us);
    clock_us += 1500;  // the frame's own work
  }
  for (int k = 0; k < 90; ++k) {
    // Never early; at most the rounding to whole milliseconds late.
    EXPECT_GE(starts[k], starts[0] + k * step) << k;
    EXPECT_LT(starts[k], starts[0] + k * step + 1000) << k;
  }
  // Ninety frames of 0.01111 s take a second of world time and one of the clock's.
  EXPECT_NEAR((starts[89] - starts[0]) / 89.0, step, 20);
  EXPECT_EQ(sleeps.size(), 89u);

  // A frame late by more than a step starts the count afresh instead of racing to catch up.
  clock_us += 5 * step;
  sleeps.clear();
  PaceFrame();
  const std::int64_t restart = clock_us;
  PaceFrame();
  EXPECT_EQ(sleeps, (std::vector<DWORD>{12}));
  EXPECT_GE(clock_us, restart + step);

  // Off again: no waiting at all.
  Press('T');
  Frame();
  sleeps.clear();
  for (int frame = 0; frame < 10; ++frame) PaceFrame();
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(Testbed, WithoutAClockPacingDoesNothing) {
  TESTBED.platform = TestbedPlatform{};
  TESTBED.realtime = true;
  PaceFrame();
  Press('P');
  Frame();  // and without a window, pausing changes no title
  EXPECT_TRUE(TESTBED.paused);
  EXPECT_TRUE(sleeps.empty());
  EXPECT_TRUE(titles.empty());
}

}  // namespace
