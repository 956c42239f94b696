#pragma once
// Handle and value types of the platform services the framework calls. They carry the names
// the framework is written against; no X11 header is visible from here.

#include <cstdint>

// BYTE to DWORD, BOOL, RECT and the handles HDC, HINSTANCE and HGDIOBJ.
#include "window/platform/gdi/basic_types.h"

// Opaque handles; a null handle (0) marks an absent object.
using HWND = struct PlatformWindow*;
using HGLRC = struct PlatformGLContext*;
using HICON = struct PlatformIcon*;
// A cursor is an icon with a hot spot: the two handles are interchangeable.
using HCURSOR = HICON;
using HBRUSH = struct PlatformBrush*;
using HMENU = struct PlatformMenu*;

using ATOM = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A point in pixels (screen or client coordinates).
struct TPOINT {
  std::int32_t X;
  std::int32_t Y;
};

// The procedure that handles every message of a window.
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// One message as the queue hands it out.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  TPOINT pt;
  // The platform's own: the character a key press typed (0 for none), for TranslateMessage.
  std::uint32_t character;
};

// What BeginPaint hands to a paint handler.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};
