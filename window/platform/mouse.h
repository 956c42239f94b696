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
// The window of this program that has the keyboard focus, or 0.
HWND GetForegroundWindow();
