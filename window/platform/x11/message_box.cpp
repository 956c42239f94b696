// The modal message box: an X window of its own with the caption as title, the UTF-8 text and
// OK or Yes/No buttons, answered with the mouse or the keyboard. While it is up, only its own
// events and the window manager's pings are read; everything else stays queued for the
// program's windows.

#include "window/platform/message_box.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "window/platform/native_window.h"
#include "window/platform/platform_error.h"
#include "window/platform/x11/internal.h"
#include "window/platform/x11/text.h"

namespace {

constexpr std::int32_t kMargin = 16, kButtonWidth = 88, kButtonHeight = 28, kButtonGap = 12;
constexpr std::int32_t kIconSize = 32;
constexpr unsigned long kFace = 0xF0F0F0, kText = 0x000000, kEdge = 0x707070, kFocus = 0x2050C0;

struct Button {
  const char* label;
  std::int32_t result;
  std::int32_t x, y;
};

struct Box {
  Display* display;
  Window xid;
  std::string_view text;
  bool question_icon;
  std::array<Button, 2> buttons;
  int button_count;
  int focused;
  int pressed;  // the button under a held mouse press, or -1
  std::int32_t width, height, line_height, text_left;
};

template <typename LineFunction>
void ForEachLine(std::string_view text, LineFunction line_function) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    line_function(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

void Layout(Box& box) {
  XftFont* font = InterfaceFont();
  box.line_height = font != nullptr ? font->ascent + font->descent + 2 : 16;
  std::int32_t text_width = 0, lines = 0;
  ForEachLine(box.text, [&](std::string_view line) {
    text_width = std::max(text_width, TextWidth(line.data(), line.size()));
    ++lines;
  });
  box.text_left = kMargin + (box.question_icon ? kIconSize + kMargin : 0);
  const std::int32_t buttons_width =
      box.button_count * kButtonWidth + (box.button_count - 1) * kButtonGap;
  box.width = std::max(box.text_left + text_width + kMargin, buttons_width + 2 * kMargin);
  box.width = std::max<std::int32_t>(box.width, 240);
  const std::int32_t text_height =
      std::max(lines * box.line_height, box.question_icon ? kIconSize : 0);
  box.height = kMargin + text_height + kMargin + kButtonHeight + kMargin;
  std::int32_t x = (box.width - buttons_width) / 2;
  for (int i = 0; i < box.button_count; ++i) {
    box.buttons[static_cast<std::size_t>(i)].x = x;
    box.buttons[static_cast<std::size_t>(i)].y = box.height - kMargin - kButtonHeight;
    x += kButtonWidth + kButtonGap;
  }
}

void Paint(Box& box) {
  Display* display = box.display;
  const int screen = DefaultScreen(display);
  GC gc = XCreateGC(display, box.xid, 0, nullptr);
  XSetForeground(display, gc, SolidPixel(display, kFace));
  XFillRectangle(display, box.xid, gc, 0, 0, static_cast<unsigned>(box.width),
                 static_cast<unsigned>(box.height));
  XftDraw* draw = XftDrawCreate(display, box.xid, DefaultVisual(display, screen),
                                DefaultColormap(display, screen));
  XftFont* font = InterfaceFont();
  const std::int32_t ascent = font != nullptr ? font->ascent : 12;
  if (box.question_icon) {
    XSetForeground(display, gc, SolidPixel(display, kFocus));
    XFillArc(display, box.xid, gc, kMargin, kMargin, kIconSize, kIconSize, 0, 360 * 64);
    const std::int32_t mark = TextWidth("?", 1);
    DrawText(draw, kMargin + (kIconSize - mark) / 2, kMargin + (kIconSize + ascent) / 2 - 2, "?", 1,
             0xFFFFFF);
  }
  std::int32_t baseline = kMargin + ascent;
  ForEachLine(box.text, [&](std::string_view line) {
    DrawText(draw, box.text_left, baseline, line.data(), line.size(), kText);
    baseline += box.line_height;
  });
  for (int i = 0; i < box.button_count; ++i) {
    const Button& button = box.buttons[static_cast<std::size_t>(i)];
    XSetForeground(display, gc, SolidPixel(display, i == box.focused ? kFocus : kEdge));
    XSetLineAttributes(display, gc, i == box.focused ? 2 : 1, LineSolid, CapButt, JoinMiter);
    XDrawRectangle(display, box.xid, gc, button.x, button.y, kButtonWidth - 1, kButtonHeight - 1);
    const std::size_t length = std::strlen(button.label);
    const std::int32_t label_width = TextWidth(button.label, length);
    DrawText(draw, button.x + (kButtonWidth - label_width) / 2,
             button.y + (kButtonHeight + ascent) / 2 - 2, button.label, length, kText);
  }
  XftDrawDestroy(draw);
  XFreeGC(display, gc);
  XFlush(display);
}

int ButtonAt(const Box& box, int x, int y) {
  for (int i = 0; i < box.button_count; ++i) {
    const Button& button = box.buttons[static_cast<std::size_t>(i)];
    if (x >= button.x && x < button.x + kButtonWidth && y >= button.y &&
        y < button.y + kButtonHeight)
      return i;
  }
  return -1;
}

// The box's own events, and pings to any of the program's windows: a program waiting for an
// answer is not hung.
Bool EventOfBox(Display*, XEvent* event, XPointer box_window) {
  const bool own = event->xany.window == *reinterpret_cast<Window*>(box_window);
  return own || IsPing(*event) ? True : False;
}

// The outer place of a box of `width` x `height`, in screen coordinates: centred over the
// owner's outer rectangle and kept on the monitor that holds the owner's centre, or without an
// owner centred on the primary monitor (the screen). The window manager's frame is reckoned as
// the last one it put around a window.
TPOINT PlaceBox(HWND owner, std::int32_t width, std::int32_t height) {
  const FrameExtents frame = Platform().frame_extents;
  const std::int32_t outer_width = width + frame.left + frame.right;
  const std::int32_t outer_height = height + frame.top + frame.bottom;
  const MonitorLayout& monitors = Monitors();
  RECT over = monitors.monitors.front();
  if (owner != nullptr) GetNativeWindowRect(owner, &over);
  const RECT keep = MonitorAt(monitors, TPOINT{over.left + (over.right - over.left) / 2,
                                               over.top + (over.bottom - over.top) / 2});
  const std::int32_t x = over.left + (over.right - over.left - outer_width) / 2;
  const std::int32_t y = over.top + (over.bottom - over.top - outer_height) / 2;
  return TPOINT{std::max(keep.left, std::min(x, keep.right - outer_width)),
                std::max(keep.top, std::min(y, keep.bottom - outer_height))};
}

// Runs the box until it is answered; the answer.
std::int32_t RunModal(Box& box) {
  const bool yes_no = box.button_count == 2;
  for (;;) {
    XEvent event;
    XIfEvent(box.display, &event, EventOfBox, reinterpret_cast<XPointer>(&box.xid));
    if (AnswerPing(box.display, event)) continue;
    switch (event.type) {
      case Expose:
        if (event.xexpose.count == 0) Paint(box);
        break;
      case MapNotify:
        XSetInputFocus(box.display, box.xid, RevertToParent, CurrentTime);
        break;
      case KeyPress: {
        const KeySym key = XLookupKeysym(&event.xkey, 0);
        if (key == XK_Tab || key == XK_ISO_Left_Tab || key == XK_Left || key == XK_Right) {
          box.focused = (box.focused + 1) % box.button_count;
          Paint(box);
        } else if (key == XK_Return || key == XK_KP_Enter || key == XK_space) {
          return box.buttons[static_cast<std::size_t>(box.focused)].result;
        } else if (yes_no && key == XK_y) {
          return IDYES;
        } else if (yes_no && key == XK_n) {
          return IDNO;
        } else if (!yes_no && key == XK_Escape) {
          return IDOK;
        }
        break;
      }
      case ButtonPress:
        if (event.xbutton.button == Button1)
          box.pressed = ButtonAt(box, event.xbutton.x, event.xbutton.y);
        break;
      case ButtonRelease:
        if (event.xbutton.button == Button1 && box.pressed >= 0 &&
            ButtonAt(box, event.xbutton.x, event.xbutton.y) == box.pressed)
          return box.buttons[static_cast<std::size_t>(box.pressed)].result;
        box.pressed = -1;
        break;
      case ClientMessage:
        // Closing the box answers OK; a Yes/No question has to be answered.
        if (!yes_no && static_cast<Atom>(event.xclient.data.l[0]) == Atoms().wm_delete_window)
          return IDOK;
        break;
      default:
        break;
    }
  }
}

}  // namespace

std::int32_t MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  if (owner != nullptr && !IsLiveWindow(owner)) {
    SetPlatformError("MessageBoxA: the owner is not a window");
    return 0;
  }
  // The box is modal for the whole program either way; the owner places it and the window
  // manager keeps it above the owner's top-level window.
  while (owner != nullptr && !owner->top_level) owner = owner->parent;
  Display* display = PlatformDisplay();
  if (display == nullptr) return 0;
  Box box{};
  box.display = display;
  box.text = text != nullptr ? text : "";
  box.question_icon = (type & 0xF0) == MB_ICONQUESTION;
  if ((type & 0x0F) == MB_YESNO) {
    box.buttons = {Button{"Yes", IDYES, 0, 0}, Button{"No", IDNO, 0, 0}};
    box.button_count = 2;
  } else {
    box.buttons[0] = Button{"OK", IDOK, 0, 0};
    box.button_count = 1;
  }
  box.pressed = -1;
  Layout(box);

  const TPOINT place = PlaceBox(owner, box.width, box.height);
  const TPOINT root = RootPoint(place.X, place.Y);
  const std::int32_t x = root.X, y = root.Y;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = SolidPixel(display, kFace);
  attributes.event_mask =
      ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
  box.xid =
      XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(box.width),
                    static_cast<unsigned>(box.height), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  SetTopLevelHints(display, box.xid, caption != nullptr ? caption : "", "MessageBox");
  SetDialogHints(display, box.xid, owner != nullptr ? XidOf(owner) : None);
  SetSizeHints(display, box.xid, x, y, box.width, box.height, true);
  XMapRaised(display, box.xid);
  XFlush(display);

  const std::int32_t answer = RunModal(box);
  XDestroyWindow(display, box.xid);
  XFlush(display);
  return answer;
}
