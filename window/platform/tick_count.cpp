#include "window/platform/tick_count.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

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
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  timespec left{static_cast<time_t>(milliseconds / 1000u),
                static_cast<long>(milliseconds % 1000u) * 1000000L};
  // A signal handled meanwhile does not cut the sleep short.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}
