#pragma once
// Handle and value types of the platform services the framework calls. They carry the names
// the framework is written against; no X11 header is visible from here.

#include <cstdint>

// Opaque handles; a null handle (0) marks an absent object.
using HWND = struct PlatformWindow*;
using HDC = struct PlatformDeviceContext*;
using HGLRC = struct PlatformGLContext*;
using HINSTANCE = struct PlatformInstance*;
using HICON = struct PlatformIcon*;
// A cursor is an icon with a hot spot: the two handles are interchangeable.
using HCURSOR = HICON;
using HBRUSH = struct PlatformBrush*;
using HMENU = struct PlatformMenu*;
using HGDIOBJ = void*;

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using ATOM = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = std::int32_t;

// A point in pixels (screen or client coordinates).
struct TPOINT {
  std::int32_t X;
  std::int32_t Y;
};

// A rectangle in pixels; right and bottom lie just outside it.
struct RECT {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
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
