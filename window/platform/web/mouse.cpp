// Capture, the pointer's position and shape, and the focused window, in the page.

#include <emscripten.h>

#include "window/platform/mouse.h"
#include "window/platform/native_window.h"
#include "window/platform/platform_error.h"
#include "window/platform/web/internal.h"

namespace {
// While the canvas holds the capture, the listeners take moves and releases anywhere in the
// page (events.cpp).
EM_JS(void, SetPageCapture, (int captured), {
  const platform = Module.gelva2dPlatform = Module.gelva2dPlatform || {};
  platform.captured = !!captured;
});

EM_JS(int, PageHasFocus, (), { return document.hasFocus() ? 1 : 0; });
}  // namespace

HWND SetCapture(HWND window) {
  HWND& capture = Platform().capture;
  HWND previous = capture;
  if (!IsLiveWindow(window) || !PageReady()) return previous;
  capture = window;
  SetPageCapture(window == Web().canvas_window ? 1 : 0);
  return previous;
}

BOOL ReleaseCapture() {
  Platform().capture = nullptr;
  if (PageReady()) SetPageCapture(0);
  return 1;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR& shown = Platform().set_cursor;
  HCURSOR previous = shown;
  shown = cursor;
  HWND window = Web().canvas_window;
  if (window != nullptr && IsLiveWindow(window) && PageReady()) ShowCanvasCursor(cursor);
  return previous;
}

HWND GetCapture() {
  return IsLiveWindow(Platform().capture) ? Platform().capture : nullptr;
}

void ForgetCapture(HWND window) {
  if (Platform().capture == window) ReleaseCapture();
}

BOOL GetCursorPos(TPOINT* point) {
  if (point == nullptr || !PageReady()) return 0;
  // Where the pointer was last seen over the page: a page learns nothing of it elsewhere.
  *point = Web().pointer;
  return 1;
}

BOOL SetCursorPos(std::int32_t, std::int32_t) {
  SetPlatformError("SetCursorPos: a page cannot move the pointer");
  return 0;
}

HWND GetForegroundWindow() {
  HWND window = Web().canvas_window;
  if (window == nullptr || !IsLiveWindow(window) || !PageHasFocus()) return nullptr;
  return window;
}
