#pragma once
// Pointer capture, cursor position and the foreground window.

#include "window/platform/types.h"

// Sends every pointer event to `window` (an active pointer grab), so that moves outside it still
// arrive, with coordinates relative to its client area. Returns the window that held capture.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// The cursor position in screen pixels.
BOOL GetCursorPos(TPOINT* point);
BOOL SetCursorPos(std::int32_t x, std::int32_t y);
// Shows `cursor` over every top-level window of the program from now on, whatever their class
// cursors say (windows made later show their class cursor); null gives them no cursor of their
// own, the screen's. Returns the cursor set by the previous call, 0 at first. For a program that
// shows what lies under the pointer (the demo's hand over a body it can grab): call it when
// that changes, not every frame.
HCURSOR SetCursor(HCURSOR cursor);
// The window of this program that has the keyboard focus, or 0.
HWND GetForegroundWindow();
