// The demo's command line.

#include "demo/demo_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "scene/scene_threads.h"
#include "tests/support/case_name.h"

namespace {

// One command line and the outcome expected of it. When `error` is not empty the test stops after
// comparing the message, so `screen`, `realtime` and `scene_file` count only in rows that are
// accepted.
struct OptionsCase {
  const char* name;
  std::vector<const char*> args;
  const char* error;  // empty: accepted
  ScreenChoice screen;
  bool realtime;
  const char* scene_file;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it they would show the struct's raw bytes.
void PrintTo(const OptionsCase& c, std::ostream* os) {
  *os << c.name;
}

class DemoOptionsParse : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(DemoOptionsParse, AcceptsOrRefuses) {
  const OptionsCase& c = GetParam();
  // The arguments follow the program's name, as in main, so the row with no arguments passes a
  // count of 1. No null pointer ends this array: the count alone bounds it.
  std::vector<const char*> argv{"gelva2d-demo"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  DemoOptions options;
  EXPECT_EQ(ParseDemoOptions(static_cast<int>(argv.size()), argv.data(), options), c.error);
  if (*c.error != '\0') return;
  EXPECT_EQ(options.screen, c.screen);
  EXPECT_EQ(options.realtime, c.realtime);
  EXPECT_EQ(options.scene_file, c.scene_file);
}

// A missing file name and an empty one must give the same message, hence a row for each.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DemoOptionsParse,
    ::testing::Values(
        OptionsCase{"None", {}, "", ScreenChoice::Ask, false, ""},
        OptionsCase{"Windowed", {"--windowed"}, "", ScreenChoice::Windowed, false, ""},
        OptionsCase{"FullScreenSceneRealTime",
                    {"--realtime", "--scene", "a.toml", "--fullscreen"},
                    "",
                    ScreenChoice::FullScreen,
                    true,
                    "a.toml"},
        OptionsCase{"BothScreens",
                    {"--windowed", "--fullscreen"},
                    "--windowed and --fullscreen go alone: give one of them once",
                    ScreenChoice::Ask,
                    false,
                    ""},
        OptionsCase{"SceneWithoutFile",
                    {"--scene"},
                    "--scene needs a file name",
                    ScreenChoice::Ask,
                    false,
                    ""},
        OptionsCase{"SceneEmpty",
                    {"--scene", ""},
                    "--scene needs a file name",
                    ScreenChoice::Ask,
                    false,
                    ""},
        OptionsCase{"SceneTwice",
                    {"--scene", "a", "--scene", "b"},
                    "--scene is given twice",
                    ScreenChoice::Ask,
                    false,
                    ""},
        OptionsCase{
            "Unknown", {"--fast"}, "unknown option '--fast'", ScreenChoice::Ask, false, ""}),
    CaseName());

TEST(DemoOptions, HelpListsTheOptionsAndTheKeys) {
  const char* argv[] = {"gelva2d-demo", "--windowed", "--help"};
  DemoOptions options;
  EXPECT_EQ(ParseDemoOptions(3, argv, options), "");
  EXPECT_TRUE(options.help);
  // The spaces after N, R and T make the search match a key's entry in the list, not just a
  // capital letter inside some word.
  for (const char* text : {"--scene FILE", "--windowed", "--fullscreen", "--realtime", "P or Space",
                           "N  ", "R  ", "T  ", "Escape"})
    EXPECT_NE(std::string(DEMO_USAGE).find(text), std::string::npos) << text;
}

// GELVA2D_THREADS sets the threads of large scenes, as for gelva2d-sim; a bad value ends the demo
// before anything is asked or opened.
TEST(DemoOptions, ThreadsFromTheEnvironment) {
  const char* argv[] = {"gelva2d-demo", "--windowed"};
  // No `exit_code` means the demo goes on; `threads` of -1 means the setting is not compared, as
  // after a refused value.
  struct Case {
    const char* value;
    std::optional<int> exit_code;
    int threads;
  };
  for (const Case& c : {Case{"3", std::nullopt, 3}, Case{"1", std::nullopt, 1}, Case{"many", 2, -1},
                        Case{"1025", 2, -1}}) {
    // 7 is a count no case expects, so reading back 3 or 1 proves that the environment set it, not
    // the case before.
    SetSceneThreads(7);
    setenv("GELVA2D_THREADS", c.value, 1);
    DemoOptions options;
    EXPECT_EQ(TakeDemoOptions(2, argv, options), c.exit_code) << c.value;
    if (c.threads >= 0) {
      EXPECT_EQ(SceneThreadSetting(), c.threads) << c.value;
    }
  }
  // The environment and the thread setting outlive this test. EXPECT carries on after a failure,
  // so this cleanup is still reached.
  unsetenv("GELVA2D_THREADS");
  SetSceneThreads(0);
  EXPECT_NE(std::string(DEMO_USAGE).find("GELVA2D_THREADS"), std::string::npos);
}

}  // namespace
