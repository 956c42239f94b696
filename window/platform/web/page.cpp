// The page the platform runs in: its stage and canvas, its listeners, waiting.

#include <emscripten.h>

#include "window/platform/native_window.h"
#include "window/platform/web/internal.h"

namespace {

EM_JS(int, PageHasCanvas, (), {
  return typeof document !== "undefined" && document.getElementById("canvas") !== null &&
         document.getElementById("stage") !== null;
});

// The screen: the browser's screen when the page may take it whole (a full-screen window then
// fills it at its own size), otherwise the stage.
EM_JS(int, ScreenSize, (int height), {
  if (document.fullscreenEnabled) return height ? screen.height : screen.width;
  const stage = document.getElementById("stage");
  return Math.max(0, Math.round(height ? stage.clientHeight : stage.clientWidth));
});

}  // namespace

WebState& Web() {
  static WebState state;
  return state;
}

bool NativeDisplayAvailable() {
  return PageReady();
}

std::int32_t ScreenWidth() {
  return PageHasCanvas() ? ScreenSize(0) : 0;
}

std::int32_t ScreenHeight() {
  return PageHasCanvas() ? ScreenSize(1) : 0;
}

// The browser applies what the page is told at once, and draws when control goes back to it.
void FlushNative() {}
void SyncNative() {}

void NativeSleep(DWORD milliseconds) {
  // Control goes back to the page meanwhile: it draws the frame, runs the listeners and the
  // timers, and comes back.
  emscripten_sleep(milliseconds);
}

void ResetNativeState() {
  WebState& state = Web();
  state.canvas_window = nullptr;
  state.key_down = {};
}

bool PageReady() {
  WebState& state = Web();
  if (!state.page_ready && PageHasCanvas()) {
    InstallPageListeners();
    state.page_ready = true;
  }
  return state.page_ready;
}
