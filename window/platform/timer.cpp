// Periodic timers, kept in a small fixed table and handed out by the message queue when due.

#include "window/platform/timer.h"

#include "window/platform/messages.h"
#include "window/platform/platform_state.h"
#include "window/platform/tick_count.h"

std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT interval_ms, void* callback) {
  (void)callback;  // timers deliver messages; callbacks are not used by the framework
  if (!IsLiveWindow(window)) return 0;
  // A zero interval would flood the queue; the shortest period is one millisecond.
  const DWORD interval = interval_ms == 0 ? 1 : interval_ms;
  TimerSlot* free_slot = nullptr;
  for (TimerSlot& slot : Platform().timers) {
    if (slot.used && slot.window == window && slot.id == id) {
      slot.interval = interval;
      slot.last_fired = GetTickCount();
      return id;
    }
    if (!slot.used && free_slot == nullptr) free_slot = &slot;
  }
  if (free_slot == nullptr) return 0;
  *free_slot = TimerSlot{window, id, interval, GetTickCount(), true};
  return id;
}

BOOL KillTimer(HWND window, std::uintptr_t id) {
  for (TimerSlot& slot : Platform().timers) {
    if (slot.used && slot.window == window && slot.id == id) {
      slot.used = false;
      return 1;
    }
  }
  return 0;
}

void KillWindowTimers(HWND window) {
  for (TimerSlot& slot : Platform().timers)
    if (slot.window == window) slot.used = false;
}

bool TakeDueTimer(MSG* msg, DWORD now, HWND window) {
  // The most overdue timer goes first; unsigned differences survive the tick count's wrap.
  TimerSlot* due = nullptr;
  DWORD most_overdue = 0;
  for (TimerSlot& slot : Platform().timers) {
    if (!slot.used || (window != nullptr && slot.window != window)) continue;
    const DWORD elapsed = now - slot.last_fired;
    if (elapsed < slot.interval) continue;
    const DWORD overdue = elapsed - slot.interval;
    if (due == nullptr || overdue > most_overdue) {
      due = &slot;
      most_overdue = overdue;
    }
  }
  if (due == nullptr) return false;
  due->last_fired = now;
  *msg = MSG{due->window, WM_TIMER, due->id, 0, now, {0, 0}, 0};
  return true;
}
