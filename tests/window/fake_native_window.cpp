// A stand-in for the window system under the platform's neutral core, so that the core's rules
// run without an X server: windows exist only as records, shown at once, and the window
// system never sends anything.

#include <chrono>
#include <thread>

#include "window/platform/native_window.h"

namespace {
std::uintptr_t g_next_native = 1;
}

bool NativeDisplayAvailable() {
  return true;
}
void PumpNativeEvents() {}

bool CreateNativeWindow(HWND window, const WNDCLASSEXA&, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t) {
  window->native = g_next_native++;
  return true;
}
void DestroyNativeWindow(HWND) {}
void ShowNativeWindow(HWND window) {
  window->visible = true;
  window->paint_pending = true;  // as on the window system: a shown window needs a paint
}
void HideNativeWindow(HWND) {}
void MinimizeNativeWindow(HWND) {}
void MoveNativeWindow(HWND, std::int32_t, std::int32_t, bool, bool) {}
void RaiseNativeWindow(HWND) {}
void ActivateNativeWindow(HWND) {}
void SetNativeTitle(HWND) {}
bool GetNativeWindowRect(HWND window, RECT* rect) {
  *rect = RECT{0, 0, window->client_width, window->client_height};
  return true;
}
void FlushNative() {}
void SyncNative() {}
void PaintNativeStatusBar(HWND) {}
void SetNativeWindowShape(HWND, bool, const RECT*, std::size_t) {}
void PutNativePixels(HWND, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     const std::uint32_t*) {}
void ForgetCapture(HWND window) {
  if (Platform().capture == window) Platform().capture = nullptr;
}
void ReleaseGLFromWindow(HWND) {}
void DestroyNativeGLContext(PlatformGLContext& context) {
  context.alive = false;
}
void ReleaseNativeCursor(PlatformIcon&) {}
void ResetNativeState() {}
// Waits for real, so that timers measured against the clock fall due.
void NativeSleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
