#pragma once
// A virtual X server for GUI tests: Xvfb started on a free display number with a chosen screen,
// DISPLAY pointing at it, stopped again at the end. Optionally a window manager on it.

#include <sys/types.h>

#include <string>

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

// Registers a test environment that starts one server for the whole test program and sets
// DISPLAY (and Mesa's software renderer) before the first test.
void UseVirtualXServerForAllTests(const char* screen = "1920x1080x24");
