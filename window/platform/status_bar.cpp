// The status bar: a child window of the button-face colour along the bottom of its parent,
// split into parts by their right edges, each part showing its text.

#include "window/platform/status_bar.h"

#include <X11/Xft/Xft.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/platform_window.h"
#include "window/platform/x11_internal.h"
#include "window/platform/x11_text.h"

struct StatusBarState {
  std::int32_t part_count;  // 0 shows one part over the whole width
  std::array<std::int32_t, SB_MAX_PARTS> edges;
  std::array<std::string, SB_MAX_PARTS> texts;
};

namespace {

constexpr const char* kClassName = "msctls_statusbar32";
constexpr std::int32_t kHeight = 22;
constexpr unsigned long kFace = 0xF0F0F0, kShadow = 0xA0A0A0, kTextColour = 0x000000;

LRESULT StatusBarProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  StatusBarState* state = window->status_bar;
  if (state == nullptr) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case SB_SETPARTS: {
      if (wparam > SB_MAX_PARTS || (wparam > 0 && lparam == 0)) return 0;
      const auto* edges = reinterpret_cast<const std::int32_t*>(lparam);
      state->part_count = static_cast<std::int32_t>(wparam);
      for (std::size_t i = 0; i < wparam; ++i) state->edges[i] = edges[i];
      InvalidateRect(window, nullptr, 1);
      return 1;
    }
    case SB_GETPARTS: {
      auto* edges = reinterpret_cast<std::int32_t*>(lparam);
      for (std::size_t i = 0; edges != nullptr && i < wparam && i < SB_MAX_PARTS &&
                              static_cast<std::int32_t>(i) < state->part_count;
           ++i)
        edges[i] = state->edges[i];
      return state->part_count;
    }
    case SB_SETTEXTA: {
      const std::size_t part = wparam & 0xFF;
      if (part >= SB_MAX_PARTS) return 0;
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
      PaintStatusBar(window);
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
  if (FindClass(kClassName) == nullptr) {
    WNDCLASSA status_class{};
    status_class.lpfnWndProc = StatusBarProcedure;
    status_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    status_class.lpszClassName = kClassName;
    if (RegisterClassA(&status_class) == 0) return nullptr;
  }
  RECT client{};
  GetClientRect(parent, &client);
  const std::int32_t height = std::min<std::int32_t>(kHeight, client.bottom);
  // Created hidden so that the record is complete before the first paint.
  HWND window = CreateWindowExA(0, kClassName, text, static_cast<DWORD>(style) & ~WS_VISIBLE, 0,
                                client.bottom - height, client.right, height, parent, nullptr,
                                nullptr, nullptr);
  if (window == nullptr) return nullptr;
  window->status_bar = new StatusBarState{};
  window->status_bar->texts[0] = text != nullptr ? text : "";
  if (static_cast<DWORD>(style) & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  return window;
}

void FitStatusBarToParent(HWND status_bar) {
  Display* display = PlatformDisplay();
  HWND parent = status_bar->parent;
  const std::int32_t height = std::min<std::int32_t>(kHeight, parent->client_height);
  status_bar->client_width = parent->client_width;
  status_bar->client_height = height;
  XMoveResizeWindow(display, status_bar->xid, 0, parent->client_height - height,
                    static_cast<unsigned>(parent->client_width), static_cast<unsigned>(height));
  status_bar->paint_pending = true;
}

void PaintStatusBar(HWND window) {
  Display* display = PlatformDisplay();
  StatusBarState* state = window->status_bar;
  if (display == nullptr || state == nullptr) return;
  const int screen = DefaultScreen(display);
  GC gc = XCreateGC(display, window->xid, 0, nullptr);
  XSetForeground(display, gc, SolidPixel(display, kFace));
  XFillRectangle(display, window->xid, gc, 0, 0, static_cast<unsigned>(window->client_width),
                 static_cast<unsigned>(window->client_height));
  XftDraw* draw = XftDrawCreate(display, window->xid, DefaultVisual(display, screen),
                                DefaultColormap(display, screen));
  const std::int32_t parts = state->part_count == 0 ? 1 : state->part_count;
  std::int32_t left = 0;
  XftFont* font = InterfaceFont();
  const std::int32_t baseline =
      font != nullptr ? (window->client_height + font->ascent - font->descent) / 2 : 15;
  for (std::int32_t i = 0; i < parts; ++i) {
    std::int32_t right = window->client_width;
    if (state->part_count > 0 && state->edges[static_cast<std::size_t>(i)] >= 0)
      right = std::min(right, state->edges[static_cast<std::size_t>(i)]);
    // A sunken edge at the right of each part.
    XSetForeground(display, gc, SolidPixel(display, kShadow));
    XDrawLine(display, window->xid, gc, right - 2, 2, right - 2, window->client_height - 3);
    const std::string& text = state->texts[static_cast<std::size_t>(i)];
    DrawText(draw, left + 4, baseline, text.c_str(), text.size(), kTextColour);
    left = right;
  }
  XftDrawDestroy(draw);
  XFreeGC(display, gc);
  XFlush(display);
}
