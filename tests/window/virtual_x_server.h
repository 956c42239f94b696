#pragma once
// A virtual X server for GUI tests: Xvfb started on a free display number with a chosen screen,
// DISPLAY pointing at it, stopped again at the end. Optionally a window manager on it.

#include <sys/types.h>

#include <span>
#include <string>
#include <vector>

class VirtualXServer {
 public:
  // `extra_arguments` go to Xvfb as they are (for example "-extension GLX").
  explicit VirtualXServer(const char* screen = "1920x1080x24", std::string extra_arguments = "");
  ~VirtualXServer();
  VirtualXServer(const VirtualXServer&) = delete;
  VirtualXServer& operator=(const VirtualXServer&) = delete;

  const std::string& display() const { return display_; }
  // Starts openbox on this server and waits until it manages the screen.
  void StartWindowManager();

 private:
  pid_t server_ = -1;
  pid_t window_manager_ = -1;
  std::string display_;
};

// A desktop of several monitors as one X screen with Xinerama heads: Xephyr nested in a virtual
// X server of its own, one Xephyr screen per monitor, laid out left to right in the order given
// ("1920x1080"). DISPLAY is left alone: display() is Xephyr's.
class NestedXServer {
 public:
  explicit NestedXServer(const std::vector<std::string>& monitors);
  ~NestedXServer();
  NestedXServer(const NestedXServer&) = delete;
  NestedXServer& operator=(const NestedXServer&) = delete;

  const std::string& display() const { return display_; }

 private:
  VirtualXServer host_;
  pid_t server_ = -1;
  std::string display_;
};

// One monitor of a desktop that a test lays out on a virtual X server: its name, its place in
// the root window, and whether it is the primary one.
struct TestMonitor {
  const char* name;
  int x, y, width, height;
  bool primary;
};

// Lays the screen of `display_name` out as these monitors (RandR monitors), in place of those a
// test laid out before. The first takes over the server's output, so that the server lists the
// monitors given and no other. The server must run with -noreset: the monitors live in the
// server, and an Xvfb that resets when its last client leaves would forget them.
void LayOutMonitors(const std::string& display_name, std::span<const TestMonitor> monitors);
// Takes away the monitors laid out: the server lists its one output's monitor again.
void ClearMonitors(const std::string& display_name);

// Registers a test environment that starts one server for the whole test program and sets
// DISPLAY (and Mesa's software renderer) before the first test; `extra_arguments` go to Xvfb.
void UseVirtualXServerForAllTests(const char* screen = "1920x1080x24",
                                  const char* extra_arguments = "");
