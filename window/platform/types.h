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
using HCURSOR = struct PlatformCursor*;
using HBRUSH = struct PlatformBrush*;

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = std::int32_t;

// A point in pixels (screen or client coordinates).
struct TPOINT {
  std::int32_t X;
  std::int32_t Y;
};
