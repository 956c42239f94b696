#include "window/platform/tick_count.h"

#include <time.h>

#include "window/platform/native_window.h"

namespace {
std::uint64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}
}  // namespace

DWORD GetTickCount() {
  // Wraps, as a 32-bit millisecond counter does.
  return static_cast<DWORD>(MonotonicMicroseconds() / 1000u);
}

BOOL QueryPerformanceCounter(std::int64_t* count) {
  *count = static_cast<std::int64_t>(MonotonicMicroseconds());
  return 1;
}

BOOL QueryPerformanceFrequency(std::int64_t* frequency) {
  *frequency = 1000000;
  return 1;
}

void Sleep(DWORD milliseconds) {
  // How a program waits is the window system's: a thread sleeps on X11; in the browser the page
  // gets control back meanwhile, to draw and to take input.
  NativeSleep(milliseconds);
}
