// A minute of the demo under AddressSanitizer and UBSan with random drags and key presses: no
// error, no leak at exit, and memory that stays flat once the demo runs.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "tests/demo/demo_process.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"

namespace {
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

// Resident memory of a process in kilobytes, or -1.
long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

TEST(DemoSoak, AMinuteOfRandomInputStaysCleanAndFlat) {
  VirtualXServer server("1920x1080x24");
  setenv("DISPLAY", server.display().c_str(), 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // A small quarantine still catches the use of memory freed shortly before, and fills up within
  // the first seconds, so that what stays is the program's own memory use.
  setenv("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1:quarantine_size_mb=16", 1);
  setenv("LSAN_OPTIONS", "suppressions=" GELVA2D_LSAN_SUPPRESSIONS ":print_suppressions=0", 1);
  setenv("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1", 1);
  XSetErrorHandler(IgnoreXErrors);

  const std::string log = ::testing::TempDir() + "demo_soak_stderr.txt";
  DemoProcess demo(GELVA2D_DEMO_BINARY, log.c_str());
  XTestInput input;
  ASSERT_NE(input.display(), nullptr);
  const Window question = input.WaitForWindowNamed("Video!");
  ASSERT_NE(question, static_cast<Window>(None));
  ASSERT_TRUE(input.WaitForFocus(question));
  input.KeyTap(XK_n);
  ASSERT_NE(input.WaitForWindowNamed("Corvane Gelva 2D demo"), static_cast<Window>(None));

  std::mt19937 random(20261211);
  std::uniform_int_distribution<int> x_in_window(560, 1358), y_in_window(240, 839);
  std::uniform_int_distribution<int> action(0, 9);
  const unsigned long keys[] = {XK_a, XK_z, XK_space, XK_Left, XK_Up, XK_5, XK_F1, XK_Shift_L};
  std::uniform_int_distribution<int> key(0, sizeof keys / sizeof keys[0] - 1);

  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  long rss_at_10s = -1, rss_peak_after_10s = -1;
  std::string rss_series;  // resident memory every ten seconds, for the record
  int next_sample = 0;
  bool button_down = false;
  while (elapsed() < 60.0) {
    const int a = action(random);
    if (a < 5) {
      input.MoveTo(x_in_window(random), y_in_window(random));
    } else if (a < 7) {
      button_down ? input.ButtonUp(1) : input.ButtonDown(1);
      button_down = !button_down;
    } else if (a < 9) {
      input.KeyTap(keys[key(random)]);
    } else if (a == 9) {
      input.ButtonDown(3);  // right drags change only values the demo leaves alone
      input.MoveTo(x_in_window(random), y_in_window(random));
      input.ButtonUp(3);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    ASSERT_TRUE(demo.Running()) << "the demo ended early:\n" << ReadFile(log);
    const long rss = ResidentKilobytes(demo.pid());
    if (elapsed() >= next_sample) {
      rss_series += std::to_string(next_sample) + "s:" + std::to_string(rss) + "kB ";
      next_sample += 10;
    }
    if (elapsed() >= 10.0) {
      if (rss_at_10s < 0) rss_at_10s = rss;
      rss_peak_after_10s = std::max(rss_peak_after_10s, rss);
    }
  }
  if (button_down) input.ButtonUp(1);

  input.KeyTap(XK_Escape);
  const int exit_code = demo.WaitForExit(30);
  const std::string errors = ReadFile(log);
  EXPECT_EQ(exit_code, 0) << errors;
  EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;

  std::printf("resident memory: %s; %ld kB at 10 s, at most %ld kB from then to 60 s\n",
              rss_series.c_str(), rss_at_10s, rss_peak_after_10s);
  RecordProperty("rss_kb_at_10s", std::to_string(rss_at_10s));
  RecordProperty("rss_kb_peak_10s_to_60s", std::to_string(rss_peak_after_10s));
  ASSERT_GT(rss_at_10s, 0);
  // Flat: no more than 8 MB of growth over fifty seconds, thousands of frames.
  EXPECT_LT(rss_peak_after_10s - rss_at_10s, 8192);
}
