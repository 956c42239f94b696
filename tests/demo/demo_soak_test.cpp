// The demo under AddressSanitizer and UBSan with random drags and key presses, for a minute or
// for as long as GELVA2D_SOAK_SECONDS says: no error, no leak at exit, and memory that stays flat
// once the demo runs.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// The soak's length: GELVA2D_SOAK_SECONDS when it holds a whole number of at least 20, else a
// minute.
double SoakSeconds() {
  const char* text = std::getenv("GELVA2D_SOAK_SECONDS");
  if (text == nullptr || *text == '\0') return 60.0;
  char* end = nullptr;
  const long seconds = std::strtol(text, &end, 10);
  if (*end != '\0' || seconds < 20) {
    ADD_FAILURE() << "GELVA2D_SOAK_SECONDS must be a whole number of seconds, at least 20: "
                  << text;
    return 60.0;
  }
  return static_cast<double>(seconds);
}

// The frame rate the demo last wrote into its title ("... - FPS [n]"), or -1 before the first
// report.
long TitleFramesPerSecond(XTestInput& input, Window window) {
  const std::string title = input.WindowName(window);
  const auto open = title.rfind("FPS [");
  if (open == std::string::npos) return -1;
  return std::strtol(title.c_str() + open + 5, nullptr, 10);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

TEST(DemoSoak, RandomInputStaysCleanAndFlat) {
  const double soak_seconds = SoakSeconds();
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
  const Window demo_window = input.WaitForWindowNamed("Corvane Gelva 2D demo");
  ASSERT_NE(demo_window, static_cast<Window>(None));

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
  long inputs_sent = 0;
  // Frames drawn, estimated from the frame rates the title reports at each ten-second sample.
  double frames_estimate = 0;
  while (elapsed() < soak_seconds) {
    ++inputs_sent;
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
      const long fps = TitleFramesPerSecond(input, demo_window);
      if (next_sample > 0 && fps > 0) frames_estimate += 10.0 * fps;
      rss_series += std::to_string(next_sample) + "s:" + std::to_string(rss) + "kB/" +
                    std::to_string(fps) + "fps ";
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

  std::printf("resident memory/title frame rate: %s\n", rss_series.c_str());
  std::printf(
      "%.0f s: %ld inputs sent, about %.0f frames drawn; %ld kB at 10 s, at most %ld kB "
      "from then to the end\n",
      soak_seconds, inputs_sent, frames_estimate, rss_at_10s, rss_peak_after_10s);
  RecordProperty("inputs_sent", std::to_string(inputs_sent));
  RecordProperty("frames_drawn_estimate", std::to_string(static_cast<long>(frames_estimate)));
  RecordProperty("rss_kb_at_10s", std::to_string(rss_at_10s));
  RecordProperty("rss_kb_peak_after_10s", std::to_string(rss_peak_after_10s));
  ASSERT_GT(rss_at_10s, 0);
  // Flat: no more than 8 MB of growth after the first ten seconds, however long the soak.
  EXPECT_LT(rss_peak_after_10s - rss_at_10s, 8192);
}
