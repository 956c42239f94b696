// Windows: the neutral rules of creation, destruction, showing, placing, titles, geometry and
// painting. The window system's side of each is behind native_window.h.

#include "window/platform/platform_window.h"

#include <algorithm>

#include "window/platform/gdi/objects.h"
// The queue and the windows need each other: windows send messages, DefWindowProcA destroys them.
#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/native_window.h"
#include "window/platform/platform_error.h"
#include "window/platform/platform_state.h"
#include "window/platform/status_bar.h"  // a status bar is a window that windows keep fitted
#include "window/platform/tick_count.h"
#include "window/platform/window_painting.h"

namespace {

// Keeps one record per window in the shared platform table in step with its counterpart on the
// window system. Creation validates first, then takes a slot, makes the native window, marks the
// record alive and sends WM_CREATE; destruction runs the handlers while everything still exists
// and then takes it all apart. Handlers run inside these calls and may destroy the very window
// being worked on, so liveness is tested again after a message is sent. Painting is only a pending
// flag here: InvalidateRect sets it, UpdateWindow acts on it and BeginPaint clears it. Size
// changes reach the procedure as queued WM_SIZE messages.
constexpr std::int32_t kMaxSide = 32767;  // window sizes are 16-bit on the window system

bool SideFits(std::int32_t side) {
  return side >= 1 && side <= kMaxSide;
}

// The class, the parent and the size: what decides whether a window can be made at all.
const WNDCLASSEXA* ValidateCreation(const char* class_name, DWORD style, HWND parent,
                                    std::int32_t width, std::int32_t height) {
  const WNDCLASSEXA* window_class = FindClass(class_name);
  if (window_class == nullptr) {
    SetPlatformError("CreateWindowExA: no class \"%s\" is registered",
                     class_name != nullptr ? class_name : "");
    return nullptr;
  }
  // A child must have a live parent. A window without WS_CHILD may pass no parent, but one that is
  // given must be live too.
  if (((style & WS_CHILD) != 0 || parent != nullptr) && !IsLiveWindow(parent)) {
    SetPlatformError("CreateWindowExA: the parent window does not exist");
    return nullptr;
  }
  // Both ends are refused beyond the range: 0 and 32768 fail, 1 and 32767 pass. Zero or negative
  // sides therefore never reach the native call.
  if (!SideFits(width) || !SideFits(height)) {
    SetPlatformError("CreateWindowExA: %d x %d is not a window size (1 to %d a side)", width,
                     height, kMaxSide);
    return nullptr;
  }
  // Without a display the reason is kept when the connection fails.
  if (!NativeDisplayAvailable()) return nullptr;
  return window_class;
}

void FillRecord(HWND window, const WNDCLASSEXA& window_class, const char* title, DWORD style,
                HWND parent, HMENU menu, std::int32_t width, std::int32_t height) {
  window->parent = parent;
  // The menu argument has two meanings: with WS_CHILD its bits are the control identifier,
  // otherwise it is not kept and the identifier is 0.
  window->control_id = (style & WS_CHILD) != 0 ? reinterpret_cast<std::intptr_t>(menu) : 0;
  // Decided by class name because the status bar's own state is attached only after creation and
  // is still null here.
  window->takes_mouse = (style & WS_CHILD) == 0 || !IsStatusBarClass(window_class.lpszClassName);
  window->procedure = window_class.lpfnWndProc;
  window->background = window_class.hbrBackground;
  window->style = style;
  window->top_level = (style & WS_CHILD) == 0;
  window->title = title != nullptr ? title : "";
  // The device context lives inside the record and points back to it, so a paint handler's context
  // leads to its window.
  window->dc.window = window;
  window->client_width = width;
  window->client_height = height;
}

}  // namespace

HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* title, DWORD style,
                     std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  (void)ex_style;
  (void)instance;
  (void)param;
  // Each default is replaced on its own, before validation: CW_USEDEFAULT is the most negative
  // 32-bit value, so as a width or height it would fail the size check.
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) width = 640;
  if (height == CW_USEDEFAULT) height = 480;
  const WNDCLASSEXA* window_class = ValidateCreation(class_name, style, parent, width, height);
  if (window_class == nullptr) return nullptr;
  HWND window = NewWindowRecord();
  if (window == nullptr) return nullptr;
  FillRecord(window, *window_class, title, style, parent, menu, width, height);
  // The record is filled before this call so that the native side can read it. On failure it is
  // cleared, which leaves `alive` false and gives the slot back.
  if (!CreateNativeWindow(window, *window_class, x, y, width, height)) {
    *window = PlatformWindow{};
    return nullptr;
  }
  // Must come before WM_CREATE: the handler may call functions that refuse a window that is not
  // live, and DestroyWindow below would do nothing.
  window->alive = true;

  // A result of -1 vetoes the creation. The window is already live by then, so it goes through the
  // full destruction and receives WM_DESTROY as well.
  if (SendMessageA(window, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  // The create handler may have destroyed the window and still returned something other than -1;
  // then nothing is shown and the caller gets null.
  if (IsLiveWindow(window) && (style & WS_VISIBLE)) ShowNativeWindow(window);
  FlushNative();
  return IsLiveWindow(window) ? window : nullptr;
}

BOOL IsWindow(HWND window) {
  return IsLiveWindow(window) ? 1 : 0;
}

BOOL DestroyWindow(HWND window) {
  if (!IsLiveWindow(window)) return 0;
  // The window hears of its destruction first, then its children, while all still exist.
  SendMessageA(window, WM_DESTROY, 0, 0);
  if (!IsLiveWindow(window)) return 1;  // destroyed again from inside its own handler
  // Recursion takes grandchildren along. Table slots do not move, so the loop stays valid while
  // handlers create or destroy windows. A top-level window that merely names this one as its
  // parent is left alone.
  for (std::size_t i = 0; i < WindowCount(); ++i) {
    HWND child = WindowAt(i);
    if (child->alive && child->parent == window && !child->top_level) DestroyWindow(child);
  }
  // Everything that refers to the window by handle is detached before the slot becomes free.
  // Otherwise a later window in the same slot could receive this one's timers or queued messages.
  ForgetCapture(window);
  ReleaseGLFromWindow(window);
  KillWindowTimers(window);
  DropWindowMessages(window);
  window->alive = false;
  window->status_bar.reset();
  window->properties.clear();
  DestroyNativeWindow(window);
  // The shape given by SetWindowRgn belongs to the window and goes with it.
  if (window->shape != nullptr) DeleteObject(window->shape);
  window->shape = nullptr;
  return 1;
}

// Returns the visibility from before the call, so it is read first; 0 means hidden before or no
// such window, not failure alone.
BOOL ShowWindow(HWND window, std::int32_t show_command) {
  if (!IsLiveWindow(window)) return 0;
  const BOOL was_visible = window->visible ? 1 : 0;
  switch (show_command) {
    case SW_HIDE:
      HideNativeWindow(window);
      window->visible = false;
      window->style &= ~WS_VISIBLE;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      if (!window->visible) ShowNativeWindow(window);
      MinimizeNativeWindow(window);
      break;
    // Every command without a case of its own lands here, SW_SHOWNORMAL, SW_SHOW and
    // SW_SHOWDEFAULT among them.
    default:
      window->style |= WS_VISIBLE;
      if (!window->visible) ShowNativeWindow(window);
      break;
  }
  FlushNative();
  return was_visible;
}

BOOL UpdateWindow(HWND window) {
  if (!IsLiveWindow(window)) return 0;
  // The flag is left for BeginPaint to clear, so a handler that never calls it leaves the paint
  // pending.
  if (window->paint_pending) SendMessageA(window, WM_PAINT, 0, 0);
  return 1;
}

// The rectangle and the erase flag are ignored: the whole client area is marked, and repeated
// calls before a paint merge into one.
BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
  if (!IsLiveWindow(window)) return 0;
  window->paint_pending = true;
  return 1;
}

BOOL SetWindowPos(HWND window, HWND insert_after, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height, UINT flags) {
  (void)insert_after;  // only the top of the z-order is used
  if (!IsLiveWindow(window)) return 0;
  // Callers give outer sizes while the record holds client sizes. With a frame of 4 left, 4 right,
  // 24 top and 4 bottom, 800 x 600 becomes a client area of 792 x 572. Children have no such frame
  // and use zeros.
  const FrameExtents frame = window->top_level ? window->frame : FrameExtents{};
  const bool move = !(flags & SWP_NOMOVE);
  if (!(flags & SWP_NOSIZE)) {
    // Refused before anything is changed, so a bad size also cancels the move, raise and
    // activation asked for in the same call.
    if (!SideFits(width) || !SideFits(height)) return 0;
    // A size smaller than the frame still leaves one pixel: width 5 with 8 pixels of frame gives
    // 1, not -3.
    const std::int32_t client_width = std::max(1, width - frame.left - frame.right);
    const std::int32_t client_height = std::max(1, height - frame.top - frame.bottom);
    const bool resized =
        client_width != window->client_width || client_height != window->client_height;
    window->client_width = client_width;
    window->client_height = client_height;
    MoveNativeWindow(window, x, y, move, true);
    if (resized)
      QueueMessage(MSG{
          window, WM_SIZE, 0, MAKELPARAM(client_width, client_height), GetTickCount(), {0, 0}, 0});
  } else if (move) {
    MoveNativeWindow(window, x, y, true, false);
  }
  if (!(flags & SWP_NOZORDER)) RaiseNativeWindow(window);
  if (window->top_level && !(flags & SWP_NOACTIVATE)) ActivateNativeWindow(window);
  SyncNative();
  return 1;
}

BOOL MoveWindow(HWND window, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, BOOL repaint) {
  if (!SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE)) return 0;
  if (repaint) InvalidateRect(window, nullptr, 1);
  return 1;
}

std::int32_t GetDlgCtrlID(HWND window) {
  if (!IsLiveWindow(window) || window->top_level) return 0;
  return static_cast<std::int32_t>(window->control_id);
}

// A top-level window created with a parent still gets null here, although its record holds that
// parent.
HWND GetParent(HWND window) {
  if (!IsLiveWindow(window) || window->top_level) return nullptr;
  return window->parent;
}

BOOL SetWindowTextA(HWND window, const char* text) {
  if (!IsLiveWindow(window)) return 0;
  window->title = text != nullptr ? text : "";
  // A status bar shows its parts rather than a native title, so the text goes to part 0 through
  // its procedure.
  if (window->status_bar != nullptr)
    return SendMessageA(window, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text)) != 0 ? 1 : 0;
  SetNativeTitle(window);
  // Titles change seldom: make sure the server has the new one when this returns.
  SyncNative();
  return 1;
}

std::int32_t GetWindowTextA(HWND window, char* text, std::int32_t capacity) {
  if (!IsLiveWindow(window) || text == nullptr || capacity <= 0) return 0;
  // One place is kept for the terminator: capacity 5 with the title "Window" copies "Wind" and
  // returns 4. The check above keeps `capacity - 1` from turning into a huge unsigned value.
  const std::size_t length = std::min(window->title.size(), static_cast<std::size_t>(capacity - 1));
  window->title.copy(text, length);
  text[length] = '\0';
  return static_cast<std::int32_t>(length);
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!IsLiveWindow(window) || rect == nullptr) return 0;
  return GetNativeWindowRect(window, rect) ? 1 : 0;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!IsLiveWindow(window) || rect == nullptr) return 0;
  *rect = RECT{0, 0, window->client_width, window->client_height};
  return 1;
}

BOOL ClientToScreen(HWND window, TPOINT* point) {
  RECT outer{};
  if (point == nullptr || !GetWindowRect(window, &outer)) return 0;
  // The outer rectangle includes the frame the window manager put around a top-level window.
  const FrameExtents frame = window->top_level ? window->frame : FrameExtents{};
  // With the outer corner at (100, 50) and a frame of 4 left and 24 top, client point (10, 10)
  // becomes (114, 84).
  point->X += outer.left + frame.left;
  point->Y += outer.top + frame.top;
  return 1;
}

// Finds where the client origin lies on the screen and subtracts it, so it stays the exact inverse
// of ClientToScreen. The point is untouched on failure.
BOOL ScreenToClient(HWND window, TPOINT* point) {
  TPOINT corner{0, 0};
  if (point == nullptr || !ClientToScreen(window, &corner)) return 0;
  point->X -= corner.X;
  point->Y -= corner.Y;
  return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!IsLiveWindow(window) || paint == nullptr) return nullptr;
  // Cleared before the handler draws, so an InvalidateRect made during the paint survives and
  // leads to another one.
  window->paint_pending = false;
  *paint = PAINTSTRUCT{&window->dc, 0, RECT{0, 0, window->client_width, window->client_height}};
  return WindowDC(window);
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*) {
  return IsLiveWindow(window) ? 1 : 0;
}

void NativeWindowResized(HWND window, std::int32_t width, std::int32_t height) {
  // Compared before the new size is stored; a report that repeats the recorded size queues no
  // WM_SIZE.
  const bool resized = width != window->client_width || height != window->client_height;
  window->client_width = width;
  window->client_height = height;
  if (!resized) return;
  QueueMessage(MSG{window, WM_SIZE, 0, MAKELPARAM(width, height), 0, {0, 0}, 0});
  // Runs after the new size is stored, because the fitting reads it from the parent's record.
  for (std::size_t i = 0; i < WindowCount(); ++i) {
    HWND child = WindowAt(i);
    if (child->alive && child->parent == window && child->status_bar != nullptr)
      FitStatusBarToParent(child);
  }
}
