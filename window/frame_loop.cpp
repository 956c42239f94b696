#include "window/frame_loop.h"

#include "support/checked_int.h"
#include "window/frame_rate.h"
#include "window/platform/gl_context.h"
#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/tick_count.h"
#include "window/platform/timer.h"

namespace {

// Milliseconds between a tick and a start tick minus an offset, formed in 64 bits and stored
// in 32 as the timing values are.
std::int32_t Since(DWORD tick, DWORD start, std::int64_t offset) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(tick) - offset -
                                   static_cast<std::int64_t>(start));
}

}  // namespace

void SETGLMSGWITHFPS(HDC dc, CRVPROCEDURE draw_scene) {
  bool stopped = false;
  VIEWFPS = true;
  const DWORD program_start = GetTickCount();
  MSG msg;
  while (!stopped) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        stopped = true;
      } else {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      continue;  // a message and a frame never share an iteration
    }
    FPSCOUNT = CheckedAdd(FPSCOUNT, 1);
    GETFRAMESRATE = Since(GetTickCount(), program_start, ELAPSEDTIME);
    const std::int32_t last_time = ELAPSEDTIME;
    ELAPSEDTIME = Since(GetTickCount(), program_start, 0);
    ELAPSEDTIME = static_cast<std::int32_t>(
        (static_cast<std::int64_t>(last_time) + static_cast<std::int64_t>(ELAPSEDTIME)) / 2);
    draw_scene();
    SwapBuffers(dc);
  }
}

void SETGLTIMER(UINT timer, UINT interval) {
  SetTimer(HWINDOW, timer, interval, nullptr);
}
