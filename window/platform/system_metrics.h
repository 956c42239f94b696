#pragma once
// Screen and window-frame metrics, in pixels, as the platform reports them.

#include <cstdint>

constexpr std::int32_t SM_CXSCREEN = 0;   // screen width
constexpr std::int32_t SM_CYSCREEN = 1;   // screen height
constexpr std::int32_t SM_CYCAPTION = 4;  // height of a window caption
constexpr std::int32_t SM_CXFRAME = 32;   // width of a sizing border
constexpr std::int32_t SM_CYFRAME = 33;   // height of a sizing border

// The caption and frame sizes equal what the platform's windows really add (0 under a bare X
// server without a window manager). Unknown indices give 0.
std::int32_t GetSystemMetrics(std::int32_t index);
