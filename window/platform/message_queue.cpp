// The program's message queue: a fixed ring of posted and input messages, the quit request,
// pending paints and due timers, handed out in that order of priority.

#include "window/platform/message_queue.h"

#include "window/platform/messages.h"
#include "window/platform/native_window.h"
#include "window/platform/platform_state.h"
// The queue and the windows need each other: windows send messages, DefWindowProcA destroys them.
#include "window/platform/platform_window.h"
#include "window/platform/tick_count.h"

namespace {

MSG& RingAt(std::size_t offset) {
  PlatformState& state = Platform();
  return state.queue[(state.queue_head + offset) % kQueueCapacity];
}

bool Matches(const MSG& msg, HWND window, UINT first, UINT last) {
  if (window != nullptr && msg.hwnd != window) return false;
  if (first == 0 && last == 0) return true;
  return msg.message >= first && msg.message <= last;
}

void RemoveAt(std::size_t offset) {
  PlatformState& state = Platform();
  if (offset == 0) {
    state.queue_head = (state.queue_head + 1) % kQueueCapacity;
  } else {
    // Close the gap by moving the later messages one step forward.
    for (std::size_t i = offset; i + 1 < state.queue_size; ++i) RingAt(i) = RingAt(i + 1);
  }
  --state.queue_size;
}

bool TakePosted(MSG* msg, HWND window, UINT first, UINT last, bool remove) {
  for (std::size_t i = 0; i < Platform().queue_size; ++i) {
    const MSG& candidate = RingAt(i);
    if (!Matches(candidate, window, first, last)) continue;
    *msg = candidate;
    if (remove) RemoveAt(i);
    return true;
  }
  return false;
}

bool TakePaint(MSG* msg, HWND window) {
  for (std::size_t i = 0; i < WindowCount(); ++i) {
    HWND candidate = WindowAt(i);
    if (!candidate->alive || !candidate->paint_pending) continue;
    if (window != nullptr && candidate != window) continue;
    // A paint stays pending until the window is validated (BeginPaint or the default handling).
    *msg = MSG{candidate, WM_PAINT, 0, 0, GetTickCount(), {0, 0}, 0};
    return true;
  }
  return false;
}

}  // namespace

bool QueueMessage(const MSG& msg) {
  PlatformState& state = Platform();
  if (state.queue_size == kQueueCapacity) return false;
  RingAt(state.queue_size) = msg;
  ++state.queue_size;
  return true;
}

void DropWindowMessages(HWND window) {
  std::size_t i = 0;
  while (i < Platform().queue_size) {
    if (RingAt(i).hwnd == window)
      RemoveAt(i);
    else
      ++i;
  }
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  PumpNativeEvents();
  PlatformState& state = Platform();
  const bool take = (remove & PM_REMOVE) != 0;
  if (TakePosted(msg, window, first, last, take)) return 1;
  auto range_allows = [&](UINT message) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
  };
  if (range_allows(WM_PAINT) && TakePaint(msg, window)) return 1;
  if (range_allows(WM_TIMER) && TakeDueTimer(msg, GetTickCount(), window)) return 1;
  if (state.quit_requested && window == nullptr && range_allows(WM_QUIT)) {
    *msg =
        MSG{nullptr, WM_QUIT, static_cast<WPARAM>(state.quit_code), 0, GetTickCount(), {0, 0}, 0};
    if (take) state.quit_requested = false;
    return 1;
  }
  return 0;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || msg->character == 0) return 0;
  UINT char_message;
  if (msg->message == WM_KEYDOWN)
    char_message = WM_CHAR;
  else if (msg->message == WM_SYSKEYDOWN)
    char_message = WM_SYSCHAR;
  else
    return 0;
  // The character goes to the front of the line, after what is queued already.
  return QueueMessage(
             MSG{msg->hwnd, char_message, msg->character, msg->lParam, msg->time, msg->pt, 0})
             ? 1
             : 0;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr || !IsLiveWindow(msg->hwnd)) return 0;
  return msg->hwnd->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (window != nullptr && !IsLiveWindow(window)) return 0;
  return QueueMessage(MSG{window, message, wparam, lparam, GetTickCount(), {0, 0}, 0}) ? 1 : 0;
}

void PostQuitMessage(std::int32_t exit_code) {
  Platform().quit_requested = true;
  Platform().quit_code = exit_code;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!IsLiveWindow(window)) return 0;
  return window->procedure(window, message, wparam, lparam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!IsLiveWindow(window)) return 0;
  switch (message) {
    case WM_RBUTTONUP: {
      // The context menu is asked for where the button came up, in screen coordinates.
      TPOINT at{static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lparam))),
                static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lparam)))};
      ClientToScreen(window, &at);
      SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                   MAKELPARAM(at.X, at.Y));
      return 0;
    }
    case WM_CONTEXTMENU:
      // A child that does not handle it passes it on to its parent.
      if (HWND parent = GetParent(window)) return SendMessageA(parent, message, wparam, lparam);
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_CLOSE) SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_PAINT:
      window->paint_pending = false;
      return 0;
    default:
      return 0;
  }
}
