#include "tests/window/virtual_x_server.h"

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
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

// `display` is the child's DISPLAY, or null to keep the test's.
pid_t Spawn(const std::vector<std::string>& arguments, int stdout_fd,
            const char* display = nullptr) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (display != nullptr) setenv("DISPLAY", display, 1);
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

// Starts an X server whose arguments end with "-displayfd" and a placeholder for the descriptor,
// and returns its display name once it accepts connections ("" when it did not start).
std::string StartServer(std::vector<std::string> arguments, pid_t* pid, const char* display) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return "";
  arguments.back() = std::to_string(pipe_fds[1]);
  *pid = Spawn(arguments, -1, display);
  close(pipe_fds[1]);
  std::string number;
  char c;
  while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_fds[0]);
  return number.empty() ? "" : ":" + number;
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
  std::vector<std::string> arguments = {"Xvfb", "-screen", "0", screen, "-nolisten", "tcp"};
  std::istringstream extra(extra_arguments);
  for (std::string word; extra >> word;) arguments.push_back(word);
  arguments.push_back("-displayfd");
  arguments.push_back("");
  display_ = StartServer(arguments, &server_, nullptr);
  if (display_.empty()) ADD_FAILURE() << "Xvfb did not start";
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

NestedXServer::NestedXServer(const std::vector<std::string>& monitors) : host_("3200x1080x24") {
  // The host shows Xephyr's screens as windows; a connection held open keeps it from resetting
  // between Xephyr's start and its first window.
  Display* held = XOpenDisplay(host_.display().c_str());
  std::vector<std::string> arguments = {"Xephyr", "+xinerama", "-nolisten", "tcp", "-noreset"};
  for (const std::string& monitor : monitors) {
    arguments.push_back("-screen");
    arguments.push_back(monitor);
  }
  arguments.push_back("-displayfd");
  arguments.push_back("");
  display_ = StartServer(arguments, &server_, host_.display().c_str());
  if (held != nullptr) XCloseDisplay(held);
  if (display_.empty()) ADD_FAILURE() << "Xephyr did not start";
}

NestedXServer::~NestedXServer() {
  Stop(server_);
}

namespace {

struct MonitorConnection {
  explicit MonitorConnection(const std::string& name) : display(XOpenDisplay(name.c_str())) {
    if (display == nullptr) ADD_FAILURE() << "cannot connect to " << name;
  }
  ~MonitorConnection() {
    if (display != nullptr) XCloseDisplay(display);
  }
  MonitorConnection(const MonitorConnection&) = delete;
  MonitorConnection& operator=(const MonitorConnection&) = delete;
  Display* display;
};

// The names of the monitors laid out by the tests, so that they can be taken away again.
std::vector<std::string>& LaidOut() {
  static std::vector<std::string> names;
  return names;
}

void DeleteLaidOut(Display* display) {
  for (const std::string& name : LaidOut())
    XRRDeleteMonitor(display, DefaultRootWindow(display),
                     XInternAtom(display, name.c_str(), False));
  LaidOut().clear();
}

}  // namespace

void LayOutMonitors(const std::string& display_name, std::span<const TestMonitor> monitors) {
  MonitorConnection connection(display_name);
  Display* display = connection.display;
  if (display == nullptr) return;
  const Window root = DefaultRootWindow(display);
  DeleteLaidOut(display);
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const TestMonitor& wanted = monitors[i];
    const bool takes_output = i == 0 && resources != nullptr && resources->noutput > 0;
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display, takes_output ? 1 : 0);
    monitor->name = XInternAtom(display, wanted.name, False);
    monitor->primary = wanted.primary ? True : False;
    monitor->automatic = False;
    monitor->x = wanted.x;
    monitor->y = wanted.y;
    monitor->width = wanted.width;
    monitor->height = wanted.height;
    // About 0.26 mm a pixel, as on a common desktop monitor.
    monitor->mwidth = wanted.width * 26 / 100;
    monitor->mheight = wanted.height * 26 / 100;
    if (takes_output) monitor->outputs[0] = resources->outputs[0];
    XRRSetMonitor(display, root, monitor);
    XFree(monitor);
    LaidOut().push_back(wanted.name);
  }
  if (resources != nullptr) XRRFreeScreenResources(resources);
  XSync(display, False);
}

void ClearMonitors(const std::string& display_name) {
  MonitorConnection connection(display_name);
  if (connection.display == nullptr) return;
  DeleteLaidOut(connection.display);
  XSync(connection.display, False);
}

namespace {

class VirtualXServerEnvironment : public testing::Environment {
 public:
  VirtualXServerEnvironment(const char* screen, const char* extra_arguments)
      : screen_(screen), extra_arguments_(extra_arguments) {}
  void SetUp() override {
    server_ = new VirtualXServer(screen_, extra_arguments_);
    setenv("DISPLAY", server_->display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  }
  void TearDown() override { delete server_; }

 private:
  const char* screen_;
  const char* extra_arguments_;
  VirtualXServer* server_ = nullptr;
};

}  // namespace

void UseVirtualXServerForAllTests(const char* screen, const char* extra_arguments) {
  testing::AddGlobalTestEnvironment(new VirtualXServerEnvironment(screen, extra_arguments));
}
