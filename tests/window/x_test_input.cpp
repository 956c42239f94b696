/*
 * Plays the user and the observer for window tests, over an X connection separate from the
 * program's own. Faked key, motion and button events go through the XTest extension, while the
 * queries read names, focus and geometry as the server holds them. The waits for a window or for
 * focus only poll the server and handle no program messages. Where the program must process
 * messages for a condition to come true, PumpMessagesUntil runs its queue between checks.
 */
#include "tests/window/x_test_input.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "window/platform/message_queue.h"

namespace {
// A window the test looks at may vanish between two requests (a message box answered, a window
// destroyed); the error that follows is not a reason to end the test program.
int IgnoreXError(Display*, XErrorEvent*) {
  // Xlib ignores the value; what matters is returning at all, since its default handler ends the
  // process.
  return 0;
}
}  // namespace

// A null name makes Xlib use DISPLAY. The error handler is process-wide: it also covers the
// program's own connections and stays set after this object is gone.
XTestInput::XTestInput(const char* display_name) : display_(XOpenDisplay(display_name)) {
  XSetErrorHandler(IgnoreXError);
  if (display_ == nullptr) ADD_FAILURE() << "the test cannot connect to the X server";
}
XTestInput::~XTestInput() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

// XTest takes keycodes, and no modifier is added: XK_A alone presses the same key as XK_a, without
// Shift. The press lasts until KeyUp.
void XTestInput::KeyDown(unsigned long keysym) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), True, CurrentTime);
  // Sends the buffered request and waits until the server has processed it; the program may still
  // handle the resulting event later.
  XSync(display_, False);
}
void XTestInput::KeyUp(unsigned long keysym) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), False, CurrentTime);
  XSync(display_, False);
}
void XTestInput::KeyTap(unsigned long keysym) {
  KeyDown(keysym);
  KeyUp(keysym);
}
void XTestInput::MoveTo(int screen_x, int screen_y) {
  // Screen -1 means the one the pointer is on.
  XTestFakeMotionEvent(display_, -1, screen_x, screen_y, CurrentTime);
  XSync(display_, False);
}
void XTestInput::ButtonDown(unsigned int button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XSync(display_, False);
}
void XTestInput::ButtonUp(unsigned int button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
}

std::string XTestInput::WindowName(Window window) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(display_, window, &name) && name != nullptr) result = name;
  if (name != nullptr) XFree(name);
  return result;
}

namespace {
// Searches depth first, since a window manager may have put the client window inside a frame. A
// window that vanished fails XQueryTree, and its branch is skipped.
Window Search(Display* display, Window window, const std::string& name, XTestInput& input) {
  if (input.WindowName(window) == name) return window;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  Window found = None;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && found == None; ++i)
      found = Search(display, children[i], name, input);
    if (children != nullptr) XFree(children);
  }
  return found;
}
}  // namespace

Window XTestInput::FindWindowNamed(const std::string& name) {
  if (display_ == nullptr) return None;
  return Search(display_, DefaultRootWindow(display_), name, *this);
}

Window XTestInput::WaitForWindowNamed(const std::string& name) {
  for (int i = 0; i < 500; ++i) {
    Window window = FindWindowNamed(name);
    if (window != None) {
      // Zeroed, so that a window gone by now reads as IsUnmapped and the polling goes on, for 500
      // rounds of 10 ms, about five seconds.
      XWindowAttributes attributes{};
      XGetWindowAttributes(display_, window, &attributes);
      if (attributes.map_state == IsViewable) return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return None;
}

// Faked keys go to the focused window, so wait here before typing. Focus on a child does not
// count.
bool XTestInput::WaitForFocus(Window window) {
  if (display_ == nullptr) return false;
  for (int i = 0; i < 1000; ++i) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == window) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

XTestInput::Geometry XTestInput::RootGeometry(Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  Window child;
  // The attributes give a position relative to the parent, which may be a frame; translating the
  // window's own origin gives its place on the root.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return Geometry{x, y, attributes.width, attributes.height};
}

// The condition is tested before the deadline and again after each message, so one that already
// holds returns true without handling anything.
bool PumpMessagesUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

// Stops at the first moment the queue is empty; it does not wait for messages still on their way.
void DrainMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
