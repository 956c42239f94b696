// Waiting on X11: the thread sleeps; events wait in the connection meanwhile.

#include <sched.h>
#include <time.h>

#include <cerrno>

#include "window/platform/native_window.h"

void NativeSleep(DWORD milliseconds) {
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
