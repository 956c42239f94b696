// gelva2d-sim going on from a state file: 600 frames in one run print exactly what 300 frames
// saved and 300 more loaded in another process print, for every shipped scene with a drag that
// spans the cut; bad state files and bad combinations of options are refused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "scene/scene_file.h"
#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace {

const std::string SCENES = GELVA2D_SCENES_DIR;

// The arguments go to the shell as they stand, so a caller must quote whatever the shell would
// split: a drag such as '200:x,y;400:x,y' would otherwise end the command at its semicolon.
CommandResult RunSim(const std::string& args) {
  return RunCommand(std::string(GELVA2D_SIM_BINARY) + " " + args);
}

// The process id in the name keeps test processes that run at the same time out of each other's
// state files. Creating a folder that is already there is no error, so every call in one process
// gives the same path.
std::string Folder() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("gelva2d-state-run-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder.string();
}

// "x,y" of the world point at fractions (FX, FY) of the scene's box.
std::string At(const SceneWorld& w, float fx, float fy) {
  // With a box from -10 to 10 and fx 0.3 the x printed is -10 + 20 * 0.3 = -4.000. A text longer
  // than the buffer would be cut by snprintf, not written past its end.
  char text[64];
  std::snprintf(text, sizeof text, "%.3f,%.3f", w.min_x + (w.max_x - w.min_x) * fx,
                w.min_y + (w.max_y - w.min_y) * fy);
  return text;
}

// The name serves twice: it picks the scene file and it names the state file, so two scenes do not
// write over each other's state.
struct ContinuedRun {
  const char* name;
};

// GoogleTest finds this by argument-dependent lookup and shows the scene's name in a failure
// instead of the bytes of the struct.
void PrintTo(const ContinuedRun& c, std::ostream* os) {
  *os << c.name;
}

class ContinuedRuns : public ::testing::TestWithParam<ContinuedRun> {};

TEST_P(ContinuedRuns, SavedAtFrame300AndLoadedInAnotherProcessPrintTheSameBytes) {
  const std::string scene_file = SCENES + "/" + GetParam().name + ".toml";
  SceneDescription scene;
  SceneFileError error;
  // The scene is loaded here for its box alone, so that the drag falls inside every scene whatever
  // its size. The simulator reads the file again for itself.
  ASSERT_TRUE(LoadSceneFile(scene_file, scene, error)) << FormatSceneFileError(error);
  // Held from frame 200 to 400: across the cut.
  const std::string drag =
      " --drag '200:" + At(scene.world, 0.3f, 0.6f) + ";400:" + At(scene.world, 0.7f, 0.5f) + "'";
  const std::string state = Folder() + "/" + GetParam().name + ".state";

  const CommandResult whole = RunSim("--frames 600 --every 100 --scene " + scene_file + drag);
  const CommandResult first =
      RunSim("--frames 300 --every 100 --scene " + scene_file + drag + " --save-state " + state);
  // No --scene here, because the state file brings its own and the two options together are
  // refused. The drag is given again with the same frame numbers: they count from the start of the
  // first run, so this process has to take up at frame 301 a drag that began at 200.
  const CommandResult second = RunSim("--load-state " + state + " --frames 300 --every 100" + drag);
  ASSERT_EQ(whole.exit_code, 0) << whole.output.substr(0, 400);
  ASSERT_EQ(first.exit_code, 0) << first.output.substr(0, 400);
  ASSERT_EQ(second.exit_code, 0) << second.output.substr(0, 400);

  // Each process prints its own header, so the second one has to be taken off before the two
  // outputs are joined.
  const std::string header = "frame,body,point,x,y,vx,vy\n";
  // Searching backwards from position 0 can match only at the very start. This stops the test on
  // failure, since the lines below index past the header and would throw on a shorter output.
  ASSERT_EQ(second.output.rfind(header, 0), 0u);
  EXPECT_EQ(second.output.compare(header.size(), 4, "400,"), 0) << "frames go on from 301";
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole outputs, which
  // EXPECT_EQ would do.
  EXPECT_TRUE(first.output + second.output.substr(header.size()) == whole.output);
  std::filesystem::remove(state);
}

#ifdef GELVA2D_LARGE_SHIPPED_SCENES
// With the large scenes switched on, these two are the whole program: everything in the #else
// branch, the two StateRun tests included, is left out.
INSTANTIATE_TEST_SUITE_P(Shipped, ContinuedRuns,
                         ::testing::Values(ContinuedRun{"pile-1000"}, ContinuedRun{"pile-10000"}),
                         CaseName());
#else
INSTANTIATE_TEST_SUITE_P(Shipped, ContinuedRuns,
                         ::testing::Values(ContinuedRun{"demo"}, ContinuedRun{"pile"},
                                           ContinuedRun{"wide-world"}, ContinuedRun{"soft-stack"},
                                           ContinuedRun{"ring-sizes"}),
                         CaseName());

TEST(StateRun, WithoutEveryOnlyTheLastFrameOfTheLoadedRunIsPrinted) {
  // The saved run ends at frame 250 and the loaded one adds 300, so its last frame must be
  // numbered 550. A count that began again at zero would end at 300, which the second search below
  // rules out.
  const std::string state = Folder() + "/demo-250.state";
  ASSERT_EQ(RunSim("--frames 250 --save-state " + state).exit_code, 0);
  const CommandResult run = RunSim("--frames 300 --load-state " + state);
  ASSERT_EQ(run.exit_code, 0) << run.output.substr(0, 400);
  // Frame 550 alone, not 300 as well.
  EXPECT_NE(run.output.find("\n550,0,1,"), std::string::npos);
  EXPECT_EQ(run.output.find("\n300,"), std::string::npos);
  // No frames: the loaded frame is written back as it was read.
  const std::string again = Folder() + "/demo-250-again.state";
  ASSERT_EQ(RunSim("--frames 0 --load-state " + state + " --save-state " + again).exit_code, 0);
  // cmp exits with 0 only when the two files are the same byte for byte, so loading and saving may
  // lose nothing, not even the last bit of a float.
  EXPECT_EQ(RunCommand("cmp " + state + " " + again).exit_code, 0);
}

// Each case is one command line with the exit code and the message it must give. Unreadable input
// and bad options end with 2; the one save that cannot be written ends with 1.
TEST(StateRun, BadStateFilesAndOptionsAreRefused) {
  const std::string folder = Folder();
  const std::string state = folder + "/demo.state";
  ASSERT_EQ(RunSim("--frames 10 --save-state " + state).exit_code, 0);
  // The good state file is cut to its first 100 bytes. The expected message stops before the full
  // size, so the test does not depend on how large a state file is.
  RunCommand("head -c 100 " + state + " > " + folder + "/short.state");
  RunCommand("printf 'frame,body\\n' > " + folder + "/text.state");
  struct Refused {
    std::string args;
    int exit_code;
    // Only the start of the message is compared, so text that follows it, such as the system's
    // reason for a failed save, is left open.
    std::string message;
  };
  const Refused cases[] = {
      {"--frames 5 --load-state " + folder + "/none.state", 2,
       "gelva2d-sim: " + folder + "/none.state: cannot be opened: No such file or directory"},
      {"--frames 5 --load-state " + folder + "/short.state", 2,
       "gelva2d-sim: " + folder + "/short.state: truncated: 100 of its "},
      {"--frames 5 --load-state " + folder + "/text.state", 2,
       "gelva2d-sim: " + folder + "/text.state: not a state file"},
      {"--frames 5 --load-state " + state + " --scene " + SCENES + "/pile.toml", 2,
       "gelva2d-sim: --scene and --load-state go apart: a state file holds its scene"},
      {"--frames 5 --load-state " + state + " --load-state " + state, 2,
       "gelva2d-sim: --load-state is given twice"},
      {"--frames 5 --save-state ''", 2, "gelva2d-sim: --save-state needs a file name"},
      {"--frames 5 --save-state " + folder + "/no/such/folder.state", 1,
       "gelva2d-sim: " + folder + "/no/such/folder.state: "},
  };
  for (const Refused& c : cases) {
    // What it says on standard error alone.
    const CommandResult run =
        RunCommand("{ " + std::string(GELVA2D_SIM_BINARY) + " " + c.args + " > /dev/null; }");
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args;
    EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << c.args << "\n" << run.output;
  }
}
#endif

}  // namespace
