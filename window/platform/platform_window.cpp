// Windows on X: top-level windows with the decorations their style asks of the window manager,
// child windows, showing, placing, titles, geometry and painting.

#include "window/platform/platform_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>

#include "window/platform/gl_context.h"
#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/mouse.h"
#include "window/platform/status_bar.h"
#include "window/platform/tick_count.h"
#include "window/platform/x11_internal.h"

namespace {

constexpr std::int32_t kMaxSide = 32767;  // X window sizes are 16-bit

// The decoration and function bits of _MOTIF_WM_HINTS.
constexpr long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr long kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncClose = 32;
constexpr long kMwmDecorBorder = 2, kMwmDecorTitle = 8, kMwmDecorMenu = 16, kMwmDecorMinimize = 32;

bool WindowManagerRunning(Display* display) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool running = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), Atoms().net_supporting_wm_check, 0, 1,
                         False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && count == 1)
    running = true;
  if (data != nullptr) XFree(data);
  return running;
}

// Waits up to `timeout_ms` for an event of `type` on `xid` and takes it from the queue.
bool WaitForWindowEvent(Display* display, Window xid, int type, int timeout_ms, XEvent* event) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (XCheckTypedWindowEvent(display, xid, type, event)) return true;
    const DWORD waited = GetTickCount() - start;
    if (waited >= static_cast<DWORD>(timeout_ms)) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(timeout_ms - waited));
  }
}

void SetDecorations(Display* display, Window xid, DWORD style) {
  long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove, 0, 0, 0};
  if (style & WS_SYSMENU) hints[1] |= kMwmFuncClose;
  if (style & WS_MINIMIZEBOX) hints[1] |= kMwmFuncMinimize;
  if ((style & WS_CAPTION) == WS_CAPTION) {
    hints[2] = kMwmDecorBorder | kMwmDecorTitle;
    if (style & WS_SYSMENU) hints[2] |= kMwmDecorMenu;
    if (style & WS_MINIMIZEBOX) hints[2] |= kMwmDecorMinimize;
  } else if (style & WS_BORDER) {
    hints[2] = kMwmDecorBorder;
  }
  XChangeProperty(display, xid, Atoms().motif_wm_hints, Atoms().motif_wm_hints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

// A window without a sizing border keeps its size: minimum and maximum both equal it.
void SetSizeHints(Display* display, HWND window, std::int32_t x, std::int32_t y) {
  XSizeHints hints{};
  hints.flags = PPosition | USPosition | PSize | PWinGravity;
  hints.x = x;
  hints.y = y;
  hints.width = window->client_width;
  hints.height = window->client_height;
  hints.win_gravity = NorthWestGravity;
  if (!(window->style & WS_THICKFRAME)) {
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = hints.max_width = window->client_width;
    hints.min_height = hints.max_height = window->client_height;
  }
  XSetWMNormalHints(display, window->xid, &hints);
}

void StoreTitle(Display* display, HWND window) {
  XStoreName(display, window->xid, window->title.c_str());
  XChangeProperty(display, window->xid, Atoms().net_wm_name, Atoms().utf8_string, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(window->title.c_str()),
                  static_cast<int>(window->title.size()));
}

// Asks a running window manager what frame it will add, before the window is shown.
FrameExtents RequestFrameExtents(Display* display, HWND window) {
  if (!WindowManagerRunning(display)) return FrameExtents{};
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window->xid;
  request.xclient.message_type = Atoms().net_request_frame_extents;
  request.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
  XEvent reply;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 1000) {
    if (!WaitForWindowEvent(display, window->xid, PropertyNotify, 1000, &reply)) break;
    if (reply.xproperty.atom == Atoms().net_frame_extents) {
      ReadFrameExtentsOf(window);
      return window->frame;
    }
  }
  return CurrentFrameExtents();
}

void Activate(Display* display, HWND window) {
  XRaiseWindow(display, window->xid);
  if (WindowManagerRunning(display)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window->xid;
    event.xclient.message_type = Atoms().net_active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // a request the window manager honours at once
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else if (window->visible) {
    XSetInputFocus(display, window->xid, RevertToParent, CurrentTime);
  }
  XFlush(display);
}

void MapAndWait(Display* display, HWND window) {
  XMapRaised(display, window->xid);
  XFlush(display);
  XEvent event;
  if (WaitForWindowEvent(display, window->xid, MapNotify, 3000, &event)) window->visible = true;
  // Showing a window asks for its first paint.
  window->paint_pending = true;
  if (window->top_level) {
    ReadFrameExtentsOf(window);
    Activate(display, window);
  }
}

}  // namespace

HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* title, DWORD style,
                     std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  (void)ex_style;
  (void)menu;
  (void)instance;
  (void)param;
  const WNDCLASSEXA* window_class = FindClass(class_name);
  if (window_class == nullptr) return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  if (child && !IsLiveWindow(parent)) return nullptr;
  if (parent != nullptr && !IsLiveWindow(parent)) return nullptr;
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) width = 640;
  if (height == CW_USEDEFAULT) height = 480;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
  Display* display = PlatformDisplay();
  if (display == nullptr) return nullptr;
  HWND window = NewWindowRecord();
  if (window == nullptr) return nullptr;

  window->parent = parent;
  window->procedure = window_class->lpfnWndProc;
  window->background = window_class->hbrBackground;
  window->style = style;
  window->top_level = !child;
  window->title = title != nullptr ? title : "";
  window->dc.window = window;
  window->client_width = width;
  window->client_height = height;

  XSetWindowAttributes attributes{};
  attributes.background_pixel = PixelForBrush(window_class->hbrBackground);
  attributes.cursor = XCursorFor(window_class->hCursor);
  attributes.event_mask = ExposureMask | StructureNotifyMask | PropertyChangeMask;
  if (!child)
    attributes.event_mask |= KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                             PointerMotionMask | FocusChangeMask;
  const Window x_parent = child ? parent->xid : DefaultRootWindow(display);
  window->xid = XCreateWindow(display, x_parent, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                              CopyFromParent, CWBackPixel | CWCursor | CWEventMask, &attributes);
  window->alive = true;

  if (!child) {
    StoreTitle(display, window);
    XClassHint class_hint{const_cast<char*>("gelva2d"), const_cast<char*>(class_name)};
    XSetClassHint(display, window->xid, &class_hint);
    XWMHints wm_hints{};
    wm_hints.flags = InputHint | StateHint;
    wm_hints.input = True;
    wm_hints.initial_state = NormalState;
    XSetWMHints(display, window->xid, &wm_hints);
    Atom protocols[] = {Atoms().wm_delete_window};
    XSetWMProtocols(display, window->xid, protocols, 1);
    if (window_class->hIcon != nullptr) SetStandardIcon(window->xid);
    SetDecorations(display, window->xid, style);
    // The size asked for is the outer size: the client area is what the frame leaves.
    const FrameExtents frame = RequestFrameExtents(display, window);
    window->frame = frame;
    window->client_width = width - frame.left - frame.right;
    window->client_height = height - frame.top - frame.bottom;
    if (window->client_width < 1) window->client_width = 1;
    if (window->client_height < 1) window->client_height = 1;
    XResizeWindow(display, window->xid, static_cast<unsigned>(window->client_width),
                  static_cast<unsigned>(window->client_height));
    SetSizeHints(display, window, x, y);
  }

  if (SendMessageA(window, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  if (IsLiveWindow(window) && (style & WS_VISIBLE)) MapAndWait(display, window);
  XFlush(display);
  return IsLiveWindow(window) ? window : nullptr;
}

BOOL IsWindow(HWND window) {
  return IsLiveWindow(window) ? 1 : 0;
}

BOOL DestroyWindow(HWND window) {
  if (!IsLiveWindow(window)) return 0;
  Display* display = PlatformDisplay();
  // The window hears of its destruction first, then its children, while all still exist.
  SendMessageA(window, WM_DESTROY, 0, 0);
  if (!IsLiveWindow(window)) return 1;  // destroyed again from inside its own handler
  for (std::size_t i = 0; i < WindowCount(); ++i) {
    HWND child = WindowAt(i);
    if (child->alive && child->parent == window && !child->top_level) DestroyWindow(child);
  }
  ForgetCapture(window);
  ReleaseGLFromWindow(window);
  KillWindowTimers(window);
  DropWindowMessages(window);
  window->alive = false;
  if (display != nullptr) {
    XDestroyWindow(display, window->xid);
    XFlush(display);
  }
  return 1;
}

BOOL ShowWindow(HWND window, std::int32_t show_command) {
  if (!IsLiveWindow(window)) return 0;
  Display* display = PlatformDisplay();
  const BOOL was_visible = window->visible ? 1 : 0;
  switch (show_command) {
    case SW_HIDE:
      XUnmapWindow(display, window->xid);
      window->visible = false;
      window->style &= ~WS_VISIBLE;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      if (!window->visible) MapAndWait(display, window);
      XIconifyWindow(display, window->xid, DefaultScreen(display));
      break;
    default:
      window->style |= WS_VISIBLE;
      if (!window->visible) MapAndWait(display, window);
      break;
  }
  XFlush(display);
  return was_visible;
}

BOOL UpdateWindow(HWND window) {
  if (!IsLiveWindow(window)) return 0;
  if (window->paint_pending) SendMessageA(window, WM_PAINT, 0, 0);
  return 1;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
  if (!IsLiveWindow(window)) return 0;
  window->paint_pending = true;
  return 1;
}

BOOL SetWindowPos(HWND window, HWND insert_after, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height, UINT flags) {
  (void)insert_after;  // only the top of the z-order is used
  if (!IsLiveWindow(window)) return 0;
  Display* display = PlatformDisplay();
  const FrameExtents frame = window->top_level ? window->frame : FrameExtents{};
  if (!(flags & SWP_NOSIZE)) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return 0;
    const std::int32_t client_width = std::max(1, width - frame.left - frame.right);
    const std::int32_t client_height = std::max(1, height - frame.top - frame.bottom);
    const bool resized =
        client_width != window->client_width || client_height != window->client_height;
    window->client_width = client_width;
    window->client_height = client_height;
    if (window->top_level) SetSizeHints(display, window, x, y);
    if (flags & SWP_NOMOVE)
      XResizeWindow(display, window->xid, static_cast<unsigned>(client_width),
                    static_cast<unsigned>(client_height));
    else
      XMoveResizeWindow(display, window->xid, x, y, static_cast<unsigned>(client_width),
                        static_cast<unsigned>(client_height));
    if (resized)
      QueueMessage(MSG{
          window, WM_SIZE, 0, MAKELPARAM(client_width, client_height), GetTickCount(), {0, 0}, 0});
  } else if (!(flags & SWP_NOMOVE)) {
    if (window->top_level) SetSizeHints(display, window, x, y);
    XMoveWindow(display, window->xid, x, y);
  }
  if (!(flags & SWP_NOZORDER)) XRaiseWindow(display, window->xid);
  if (window->top_level && !(flags & SWP_NOACTIVATE)) Activate(display, window);
  XSync(display, False);
  return 1;
}

BOOL SetWindowTextA(HWND window, const char* text) {
  if (!IsLiveWindow(window)) return 0;
  window->title = text != nullptr ? text : "";
  if (window->status_bar != nullptr)
    return SendMessageA(window, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text)) != 0 ? 1 : 0;
  Display* display = PlatformDisplay();
  StoreTitle(display, window);
  // Titles change seldom: make sure the server has the new one when this returns.
  XSync(display, False);
  return 1;
}

std::int32_t GetWindowTextA(HWND window, char* text, std::int32_t capacity) {
  if (!IsLiveWindow(window) || text == nullptr || capacity <= 0) return 0;
  const std::size_t length = std::min(window->title.size(), static_cast<std::size_t>(capacity - 1));
  window->title.copy(text, length);
  text[length] = '\0';
  return static_cast<std::int32_t>(length);
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!IsLiveWindow(window) || rect == nullptr) return 0;
  Display* display = PlatformDisplay();
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window->xid, &attributes);
  int root_x = 0, root_y = 0;
  Window unused;
  XTranslateCoordinates(display, window->xid, DefaultRootWindow(display), 0, 0, &root_x, &root_y,
                        &unused);
  const FrameExtents frame = window->top_level ? window->frame : FrameExtents{};
  rect->left = root_x - frame.left;
  rect->top = root_y - frame.top;
  rect->right = root_x + attributes.width + frame.right;
  rect->bottom = root_y + attributes.height + frame.bottom;
  return 1;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!IsLiveWindow(window) || rect == nullptr) return 0;
  *rect = RECT{0, 0, window->client_width, window->client_height};
  return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!IsLiveWindow(window) || paint == nullptr) return nullptr;
  window->paint_pending = false;
  *paint = PAINTSTRUCT{&window->dc, 0, RECT{0, 0, window->client_width, window->client_height}};
  return &window->dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*) {
  return IsLiveWindow(window) ? 1 : 0;
}
