// Capture as an active pointer grab, the cursor position and the foreground window.

#include "window/platform/mouse.h"

#include "window/platform/native_window.h"
#include "window/platform/platform_error.h"
#include "window/platform/x11/internal.h"

// A null or dead window does not end a capture: nothing changes and the current holder is
// returned. A refused grab likewise leaves the recorded holder as it was.
HWND SetCapture(HWND window) {
  HWND& capture = Platform().capture;
  HWND previous = capture;
  Display* display = PlatformDisplay();
  if (!IsLiveWindow(window) || display == nullptr) return previous;
  // Without owner events every pointer event reports relative to the capturing window, so
  // positions left of or above it arrive as negative coordinates.
  const int status = XGrabPointer(display, XidOf(window), False,
                                  ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (status == GrabSuccess)
    capture = window;
  else
    SetPlatformError("SetCapture: the pointer grab failed (XGrabPointer status %d)", status);
  XFlush(display);
  return previous;
}

BOOL ReleaseCapture() {
  Display* display = PlatformDisplay();
  // The server is asked to ungrab only if a capture is recorded, but the record is cleared even
  // without a display.
  if (display != nullptr && Platform().capture != nullptr) {
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
  }
  Platform().capture = nullptr;
  return 1;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR& shown = Platform().set_cursor;
  HCURSOR previous = shown;
  // Recorded before the display is checked, so the next call returns this cursor as the previous
  // one even if nothing could be shown.
  shown = cursor;
  Display* display = PlatformDisplay();
  if (display == nullptr) return previous;
  const Cursor x_cursor = XCursorFor(cursor);
  for (std::size_t i = 0; i < WindowCount(); ++i) {
    HWND window = WindowAt(i);
    // Top-level windows are enough for children that define no cursor of their own, since X shows
    // the parent's cursor there.
    if (!IsLiveWindow(window) || !window->top_level) continue;
    if (x_cursor != None)
      XDefineCursor(display, XidOf(window), x_cursor);
    else
      XUndefineCursor(display, XidOf(window));
  }
  XFlush(display);
  return previous;
}

HWND GetCapture() {
  return IsLiveWindow(Platform().capture) ? Platform().capture : nullptr;
}

void ForgetCapture(HWND window) {
  // Only the holder's own capture is dropped; forgetting another window must not end it.
  if (Platform().capture == window) ReleaseCapture();
}

BOOL GetCursorPos(TPOINT* point) {
  Display* display = PlatformDisplay();
  if (display == nullptr || point == nullptr) return 0;
  Window root, child;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int mask = 0;
  // Queried on the root window, so the position is in root coordinates and has to be shifted to
  // the primary monitor's origin.
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &x, &y,
                &mask);
  *point = ScreenPoint(root_x, root_y);
  return 1;
}

BOOL SetCursorPos(std::int32_t x, std::int32_t y) {
  Display* display = PlatformDisplay();
  if (display == nullptr) return 0;
  const TPOINT root = RootPoint(x, y);
  // No source window and the root as destination make this an absolute move. With the primary
  // monitor at root x 1920, screen x 10 warps to 1930.
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, root.X, root.Y);
  XFlush(display);
  return 1;
}

HWND GetForegroundWindow() {
  Display* display = PlatformDisplay();
  if (display == nullptr) return nullptr;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // The focus can also be None or PointerRoot, which are not windows. A null from the lookup skips
  // the climb and is returned.
  HWND window = FindWindowByXid(focus);
  // A focused child belongs to its top-level window.
  while (window != nullptr && !window->top_level) window = window->parent;
  return window;
}
