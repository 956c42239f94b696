// Capture as an active pointer grab, the cursor position and the foreground window.

#include "window/platform/mouse.h"

#include "window/platform/x11_internal.h"

namespace {
HWND g_capture = nullptr;
}

HWND SetCapture(HWND window) {
  HWND previous = g_capture;
  Display* display = PlatformDisplay();
  if (!IsLiveWindow(window) || display == nullptr) return previous;
  // Without owner events every pointer event reports relative to the capturing window, so
  // positions left of or above it arrive as negative coordinates.
  const int status = XGrabPointer(display, window->xid, False,
                                  ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (status == GrabSuccess) g_capture = window;
  XFlush(display);
  return previous;
}

BOOL ReleaseCapture() {
  Display* display = PlatformDisplay();
  if (display != nullptr && g_capture != nullptr) {
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
  }
  g_capture = nullptr;
  return 1;
}

HWND GetCapture() {
  return IsLiveWindow(g_capture) ? g_capture : nullptr;
}

void ForgetCapture(HWND window) {
  if (g_capture == window) ReleaseCapture();
}

BOOL GetCursorPos(TPOINT* point) {
  Display* display = PlatformDisplay();
  if (display == nullptr || point == nullptr) return 0;
  Window root, child;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &x, &y,
                &mask);
  *point = TPOINT{root_x, root_y};
  return 1;
}

BOOL SetCursorPos(std::int32_t x, std::int32_t y) {
  Display* display = PlatformDisplay();
  if (display == nullptr) return 0;
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
  XFlush(display);
  return 1;
}

HWND GetForegroundWindow() {
  Display* display = PlatformDisplay();
  if (display == nullptr) return nullptr;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  HWND window = FindWindowByXid(focus);
  // A focused child belongs to its top-level window.
  while (window != nullptr && !window->top_level) window = window->parent;
  return window;
}
