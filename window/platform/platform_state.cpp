// The platform's neutral state, its reset and the window table.

#include "window/platform/platform_state.h"

#include "window/platform/gdi/objects.h"
#include "window/platform/native_window.h"
#include "window/platform/platform_error.h"

// Keeps the platform's one shared state, built on the first call, and hands out window records
// from its fixed array. A window handle is the address of a slot, so a reused slot gives a new
// window an old handle. The window count marks the end of the used slots, dead ones included.
PlatformState& Platform() {
  static PlatformState state{};
  return state;
}

void ResetPlatformState() {
  PlatformState& state = Platform();
  ForgetCapture(state.capture);
  for (std::size_t i = 0; i < state.gl_context_count; ++i)
    if (state.gl_contexts[i].alive) DestroyNativeGLContext(state.gl_contexts[i]);
  for (std::size_t i = 0; i < state.window_count; ++i) {
    PlatformWindow& window = state.windows[i];
    if (window.alive) DestroyNativeWindow(&window);
    // Outside the alive test, because a dead record can still hold a region.
    if (window.shape != nullptr) DeleteObject(window.shape);
    window = PlatformWindow{};
  }
  ResetNativeState();
  state.window_count = 0;
  state.queue_head = state.queue_size = 0;
  state.quit_requested = false;
  state.quit_code = 0;
  state.timers = {};
  state.classes.clear();
  // Native cursors go first, since clearing the list destroys their records.
  for (const std::unique_ptr<PlatformIcon>& cursor : state.file_cursors)
    ReleaseNativeCursor(*cursor);
  state.file_cursors.clear();
  state.next_atom = kFirstClassAtom;
  state.capture = nullptr;
  state.set_cursor = nullptr;
  state.gl_contexts = {};
  state.gl_context_count = 0;
  state.current_context = nullptr;
  state.current_gl_window = nullptr;
  state.frame_extents = FrameExtents{};
  // Last, so reasons set during the teardown are cleared too.
  ClearPlatformError();
}

HWND NewWindowRecord() {
  PlatformState& state = Platform();
  for (std::size_t i = 0; i < kMaxWindows; ++i) {
    PlatformWindow& window = state.windows[i];
    if (window.alive) continue;
    window = PlatformWindow{};
    // Reusing slot 1 of 3 leaves the count at 3.
    if (i >= state.window_count) state.window_count = i + 1;
    return &window;
  }
  SetPlatformError("CreateWindowExA: all %zu window slots hold live windows", kMaxWindows);
  return nullptr;
}

bool IsLiveWindow(HWND window) {
  const PlatformState& state = Platform();
  // Checked before `alive` is read through the pointer.
  if (window < state.windows.data() || window >= state.windows.data() + state.window_count)
    return false;
  return window->alive;
}

// Does not check the index or liveness.
HWND WindowAt(std::size_t index) {
  return &Platform().windows[index];
}

std::size_t WindowCount() {
  return Platform().window_count;
}
