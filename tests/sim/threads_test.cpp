// gelva2d-sim on one, two and three threads: the same bytes for every shipped scene, whether the
// count comes from --threads or from GELVA2D_THREADS; bad counts refused.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace {

struct ThreadsCase {
  const char* name;  // the scene file's name in the scenes folder
  const char* run;   // frames, printing, a drag
};

void PrintTo(const ThreadsCase& c, std::ostream* os) {
  *os << c.name;
}

class SameOnEveryThreadCount : public ::testing::TestWithParam<ThreadsCase> {};

// sha256sum prints 64 hexadecimal digits before the file name, and those are what is kept.
// Comparing digests instead of outputs keeps a failure message short even for the scenes with
// thousands of bodies.
std::string Digest(const std::string& command) {
  const CommandResult run = RunCommand(command + " | sha256sum");
  EXPECT_EQ(run.exit_code, 0) << command << "\n" << run.output;
  return run.output.substr(0, 64);
}

TEST_P(SameOnEveryThreadCount, PrintsTheSameBytes) {
  // The scenes folder is a string literal from the build, joined to its neighbours by the
  // compiler. The run options carry their own shell quotes around the drag, whose semicolon would
  // otherwise end the command.
  const std::string sim = std::string(GELVA2D_SIM_BINARY) + " --scene " GELVA2D_SCENES_DIR "/" +
                          GetParam().name + ".toml " + GetParam().run;
  // The run on one thread is the reference; each later run changes the thread count and nothing
  // else.
  const std::string one = Digest(sim + " --threads 1");
  EXPECT_EQ(Digest(sim + " --threads 2"), one);
  EXPECT_EQ(Digest(sim + " --threads 3"), one);
  // An assignment in front of a command sets the variable for that command alone, so the run on
  // the next line does not inherit it.
  EXPECT_EQ(Digest("GELVA2D_THREADS=2 " + sim), one);
  EXPECT_EQ(Digest(sim), one) << "one thread a core";
}

// The scene with 10000 bodies gets 40 frames instead of 300 and prints at the last one, which
// keeps five runs of it affordable.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SameOnEveryThreadCount,
    ::testing::Values(ThreadsCase{"demo", "--frames 300 --every 50 --drag '20:-4,3;250:6,5'"},
                      ThreadsCase{"pile", "--frames 300 --every 50 --drag '20:0,6;250:-8,6'"},
                      ThreadsCase{"soft-stack", "--frames 300 --every 100"},
                      ThreadsCase{"ring-sizes", "--frames 300 --every 100"},
                      ThreadsCase{"wide-world", "--frames 300 --every 100"},
                      ThreadsCase{"pile-1000",
                                  "--frames 300 --every 150 --drag '20:0,40;280:-20,30'"},
                      ThreadsCase{"pile-10000", "--frames 40 --every 40"}),
    CaseName());

TEST(ThreadCount, BadCountsAreRefused) {
  const std::string sim = std::string(GELVA2D_SIM_BINARY) + " --frames 1";
  // The first entry spells out std::tuple and so fixes the element type; the others are plain
  // brace lists converted to it. The counts -1 and 1025 lie just outside the two ends of the range
  // 0 to 1024.
  for (const auto& [prefix, args, message] :
       {std::tuple{"", " --threads -1",
                   "--threads needs a whole number from 0 (one thread a core) "
                   "to 1024, not '-1'"},
        {"", " --threads 1025", "not '1025'"},
        {"", " --threads two", "not 'two'"},
        {"GELVA2D_THREADS=lots ", "",
         "GELVA2D_THREADS must be a whole number from 0 (one thread "
         "a core) to 1024, not 'lots'"}}) {
    const CommandResult run = RunCommand(std::string(prefix) + sim + args);
    EXPECT_EQ(run.exit_code, 2) << args;
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    // This is how the table's header begins, so its absence shows that the count was refused
    // before anything was printed.
    EXPECT_EQ(run.output.find("frame,body"), std::string::npos);
  }
  // --threads wins over the environment.
  EXPECT_EQ(RunCommand("GELVA2D_THREADS=lots " + sim + " --threads 1 > /dev/null").exit_code, 0);
}

}  // namespace
