// Every program answers --version with its name and the project's version, and --help with its
// usage, with exit status 0, without a display and without writing anything: the window programs
// answer before they open one, the programs that write files before they take an argument for a
// folder, and the manual pages are made from these answers at build time. And every program
// refuses a bad command line in the same shape: "PROGRAM: what is wrong", then
// "Try 'PROGRAM --help'.", exit status 2.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace {

struct Program {
  const char* name;    // the case's name: the file's name
  const char* binary;  // its path in the build
  const char* called;  // the name it answers with
};

void PrintTo(const Program& program, std::ostream* os) {
  *os << program.name;
}

// A fresh empty folder to run a program in, removed afterwards.
class EmptyFolder {
 public:
  EmptyFolder() {
    std::string pattern = ::testing::TempDir() + "program-identity-XXXXXX";
    path_ = mkdtemp(pattern.data());
  }
  ~EmptyFolder() { std::filesystem::remove_all(path_); }
  EmptyFolder(const EmptyFolder&) = delete;
  EmptyFolder& operator=(const EmptyFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// In FOLDER, without DISPLAY and WAYLAND_DISPLAY, so that a program that tried to open a display
// would fail.
CommandResult RunWithoutDisplay(const Program& program, const char* arguments,
                                const EmptyFolder& folder) {
  return RunCommand("cd '" + folder.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                    program.binary + "' " + arguments);
}

class ProgramIdentity : public ::testing::TestWithParam<Program> {};

TEST_P(ProgramIdentity, VersionIsItsNameAndTheProjectVersion) {
  const Program& program = GetParam();
  const EmptyFolder folder;
  const CommandResult result = RunWithoutDisplay(program, "--version", folder);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(result.output, std::string(program.called) + " " + GELVA2D_PROJECT_VERSION + "\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_P(ProgramIdentity, HelpIsItsUsageAndListsVersion) {
  const Program& program = GetParam();
  const EmptyFolder folder;
  // Also where the options come after what would be a file or folder name.
  for (const char* arguments : {"--help", "-h", "out --help", "--version --help"}) {
    const CommandResult result = RunWithoutDisplay(program, arguments, folder);
    EXPECT_EQ(result.exit_code, 0) << arguments << ": " << result.output;
    if (std::string(arguments).starts_with("--version")) continue;  // the first one answers
    EXPECT_EQ(result.output.rfind(std::string("Usage: ") + program.called + " ", 0), 0u)
        << arguments << ": " << result.output;
    EXPECT_NE(result.output.find("  --version "), std::string::npos) << result.output;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_P(ProgramIdentity, ABadCommandLineIsSaidInOneShapeWithStatus2) {
  const Program& program = GetParam();
  const EmptyFolder folder;
  const CommandResult result = RunWithoutDisplay(program, "--bogus", folder);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.output, std::string(program.called) + ": unknown option '--bogus'\nTry '" +
                               program.called + " --help'.\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramIdentity,
    ::testing::Values(
        Program{"gelva2d-demo", GELVA2D_DEMO_BINARY, "gelva2d-demo"},
        Program{"gelva2d-sim", GELVA2D_SIM_BINARY, "gelva2d-sim"},
        // The picture helper is gelva2d-sim run with pictures: it answers as gelva2d-sim.
        Program{"gelva2d-sim-pictures", GELVA2D_SIM_PICTURES_BINARY, "gelva2d-sim"},
        Program{"gelva2d-buttons", GELVA2D_BUTTONS_BINARY, "gelva2d-buttons"},
        Program{"gelva2d-bmpregion", GELVA2D_BMPREGION_BINARY, "gelva2d-bmpregion"},
        Program{"gelva2d-button-pictures", GELVA2D_BUTTON_PICTURES_BINARY,
                "gelva2d-button-pictures"},
        Program{"gelva2d-cursor-files", GELVA2D_CURSOR_FILES_BINARY, "gelva2d-cursor-files"}),
    CaseName());

// What else each program refuses, each in the same shape.
struct Refusal {
  const char* name;
  const char* binary;
  const char* called;
  const char* arguments;
  const char* message;  // what is wrong, after "PROGRAM: "
};

void PrintTo(const Refusal& refusal, std::ostream* os) {
  *os << refusal.name;
}

class RefusedCommandLine : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedCommandLine, SaysWhatIsWrongAndWhereHelpIs) {
  const Refusal& c = GetParam();
  const EmptyFolder folder;
  const CommandResult result = RunWithoutDisplay({c.name, c.binary, c.called}, c.arguments, folder);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.output,
            std::string(c.called) + ": " + c.message + "\nTry '" + c.called + " --help'.\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RefusedCommandLine,
    ::testing::Values(
        Refusal{"DemoStrayWord", GELVA2D_DEMO_BINARY, "gelva2d-demo", "pile.toml",
                "unexpected argument 'pile.toml'"},
        Refusal{"DemoSceneWithoutFile", GELVA2D_DEMO_BINARY, "gelva2d-demo", "--scene",
                "--scene needs a file name"},
        Refusal{"SimWithoutFrames", GELVA2D_SIM_BINARY, "gelva2d-sim", "--every 3",
                "--frames is required"},
        Refusal{"SimBadThreads", GELVA2D_SIM_BINARY, "gelva2d-sim", "--frames 1 --threads x",
                "--threads needs a whole number from 0 (one thread a core) to 1024, not 'x'"},
        Refusal{"ButtonsCursorWithoutFile", GELVA2D_BUTTONS_BINARY, "gelva2d-buttons", "--cursor",
                "--cursor needs a file"},
        Refusal{"BmpRegionWithoutFile", GELVA2D_BMPREGION_BINARY, "gelva2d-bmpregion", "",
                "no FILE given"},
        Refusal{"ButtonPicturesWithoutFolder", GELVA2D_BUTTON_PICTURES_BINARY,
                "gelva2d-button-pictures", "", "no folder DIR given"},
        Refusal{"ButtonPicturesTwoFolders", GELVA2D_BUTTON_PICTURES_BINARY,
                "gelva2d-button-pictures", "a b", "one folder DIR, no more"},
        Refusal{"CursorFilesWithoutFolder", GELVA2D_CURSOR_FILES_BINARY, "gelva2d-cursor-files", "",
                "no folder DIR given"}),
    CaseName());

}  // namespace
