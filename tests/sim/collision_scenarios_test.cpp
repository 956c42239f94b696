// The demo's world run through three scenarios: at every frame the collision test agrees bit for
// bit with the plain loop for every ordered pair of bodies and every mode, and the headless
// program prints exactly what it printed with the plain loop.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "sim/scripted_mouse.h"
#include "softbody/collision.h"
#include "tests/sim/demo_scenarios.h"
#include "tests/softbody/plain_collision_check.h"
#include "tests/support/run_command.h"
#include "window/framework_state.h"

// Test names and messages show the scenario's name rather than its bytes.
void PrintTo(const DemoScenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

namespace {

class DemoScenarioRun : public ::testing::TestWithParam<DemoScenario> {
 protected:
  void TearDown() override { LEFTMOUSEDOWN = false; }
};

TEST_P(DemoScenarioRun, CollisionTestsAgreeWithThePlainLoopAtEveryFrame) {
  const DemoScenario& scenario = GetParam();
  const std::vector<DragPath> drags = DragsOf(scenario);
  ASSERT_EQ(drags.empty(), *scenario.drag == '\0');
  InstallScriptedMouse();
  Scene demo;
  BuildScene(demo, DemoSceneDescription());
  const std::span<GELVA2D_POLYGON> scene = demo.bodies();
  const int count = static_cast<int>(scene.size());

  int hits = 0, misses = 0, failures = 0;
  for (long long frame = 1; frame <= SCENARIO_FRAMES && failures < 5; ++frame) {
    for (int first = 0; first < count; ++first) {
      for (int second = 0; second < count; ++second) {
        if (first == second) continue;
        for (int mode : {GELVA2D_QUAD, GELVA2D_VERTICAL_LINS, GELVA2D_HORIZONTAL_LINS}) {
          // Each test starts from the record the previous one left, as in a running frame.
          const IntersectionRecord start = INTERSECTIONPOINT_;
          const CollisionOutcome expected = RunFromRecord(PlainCheckCollision, scene[first].BODY,
                                                          scene[second].BODY, mode, start);
          const CollisionOutcome actual = RunFromRecord(GELVA2D_CHECKCOLLISION, scene[first].BODY,
                                                        scene[second].BODY, mode, start);
          if (!SameOutcome(actual, expected)) {
            ++failures;
            ADD_FAILURE() << "frame " << frame << ", bodies " << first << " and " << second
                          << ", mode " << mode << ": hit " << actual.hit << " instead of "
                          << expected.hit;
          }
          (expected.hit ? hits : misses) += 1;
        }
      }
    }
    StepFrameWithScriptedMouse(demo, drags, frame);
  }
  // The run has both: bodies apart and bodies in contact.
  EXPECT_GT(hits, 0);
  EXPECT_GT(misses, 0);
}

TEST_P(DemoScenarioRun, ProgramPrintsWhatThePlainLoopPrinted) {
  const DemoScenario& scenario = GetParam();
  // The demo's own world, and the shipped scene file of it.
  for (const std::string scene : {"", " --scene " GELVA2D_SCENES_DIR "/demo.toml"}) {
    const std::string csv = ::testing::TempDir() + "gelva2d-sim-" + scenario.name + ".csv";
    std::string command = std::string(GELVA2D_SIM_BINARY) + " --frames " +
                          std::to_string(SCENARIO_FRAMES) + " --every 1" + scene;
    if (*scenario.drag != '\0') command += std::string(" --drag '") + scenario.drag + "'";
    const CommandResult run = RunCommand(command + " > " + csv);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const CommandResult digest = RunCommand("sha256sum < " + csv);
    std::remove(csv.c_str());
    ASSERT_EQ(digest.exit_code, 0) << digest.output;
    EXPECT_EQ(digest.output.substr(0, 64), scenario.output_sha256) << command;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DemoScenarioRun, ::testing::ValuesIn(DEMO_SCENARIOS),
                         [](const ::testing::TestParamInfo<DemoScenario>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
