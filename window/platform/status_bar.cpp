// The status bar: a child window of the button-face colour along the bottom of its parent,
// split into parts by their right edges, each part showing its text. Its state is kept with its
// window record and freed when the window is destroyed.

#include "window/platform/status_bar.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/native_window.h"
#include "window/platform/platform_state.h"
#include "window/platform/platform_window.h"

namespace {

// Implements the status bar as an ordinary child window whose procedure works on a StatusBarState
// hung on its record. CreateStatusWindowA registers the class on first use, makes the window
// hidden, attaches the state and only then shows it. Messages change the parts and texts and mark
// the window for painting, and WM_PAINT leaves the drawing to the native layer. When the parent is
// resized, the window code calls FitStatusBarToParent to put the bar back along the bottom edge.
constexpr const char* kClassName = "msctls_statusbar32";
constexpr std::int32_t kHeight = 22;

LRESULT StatusBarProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  StatusBarState* state = window->status_bar.get();
  // Messages sent during creation, WM_CREATE among them, arrive before the state is attached and
  // get the default handling.
  if (state == nullptr) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case SB_SETPARTS: {
      // Checked before any change, so a refused request keeps the old parts. A count of 0 needs no
      // edge array and returns the bar to a single part.
      if (wparam > SB_MAX_PARTS || (wparam > 0 && lparam == 0)) return 0;
      const auto* edges = reinterpret_cast<const std::int32_t*>(lparam);
      state->part_count = static_cast<std::int32_t>(wparam);
      for (std::size_t i = 0; i < wparam; ++i) state->edges[i] = edges[i];
      InvalidateRect(window, nullptr, 1);
      return 1;
    }
    case SB_GETPARTS: {
      auto* edges = reinterpret_cast<std::int32_t*>(lparam);
      // Copies no more than the caller's capacity and the parts in use. The result is the full
      // part count, so with 5 parts and a capacity of 3, three edges are written and 5 is
      // returned; a null array just asks for the count.
      for (std::size_t i = 0; edges != nullptr && i < wparam && i < SB_MAX_PARTS &&
                              static_cast<std::int32_t>(i) < state->part_count;
           ++i)
        edges[i] = state->edges[i];
      return state->part_count;
    }
    case SB_SETTEXTA: {
      // The part number is the low byte alone; higher bits of `wparam` are ignored.
      const std::size_t part = wparam & 0xFF;
      if (part >= SB_MAX_PARTS) return 0;
      // The text is copied, so the caller's buffer need not outlive the message. Null empties the
      // part.
      state->texts[part] = lparam != 0 ? reinterpret_cast<const char*>(lparam) : "";
      InvalidateRect(window, nullptr, 1);
      return 1;
    }
    case SB_GETTEXTA: {
      const std::size_t part = wparam & 0xFF;
      if (part >= SB_MAX_PARTS) return 0;
      if (lparam != 0) std::strcpy(reinterpret_cast<char*>(lparam), state->texts[part].c_str());
      return static_cast<LRESULT>(state->texts[part].size());
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      PaintNativeStatusBar(window);
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

HWND CreateStatusWindowA(std::int32_t style, const char* text, HWND parent, UINT id) {
  (void)id;
  if (!IsLiveWindow(parent)) return nullptr;
  // Registers once and again after a platform reset, which forgets the classes.
  if (FindClass(kClassName) == nullptr) {
    WNDCLASSA status_class{};
    status_class.lpfnWndProc = StatusBarProcedure;
    status_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    status_class.lpszClassName = kClassName;
    if (RegisterClassA(&status_class) == 0) return nullptr;
  }
  RECT client{};
  GetClientRect(parent, &client);
  // A parent lower than 22 pixels gets a bar of its own full height, so the top edge never becomes
  // negative: a client height of 10 gives height 10 at y 0.
  const std::int32_t height = std::min<std::int32_t>(kHeight, client.bottom);
  // Created hidden so that the record is complete before the first paint.
  HWND window = CreateWindowExA(0, kClassName, text, static_cast<DWORD>(style) & ~WS_VISIBLE, 0,
                                client.bottom - height, client.right, height, parent, nullptr,
                                nullptr, nullptr);
  if (window == nullptr) return nullptr;
  // From here on the procedure handles the status bar messages itself; the first text is stored
  // directly, with no message needed.
  window->status_bar = std::make_unique<StatusBarState>();
  window->status_bar->texts[0] = text != nullptr ? text : "";
  if (static_cast<DWORD>(style) & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  return window;
}

void FitStatusBarToParent(HWND status_bar) {
  HWND parent = status_bar->parent;
  const std::int32_t height = std::min<std::int32_t>(kHeight, parent->client_height);
  status_bar->client_width = parent->client_width;
  status_bar->client_height = height;
  // The record already holds the new size at this point. For a parent of 640 x 480 the bar is 640
  // x 22 at (0, 458).
  MoveNativeWindow(status_bar, 0, parent->client_height - height, true, true);
  status_bar->paint_pending = true;
}

bool IsStatusBarClass(const char* class_name) {
  return class_name != nullptr && std::strcmp(class_name, kClassName) == 0;
}
