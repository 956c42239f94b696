// Every program answers --version with its name and the project's version, and --help with its
// usage, with exit status 0 and without a display: the window programs answer before they open
// one, and the manual pages are made from these answers at build time.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace {

struct Program {
  const char* name;
  const char* binary;
};

void PrintTo(const Program& program, std::ostream* os) {
  *os << program.name;
}

// Without DISPLAY and WAYLAND_DISPLAY, so that a program that tried to open a display would fail.
CommandResult RunWithoutDisplay(const Program& program, const char* option) {
  return RunCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + program.binary + "' " +
                    option);
}

class ProgramIdentity : public ::testing::TestWithParam<Program> {};

TEST_P(ProgramIdentity, VersionIsItsNameAndTheProjectVersion) {
  const Program& program = GetParam();
  const CommandResult result = RunWithoutDisplay(program, "--version");
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(result.output, std::string(program.name) + " " + GELVA2D_PROJECT_VERSION + "\n");
}

TEST_P(ProgramIdentity, HelpIsItsUsageAndListsVersion) {
  const Program& program = GetParam();
  const CommandResult result = RunWithoutDisplay(program, "--help");
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(result.output.rfind(std::string("Usage: ") + program.name + " ", 0), 0u)
      << result.output;
  EXPECT_NE(result.output.find("  --version "), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramIdentity,
                         ::testing::Values(Program{"gelva2d-demo", GELVA2D_DEMO_BINARY},
                                           Program{"gelva2d-sim", GELVA2D_SIM_BINARY},
                                           Program{"gelva2d-buttons", GELVA2D_BUTTONS_BINARY},
                                           Program{"gelva2d-bmpregion", GELVA2D_BMPREGION_BINARY}),
                         CaseName());

}  // namespace
