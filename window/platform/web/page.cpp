// The page the platform runs in: its stage and canvas, its listeners, waiting.

#include <emscripten.h>

#include "window/platform/native_window.h"
#include "window/platform/web/internal.h"

namespace {

EM_JS(int, PageHasCanvas, (), {
  return typeof document !== "undefined" && document.getElementById("canvas") !== null &&
         document.getElementById("stage") !== null;
});

EM_JS(int, StageSize, (int height), {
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

std::int32_t StageWidth() {
  return PageHasCanvas() ? StageSize(0) : 0;
}

std::int32_t StageHeight() {
  return PageHasCanvas() ? StageSize(1) : 0;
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
