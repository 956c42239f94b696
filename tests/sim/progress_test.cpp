// gelva2d-sim's progress line: its wording, and that it appears on a terminal and nowhere else.

#include "sim/progress.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_command.h"

namespace {

TEST(Progress, SaysFramesRateAndTimeLeft) {
  struct Case {
    long long frame, total;
    double elapsed;
    const char* line;
  };
  const Case cases[] = {
      {10, 100, 1.0, "frame 10 of 100 (10%), 10.0 frames/s, 9s left"},
      {450, 5000, 30.0, "frame 450 of 5000 (9%), 15.0 frames/s, 5m03s left"},
      {9, 100000, 1.5, "frame 9 of 100000 (0%), 6.0 frames/s, 4h37m left"},
      {100, 100, 2.0, "frame 100 of 100 (100%), 50.0 frames/s, 0s left"},
      {0, 100, 0.0, "frame 0 of 100 (0%), 0.0 frames/s, ? left"},
  };
  for (const Case& c : cases) {
    char line[160];
    FormatProgress(line, sizeof line, c.frame, c.total, c.elapsed);
    EXPECT_STREQ(line, c.line);
  }
}

// Runs gelva2d-sim with standard error on a pseudo-terminal and standard output into a file;
// returns what reached the terminal.
std::string RunOnTerminal(const std::string& args, const std::string& csv) {
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    const std::string command = std::string(GELVA2D_SIM_BINARY) + " " + args + " > " + csv;
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  char buffer[4096];
  ssize_t got;
  while ((got = read(terminal, buffer, sizeof buffer)) > 0) seen.append(buffer, got);
  int status = 0;
  waitpid(child, &status, 0);
  close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
  return seen;
}

TEST(Progress, RedrawnInPlaceOnATerminalAndClearedAtTheEnd) {
  const std::string csv = ::testing::TempDir() + "progress.csv";
  // Long enough to be drawn at least once a quarter of a second in.
  const std::string seen =
      RunOnTerminal("--frames 3000 --every 3000 --scene " GELVA2D_SCENES_DIR "/pile.toml", csv);
  EXPECT_NE(seen.find("\rframe "), std::string::npos) << seen;
  EXPECT_NE(seen.find(" of 3000 ("), std::string::npos) << seen;
  EXPECT_NE(seen.find("frames/s, "), std::string::npos) << seen;
  // The line is left cleared: the last thing written erases it.
  EXPECT_EQ(seen.substr(seen.size() - 4), "\r\033[K") << seen;
  EXPECT_EQ(seen.find('\n'), std::string::npos) << "the line is redrawn, never a new one";
  std::ifstream rows(csv);
  std::stringstream all;
  all << rows.rdbuf();
  EXPECT_EQ(all.str().find("frame "), std::string::npos) << "the CSV stays clean";
  std::remove(csv.c_str());
}

TEST(Progress, NothingWhenStandardErrorIsNotATerminal) {
  const CommandResult run = RunCommand(std::string(GELVA2D_SIM_BINARY) +
                                       " --frames 3000 --every 3000 --scene " GELVA2D_SCENES_DIR
                                       "/pile.toml 2>&1 >/dev/null");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "");
}

}  // namespace
