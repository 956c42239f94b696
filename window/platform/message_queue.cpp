// The program's message queue: a fixed ring of posted and input messages, the quit request,
// pending paints and due timers, handed out in that order of priority.

#include "window/platform/message_queue.h"

#include <array>

#include "window/platform/messages.h"
#include "window/platform/platform_window.h"
#include "window/platform/tick_count.h"
#include "window/platform/x11_internal.h"

namespace {

// A fixed capacity keeps posting free of allocation; a full queue refuses, as queues do.
constexpr std::size_t kCapacity = 4096;
std::array<MSG, kCapacity> g_ring{};
std::size_t g_head = 0;
std::size_t g_size = 0;

bool g_quit_requested = false;
std::int32_t g_quit_code = 0;

bool Matches(const MSG& msg, HWND window, UINT first, UINT last) {
  if (window != nullptr && msg.hwnd != window) return false;
  if (first == 0 && last == 0) return true;
  return msg.message >= first && msg.message <= last;
}

void RemoveAt(std::size_t offset) {
  // Close the gap by moving the later messages one step forward.
  for (std::size_t i = offset; i + 1 < g_size; ++i)
    g_ring[(g_head + i) % kCapacity] = g_ring[(g_head + i + 1) % kCapacity];
  --g_size;
}

bool TakePosted(MSG* msg, HWND window, UINT first, UINT last, bool remove) {
  for (std::size_t i = 0; i < g_size; ++i) {
    const MSG& candidate = g_ring[(g_head + i) % kCapacity];
    if (!Matches(candidate, window, first, last)) continue;
    *msg = candidate;
    if (remove) {
      if (i == 0) {
        g_head = (g_head + 1) % kCapacity;
        --g_size;
      } else {
        RemoveAt(i);
      }
    }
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
  if (g_size == kCapacity) return false;
  g_ring[(g_head + g_size) % kCapacity] = msg;
  ++g_size;
  return true;
}

void DropWindowMessages(HWND window) {
  std::size_t i = 0;
  while (i < g_size) {
    if (g_ring[(g_head + i) % kCapacity].hwnd == window) {
      if (i == 0) {
        g_head = (g_head + 1) % kCapacity;
        --g_size;
      } else {
        RemoveAt(i);
      }
    } else {
      ++i;
    }
  }
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  PumpXEvents();
  const bool take = (remove & PM_REMOVE) != 0;
  if (TakePosted(msg, window, first, last, take)) return 1;
  auto range_allows = [&](UINT message) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
  };
  if (range_allows(WM_PAINT) && TakePaint(msg, window)) return 1;
  if (range_allows(WM_TIMER) && TakeDueTimer(msg, GetTickCount(), window)) return 1;
  if (g_quit_requested && window == nullptr && range_allows(WM_QUIT)) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quit_code), 0, GetTickCount(), {0, 0}, 0};
    if (take) g_quit_requested = false;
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
  g_quit_requested = true;
  g_quit_code = exit_code;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!IsLiveWindow(window)) return 0;
  return window->procedure(window, message, wparam, lparam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  if (!IsLiveWindow(window)) return 0;
  switch (message) {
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
