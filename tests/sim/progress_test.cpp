// gelva2d-sim's progress line: its wording, and that it appears on a terminal and nowhere else.

#include "sim/progress.h"

#include <gtest/gtest.h>
#include <fcntl.h>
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

// Standard error on a pseudo-terminal and standard output into a file for the life of the object,
// as a user's shell sets them up for `gelva2d-sim ... > rows.csv`.
class TerminalOnStandardError {
 public:
  explicit TerminalOnStandardError(const std::string& out_path) {
    EXPECT_EQ(openpty(&terminal_, &device_, nullptr, nullptr, nullptr), 0);
    saved_err_ = dup(STDERR_FILENO);
    saved_out_ = dup(STDOUT_FILENO);
    std::fflush(stderr);
    std::fflush(stdout);
    dup2(device_, STDERR_FILENO);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    close(out);
  }
  ~TerminalOnStandardError() { Restore(); }
  // Puts the streams back and returns everything that reached the terminal.
  std::string Restore() {
    if (saved_err_ < 0) return seen_;
    std::fflush(stderr);
    std::fflush(stdout);
    dup2(saved_err_, STDERR_FILENO);
    dup2(saved_out_, STDOUT_FILENO);
    close(saved_err_);
    close(saved_out_);
    saved_err_ = saved_out_ = -1;
    close(device_);
    fcntl(terminal_, F_SETFL, fcntl(terminal_, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    ssize_t got;
    while ((got = read(terminal_, buffer, sizeof buffer)) > 0) seen_.append(buffer, got);
    close(terminal_);
    return seen_;
  }

 private:
  int terminal_ = -1, device_ = -1, saved_err_ = -1, saved_out_ = -1;
  std::string seen_;
};

TEST(Progress, RedrawnInPlaceOnATerminalAndClearedAtTheEnd) {
  const std::string rows = ::testing::TempDir() + "progress_rows.csv";
  std::string seen;
  {
    TerminalOnStandardError terminal(rows);
    SimProgress progress;
    BeginProgress(progress, 3000);
    ShowProgress(progress, 1);  // too soon: nothing yet
    usleep(300'000);
    ShowProgress(progress, 1200);
    ShowProgress(progress, 1201);  // too soon after the last
    usleep(300'000);
    ShowProgress(progress, 2400);
    EndProgress(progress);
    seen = terminal.Restore();
  }
  // Two lines, each from the start of the line with the rest of the old one erased.
  EXPECT_EQ(seen.find("\rframe 1 "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("\rframe 1201 "), std::string::npos) << seen;
  const std::size_t first = seen.find("\rframe 1200 of 3000 (40%), ");
  const std::size_t second = seen.find("\033[K\rframe 2400 of 3000 (80%), ");
  EXPECT_NE(first, std::string::npos) << seen;
  EXPECT_NE(second, std::string::npos) << seen;
  EXPECT_LT(first, second) << seen;
  EXPECT_NE(seen.find("frames/s, "), std::string::npos) << seen;
  // The line is left cleared: the last thing written erases it; never a new line.
  ASSERT_GE(seen.size(), 4u) << seen;
  EXPECT_EQ(seen.substr(seen.size() - 4), "\r\033[K") << seen;
  EXPECT_EQ(seen.find('\n'), std::string::npos) << seen;
  std::ifstream file(rows);
  std::stringstream all;
  all << file.rdbuf();
  EXPECT_EQ(all.str(), "") << "nothing of it goes to standard output";
  std::remove(rows.c_str());
}

// The program itself on a terminal: however fast the machine (the line may not be drawn at all
// on a fast one), the CSV stays clean and the terminal is left without a stray line.
TEST(Progress, TheProgramLeavesTheTerminalCleanAndTheRowsAlone) {
  const std::string csv = ::testing::TempDir() + "progress.csv";
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    const std::string command = std::string(GELVA2D_SIM_BINARY) +
                                " --frames 3000 --every 3000 --scene " GELVA2D_SCENES_DIR
                                "/pile.toml > " + csv;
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
  EXPECT_EQ(seen.find('\n'), std::string::npos) << seen;
  if (!seen.empty()) {
    ASSERT_GE(seen.size(), 4u) << seen;
    EXPECT_EQ(seen.substr(seen.size() - 4), "\r\033[K") << seen;
  }
  std::ifstream rows(csv);
  std::stringstream all;
  all << rows.rdbuf();
  EXPECT_EQ(all.str().rfind("frame,", 0), 0u) << all.str().substr(0, 80);
  EXPECT_EQ(all.str().find("frames/s"), std::string::npos) << "the CSV stays clean";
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
