#include "tests/window/virtual_x_server.h"

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

namespace {

pid_t Spawn(const std::vector<std::string>& arguments, int stdout_fd) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The server dies with the test, and keeps none of the test's output pipes open.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(stdout_fd >= 0 ? stdout_fd : null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

bool WindowManagerPresent(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                     &format, &count, &after, &data);
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return count == 1;
}

}  // namespace

VirtualXServer::VirtualXServer(const char* screen, std::string extra_arguments) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) ADD_FAILURE() << "pipe failed";
  std::vector<std::string> arguments = {"Xvfb",      "-displayfd", std::to_string(pipe_fds[1]),
                                        "-screen",   "0",          screen,
                                        "-nolisten", "tcp"};
  std::istringstream extra(extra_arguments);
  for (std::string word; extra >> word;) arguments.push_back(word);
  server_ = Spawn(arguments, -1);
  close(pipe_fds[1]);
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  char c;
  while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_fds[0]);
  if (number.empty()) ADD_FAILURE() << "Xvfb did not start";
  display_ = ":" + number;
}

VirtualXServer::~VirtualXServer() {
  Stop(window_manager_);
  Stop(server_);
}

namespace {

// The window manager announces itself before it has finished starting, and a window mapped in
// between can stay unmanaged and unmapped. A probe window that it frames shows it is ready.
bool WindowManagerFramesNewWindows(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  const Window root = DefaultRootWindow(display);
  bool framed = false;
  for (int attempt = 0; attempt < 20 && !framed; ++attempt) {
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(display, probe);
    XSync(display, False);
    for (int i = 0; i < 25 && !framed; ++i) {
      Window root_seen = None, parent = None, *children = nullptr;
      unsigned int count = 0;
      if (XQueryTree(display, probe, &root_seen, &parent, &children, &count) != 0) {
        if (children != nullptr) XFree(children);
        framed = parent != root;
      }
      if (!framed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
  }
  XCloseDisplay(display);
  return framed;
}

}  // namespace

void VirtualXServer::StartWindowManager() {
  // Xvfb resets itself whenever its last client leaves, and refuses connections meanwhile: the
  // checks below connect and leave again, so openbox could meet a reset. One connection held
  // open until openbox manages the screen keeps the server from resetting.
  Display* held = XOpenDisplay(display_.c_str());
  const std::string saved = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  setenv("DISPLAY", display_.c_str(), 1);
  window_manager_ = Spawn({"openbox", "--sm-disable"}, -1);
  setenv("DISPLAY", saved.c_str(), 1);
  for (int i = 0; i < 200 && !WindowManagerPresent(display_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  const bool present = WindowManagerPresent(display_);
  const bool frames = present && WindowManagerFramesNewWindows(display_);
  if (held != nullptr) XCloseDisplay(held);
  ASSERT_TRUE(present) << "openbox did not start";
  ASSERT_TRUE(frames) << "openbox does not manage windows";
}

namespace {

class VirtualXServerEnvironment : public testing::Environment {
 public:
  explicit VirtualXServerEnvironment(const char* screen) : screen_(screen) {}
  void SetUp() override {
    server_ = new VirtualXServer(screen_);
    setenv("DISPLAY", server_->display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  }
  void TearDown() override { delete server_; }

 private:
  const char* screen_;
  VirtualXServer* server_ = nullptr;
};

}  // namespace

void UseVirtualXServerForAllTests(const char* screen) {
  testing::AddGlobalTestEnvironment(new VirtualXServerEnvironment(screen));
}
