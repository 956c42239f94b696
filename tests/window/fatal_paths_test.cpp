// Set-up failures end the program with their message and exit code 1; a program that ends by
// Escape exits with 0. Each case runs the probe program as a child process.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"

namespace {

struct ChildResult {
  int exit_code;  // -1 when the child did not exit normally
  std::string stderr_text;
  bool box_answered;
};

// Runs the probe on `display` (unset when empty) and, while it runs, answers the window named
// `window_to_answer` with `key`.
ChildResult RunProbe(const char* mode, const std::string& display, const char* window_to_answer,
                     unsigned long key) {
  int err[2];
  EXPECT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    if (display.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", display.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    execl(WINDOW_PROBE, WINDOW_PROBE, mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  bool answered = false;
  std::thread answering([&] {
    if (display.empty()) return;
    XTestInput input(display.c_str());
    const Window window = input.WaitForWindowNamed(window_to_answer);
    if (window == None) return;
    for (int i = 0; i < 500; ++i) {
      Window focus;
      int revert;
      XGetInputFocus(input.display(), &focus, &revert);
      if (focus == window) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    input.KeyTap(key);
    answered = true;
  });
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  answering.join();
  return ChildResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, text, answered};
}

class FatalPaths : public testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new VirtualXServer("1920x1080x24"); }
  static void TearDownTestSuite() { delete server_; }
  static VirtualXServer* server_;
};
VirtualXServer* FatalPaths::server_ = nullptr;

struct FatalCase {
  const char* mode;
  const char* message;
  const char* reason;  // the platform's reason, on the line after the message
};

TEST_F(FatalPaths, RegistrationAndCreationFailuresShowTheirMessageAndExitWithOne) {
  const FatalCase cases[] = {
      {"register-taken", "Errore di registro per la rispettiva applicazione!",
       "RegisterClassA: the class \"GLWindow\" is already registered"},
      {"too-large", "Impossibile creare la finestra per la rispettiva applicazione!",
       "CreateWindowExA: 40000 x 40000 is not a window size (1 to 32767 a side)"},
  };
  for (const FatalCase& c : cases) {
    const ChildResult result = RunProbe(c.mode, server_->display(), "Error", XK_Return);
    EXPECT_TRUE(result.box_answered) << c.mode << ": no \"Error\" box appeared";
    EXPECT_EQ(result.exit_code, 1) << c.mode;
    // Each line begins with the program's name.
    EXPECT_EQ(result.stderr_text, std::string("window_probe: ") + c.message +
                                      "\nwindow_probe: reason: " + c.reason + "\n")
        << c.mode;
  }
}

TEST_F(FatalPaths, ContextFailureOnAServerWithoutGlxShowsItsMessageAndExitsWithOne) {
  VirtualXServer without_glx("1920x1080x24", "-extension GLX");
  const ChildResult result = RunProbe("plain", without_glx.display(), "Error", XK_Return);
  EXPECT_TRUE(result.box_answered);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.stderr_text,
            "window_probe: la rispettiva applicazione non è stata inizilizata!\n"
            "window_probe: reason: the X server has no GLX extension\n");
}

TEST_F(FatalPaths, WithoutAnyDisplayTheMessageGoesToStandardErrorAndTheExitCodeIsOne) {
  const ChildResult result = RunProbe("plain", "", "", 0);
  EXPECT_EQ(result.exit_code, 1);
  // Registration needs no server; the window is what cannot be made.
  EXPECT_EQ(result.stderr_text,
            "window_probe: cannot open the X display \"\": this program needs an X server "
            "(DISPLAY is not set)\n"
            "window_probe: Impossibile creare la finestra per la rispettiva applicazione!\n"
            "window_probe: reason: cannot open the X display \"\"\n");
}

TEST_F(FatalPaths, EscapeEndsTheProgramWithExitCodeZero) {
  const ChildResult result = RunProbe("run", server_->display(), "probe", XK_Escape);
  EXPECT_TRUE(result.box_answered);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.stderr_text, "");
}

}  // namespace
