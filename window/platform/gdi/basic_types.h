#pragma once
// The value types and handles that every part of the platform shares. They live with the
// graphics objects, the lowest part that uses them; types.h adds the window system's own.

#include <cstdint>

// Opaque handles; a null handle (0) marks an absent object.
using HDC = struct PlatformDeviceContext*;
using HINSTANCE = struct PlatformInstance*;
using HGDIOBJ = void*;

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using BOOL = std::int32_t;

// A rectangle in pixels; right and bottom lie just outside it.
struct RECT {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};
