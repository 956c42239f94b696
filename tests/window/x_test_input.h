#pragma once
// The test's own X connection: real input through XTest, window lookup and geometry as the
// server sees it, and pumping the framework's messages while waiting for an effect.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xlib.h>

#include <functional>
#include <string>

class XTestInput {
 public:
  // Connects to `display_name`, or to $DISPLAY when it is null.
  explicit XTestInput(const char* display_name = nullptr);
  ~XTestInput();
  XTestInput(const XTestInput&) = delete;
  XTestInput& operator=(const XTestInput&) = delete;

  Display* display() const { return display_; }
  void KeyDown(unsigned long keysym);
  void KeyUp(unsigned long keysym);
  void KeyTap(unsigned long keysym);
  void MoveTo(int screen_x, int screen_y);
  void ButtonDown(unsigned int button);
  void ButtonUp(unsigned int button);
  // The first window (searching the whole tree) whose name is `name`, or None.
  Window FindWindowNamed(const std::string& name);
  // Waits up to five seconds for such a window to be mapped; None when none appears.
  Window WaitForWindowNamed(const std::string& name);
  // Waits up to five seconds for `window` to hold the keyboard focus, as a freshly shown
  // message box takes it once its map is through; false when it never does.
  bool WaitForFocus(Window window);
  // A window's outer position and size in root coordinates.
  struct Geometry {
    int x, y, width, height;
  };
  Geometry RootGeometry(Window window);
  std::string WindowName(Window window);

 private:
  Display* display_;
};

// Dispatches the framework's messages until `done` holds or five seconds pass; `done`'s result.
bool PumpMessagesUntil(const std::function<bool()>& done);
// Dispatches what is queued now, a pending quit message included, until the queue is empty.
void DrainMessages();
