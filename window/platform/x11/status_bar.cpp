// Painting the status bar on X: the button-face background, a sunken edge at the right of each
// part and each part's text.

#include <algorithm>

#include "window/platform/native_window.h"
#include "window/platform/x11/internal.h"
#include "window/platform/x11/text.h"

namespace {
constexpr unsigned long kFace = 0xF0F0F0, kShadow = 0xA0A0A0, kTextColour = 0x000000;
}

void PaintNativeStatusBar(HWND window) {
  Display* display = PlatformDisplay();
  StatusBarState* state = window->status_bar.get();
  if (display == nullptr || state == nullptr) return;
  const Window xid = XidOf(window);
  const int screen = DefaultScreen(display);
  GC gc = XCreateGC(display, xid, 0, nullptr);
  XSetForeground(display, gc, SolidPixel(display, kFace));
  XFillRectangle(display, xid, gc, 0, 0, static_cast<unsigned>(window->client_width),
                 static_cast<unsigned>(window->client_height));
  XftDraw* draw =
      XftDrawCreate(display, xid, DefaultVisual(display, screen), DefaultColormap(display, screen));
  const std::int32_t parts = state->part_count == 0 ? 1 : state->part_count;
  std::int32_t left = 0;
  XftFont* font = InterfaceFont();
  const std::int32_t baseline =
      font != nullptr ? (window->client_height + font->ascent - font->descent) / 2 : 15;
  for (std::int32_t i = 0; i < parts; ++i) {
    std::int32_t right = window->client_width;
    if (state->part_count > 0 && state->edges[static_cast<std::size_t>(i)] >= 0)
      right = std::min(right, state->edges[static_cast<std::size_t>(i)]);
    XSetForeground(display, gc, SolidPixel(display, kShadow));
    XDrawLine(display, xid, gc, right - 2, 2, right - 2, window->client_height - 3);
    const std::string& text = state->texts[static_cast<std::size_t>(i)];
    DrawText(draw, left + 4, baseline, text.c_str(), text.size(), kTextColour);
    left = right;
  }
  XftDrawDestroy(draw);
  XFreeGC(display, gc);
  // Painted when this returns, so that a reader of the screen on another connection sees it.
  XSync(display, False);
}
