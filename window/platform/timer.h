#pragma once
// Periodic timers: a timer message with the timer's identifier reaches the window every
// interval, when nothing else is queued. Missed periods are not made up.

#include "window/platform/types.h"

// Starts or restarts the timer; returns the identifier, 0 for a window that is gone.
std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT interval_ms, void* callback);
BOOL KillTimer(HWND window, std::uintptr_t id);
