#pragma once
// Time: a millisecond clock that never goes backwards (it wraps after about 49.7 days), a finer
// counter for pacing, and sleeping.

#include <cstdint>

#include "window/platform/types.h"

DWORD GetTickCount();

// A monotonic counter of QueryPerformanceFrequency ticks per second (here: microseconds).
BOOL QueryPerformanceCounter(std::int64_t* count);
BOOL QueryPerformanceFrequency(std::int64_t* frequency);

// Suspends the calling thread for at least MILLISECONDS (0 only gives up the rest of its turn).
void Sleep(DWORD milliseconds);
