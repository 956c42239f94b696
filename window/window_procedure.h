#pragma once
// The message procedure of the application window: keeps the keyboard and mouse state, turns
// create and destroy into ACTIVE and the quit message, runs the frame-rate report on its timer.

#include <cstdint>

#include "window/platform/types.h"

LRESULT GLWNDPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// A mouse message's position as the procedure reads it: x the low and y the high 16 bits of
// LPARAM, each unsigned, so -1 (left of or above the client area under capture) reads 65535.
constexpr std::int32_t MouseX(LPARAM lparam) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(lparam) & 0xFFFFu);
}
constexpr std::int32_t MouseY(LPARAM lparam) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(lparam) >> 16) & 0xFFFFu);
}
