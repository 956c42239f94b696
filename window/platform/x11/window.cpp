// Windows on X: top-level windows with the decorations their style asks of the window manager,
// child windows, showing, placing and titles; the cursors and the icon they show.

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "window/platform/native_window.h"
#include "window/platform/platform_error.h"
#include "window/platform/platform_window.h"
#include "window/platform/tick_count.h"
#include "window/platform/x11/internal.h"

namespace {

// The decoration and function bits of _MOTIF_WM_HINTS.
constexpr long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr long kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncClose = 32;
constexpr long kMwmDecorBorder = 2, kMwmDecorTitle = 8, kMwmDecorMenu = 16, kMwmDecorMinimize = 32;

// Each system cursor and the X cursor-font glyph that looks like it.
struct CursorGlyph {
  // XCursorFor uses id 0 to mark a free cache slot, so no entry here may have the id 0.
  std::uintptr_t id;
  unsigned int shape;
};
constexpr CursorGlyph kCursorGlyphs[] = {
    {IDC_ARROW, XC_left_ptr},
    {IDC_IBEAM, XC_xterm},
    {IDC_WAIT, XC_watch},
    {IDC_CROSS, XC_crosshair},
    {IDC_UPARROW, XC_sb_up_arrow},
    {IDC_SIZE, XC_fleur},
    {IDC_SIZENWSE, XC_bottom_right_corner},
    {IDC_SIZENESW, XC_bottom_left_corner},
    {IDC_SIZEWE, XC_sb_h_double_arrow},
    {IDC_SIZENS, XC_sb_v_double_arrow},
    {IDC_SIZEALL, XC_fleur},
    {IDC_NO, XC_circle},
    {IDC_HAND, XC_hand2},
    {IDC_APPSTARTING, XC_watch},
    {IDC_HELP, XC_question_arrow},
};

// Only the success of the read counts; the window id placed in `check` is not looked at.
bool WindowManagerRunning(Display* display) {
  long check = 0;
  return ReadWindowProperty(display, DefaultRootWindow(display), Atoms().net_supporting_wm_check,
                            XA_WINDOW, &check, 1);
}

// Waits up to `timeout_ms` for an event of `type` on `xid` and takes it from the queue.
bool WaitForWindowEvent(Display* display, Window xid, int type, int timeout_ms, XEvent* event) {
  // Elapsed time is an unsigned difference, so it stays right when the counter wraps: a start of
  // 0xFFFFFFF0 and a reading of 0x10 give 32 ms.
  const DWORD start = GetTickCount();
  for (;;) {
    // Takes only the matching event; others stay queued in their order for the normal event
    // handling. The call also flushes pending requests, so the server has them before the poll
    // below sleeps.
    if (XCheckTypedWindowEvent(display, xid, type, event)) return true;
    const DWORD waited = GetTickCount() - start;
    if (waited >= static_cast<DWORD>(timeout_ms)) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    // The poll is just a sleep that ends early on traffic. Its result is not needed, because the
    // loop checks the queue and the clock again after a timeout, a signal or an unrelated event.
    poll(&fd, 1, static_cast<int>(timeout_ms - waited));
  }
}

// The five values are flags, functions, decorations, input mode and status. They are longs because
// Xlib takes format 32 data as an array of long, even where long has 64 bits. A style with
// WS_CAPTION, WS_SYSMENU and WS_MINIMIZEBOX gives functions 4 | 32 | 8 = 44 and decorations 2 | 8
// | 16 | 32 = 58.
void SetDecorations(Display* display, Window xid, DWORD style) {
  long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove, 0, 0, 0};
  if (style & WS_SYSMENU) hints[1] |= kMwmFuncClose;
  if (style & WS_MINIMIZEBOX) hints[1] |= kMwmFuncMinimize;
  // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared; a plain test
  // would give a title bar to a window that has only a border.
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

// Writes the title twice: WM_NAME for older window managers and _NET_WM_NAME, which is declared as
// UTF-8. The title must be a non-null, terminated string; the second property's length is counted
// in bytes.
void StoreTitle(Display* display, Window xid, const char* title) {
  XStoreName(display, xid, title);
  XChangeProperty(display, xid, Atoms().net_wm_name, Atoms().utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title),
                  static_cast<int>(std::strlen(title)));
}

// A window without a sizing border keeps its size.
void SetWindowSizeHints(Display* display, HWND window, std::int32_t x, std::int32_t y) {
  // The size comes from the record, so client_width and client_height must be up to date before
  // this is called.
  SetSizeHints(display, XidOf(window), x, y, window->client_width, window->client_height,
               !(window->style & WS_THICKFRAME));
}

// Asks a running window manager what frame it will add, before the window is shown.
FrameExtents RequestFrameExtents(Display* display, HWND window) {
  if (!WindowManagerRunning(display)) return FrameExtents{};
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = XidOf(window);
  request.xclient.message_type = Atoms().net_request_frame_extents;
  request.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
  XEvent reply;
  const DWORD start = GetTickCount();
  // Other property changes, such as those from the hints just set, also arrive here and are
  // dropped until the frame property shows up. The outer clock stops a stream of them from holding
  // the loop; a last wait begun just before 1000 ms can still run its own 1000 ms.
  while (GetTickCount() - start < 1000) {
    if (!WaitForWindowEvent(display, XidOf(window), PropertyNotify, 1000, &reply)) break;
    if (reply.xproperty.atom == Atoms().net_frame_extents) {
      ReadFrameExtentsOf(window);
      return window->frame;
    }
  }
  // No answer came in time, so the platform-wide extents serve as the estimate.
  return Platform().frame_extents;
}

// A 16 x 16 picture of a small window: blue caption over a white client area, dark edge.
void SetStandardIcon(Display* display, Window xid) {
  // _NET_WM_ICON holds width, height, then the rows from the top as ARGB, one long for each value.
  // The pixel x = 3, y = 2 is therefore at index 2 + 2 * 16 + 3 = 37.
  constexpr int kSize = 16;
  std::array<long, 2 + kSize * kSize> data{};
  data[0] = kSize;
  data[1] = kSize;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      unsigned long argb;
      if (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1)
        argb = 0xFF202020;
      else if (y < 4)
        argb = 0xFF2050C0;
      else
        argb = 0xFFFFFFFF;
      data[2 + y * kSize + x] = static_cast<long>(argb);
    }
  }
  XChangeProperty(display, xid, Atoms().net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
}

// A class without a brush gets a light grey background.
unsigned long PixelForBrush(Display* display, HBRUSH brush) {
  return PixelForRgb(display, brush != nullptr ? brush->rgb : 0xF0F0F0,
                     WhitePixel(display, DefaultScreen(display)));
}

// The X window itself, with the events the platform turns into messages.
Window CreateXWindow(Display* display, HWND window, const WNDCLASSEXA& window_class, std::int32_t x,
                     std::int32_t y) {
  XSetWindowAttributes attributes{};
  // A hollow brush erases nothing: the server leaves the window's pixels as they are.
  const bool hollow = window_class.hbrBackground != nullptr && window_class.hbrBackground->hollow;
  // Both background fields are filled below, but the server uses only the one this mask selects.
  unsigned long value_mask = CWCursor | CWEventMask | (hollow ? CWBackPixmap : CWBackPixel);
  attributes.background_pixmap = None;
  attributes.background_pixel = PixelForBrush(display, window_class.hbrBackground);
  attributes.cursor = XCursorFor(window_class.hCursor);
  // Other methods wait on these events: ShowNativeWindow needs StructureNotifyMask for MapNotify,
  // and RequestFrameExtents needs PropertyChangeMask for the window manager's answer.
  attributes.event_mask = ExposureMask | StructureNotifyMask | PropertyChangeMask;
  // A child does not select keys, so X passes them up to its top-level window. Likewise, mouse
  // events over a child that does not take the mouse go to its parent.
  if (window->top_level) attributes.event_mask |= KeyPressMask | KeyReleaseMask | FocusChangeMask;
  if (window->takes_mouse)
    attributes.event_mask |= ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  const Window x_parent = window->top_level ? DefaultRootWindow(display) : XidOf(window->parent);
  // XCreateWindow returns an id before the server has accepted the request, so a refusal, such as
  // BadValue for a zero width, shows only through the trap.
  XErrorTrap trap(display);
  const Window xid =
      XCreateWindow(display, x_parent, x, y, static_cast<unsigned>(window->client_width),
                    static_cast<unsigned>(window->client_height), 0, CopyFromParent, InputOutput,
                    CopyFromParent, value_mask, &attributes);
  return trap.Failed("XCreateWindow") ? None : xid;
}

// Hints and decorations of a top-level window; the size asked for is the outer size, so the
// client area is what the frame the window manager announces leaves.
void DressTopLevel(Display* display, HWND window, const WNDCLASSEXA& window_class, std::int32_t x,
                   std::int32_t y, std::int32_t width, std::int32_t height) {
  const Window xid = XidOf(window);
  SetTopLevelHints(display, xid, window->title.c_str(), window_class.lpszClassName);
  if (window_class.hIcon != nullptr) {
    if (!window_class.hIcon->pictures.frames.empty())
      SetFileIcon(display, xid, window_class.hIcon->pictures);
    else
      SetStandardIcon(display, xid);
  }
  // Decorations are set before the extents are requested, because the window manager bases its
  // estimate on the window's properties.
  SetDecorations(display, xid, window->style);
  const FrameExtents frame = RequestFrameExtents(display, window);
  window->frame = frame;
  // An outer size of 400 x 300 with a frame of 1 left, 1 right, 30 top and 1 bottom leaves a
  // client area of 398 x 269. The floor of 1 is there because X rejects a zero size.
  window->client_width = std::max(1, width - frame.left - frame.right);
  window->client_height = std::max(1, height - frame.top - frame.bottom);
  XResizeWindow(display, xid, static_cast<unsigned>(window->client_width),
                static_cast<unsigned>(window->client_height));
  // Comes after the new client size is stored; a fixed-size window would otherwise be pinned to
  // the size it was created with.
  SetWindowSizeHints(display, window, x, y);
}

}  // namespace

void SetTopLevelHints(Display* display, Window xid, const char* title, const char* class_name) {
  StoreTitle(display, xid, title);
  // The instance is the program's own name, as started (the base name of its first argument).
  const char* instance = program_invocation_short_name;
  if (instance == nullptr || *instance == '\0') instance = "gelva2d";
  XClassHint class_hint{const_cast<char*>(instance), const_cast<char*>(class_name)};
  XSetClassHint(display, xid, &class_hint);
  // The process id only means something together with the machine it belongs to.
  char host[256] = {};
  // The buffer is zeroed and its last byte is kept out of the call, so the name is terminated even
  // when it is cut short.
  if (gethostname(host, sizeof host - 1) == 0) {
    char* names[] = {host};
    XTextProperty machine{};
    if (XStringListToTextProperty(names, 1, &machine) != 0) {
      XSetWMClientMachine(display, xid, &machine);
      // Xlib allocated the property's text; the caller has to free it.
      XFree(machine.value);
      const long pid = static_cast<long>(getpid());
      XChangeProperty(display, xid, Atoms().net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&pid), 1);
    }
  }
  XWMHints wm_hints{};
  wm_hints.flags = InputHint | StateHint;
  wm_hints.input = True;
  wm_hints.initial_state = NormalState;
  XSetWMHints(display, xid, &wm_hints);
  // WM_DELETE_WINDOW makes the close button send a message instead of having the connection cut.
  // _NET_WM_PING promises that pings are answered, which the event handling must do.
  Atom protocols[] = {Atoms().wm_delete_window, Atoms().net_wm_ping};
  XSetWMProtocols(display, xid, protocols, 2);
}

void SetDialogHints(Display* display, Window xid, Window owner) {
  const Atom type = Atoms().net_wm_window_type_dialog;
  XChangeProperty(display, xid, Atoms().net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
  // Being transient ties the dialog to its owner, so the window manager can keep it above; without
  // an owner only the type is set.
  if (owner != None) XSetTransientForHint(display, xid, owner);
}

void SetSizeHints(Display* display, Window xid, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, bool fixed) {
  XSizeHints hints{};
  // USPosition presents the place as the user's choice, so window managers tend to keep it. With
  // NorthWestGravity the position refers to the outer corner of the frame, not to the client area.
  hints.flags = PPosition | USPosition | PSize | PWinGravity;
  hints.x = x;
  hints.y = y;
  hints.width = width;
  hints.height = height;
  hints.win_gravity = NorthWestGravity;
  if (fixed) {
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
  }
  XSetWMNormalHints(display, xid, &hints);
}

// Creates each cursor once: a file cursor is kept in its handle, a system cursor in the shared
// table. None as a window's cursor means that the parent's is shown.
Cursor XCursorFor(HCURSOR cursor) {
  Display* display = PlatformDisplay();
  if (cursor == nullptr || display == nullptr) return None;
  if (!cursor->pictures.frames.empty()) {
    if (cursor->native == 0) cursor->native = MakeFileCursor(display, cursor->pictures);
    return static_cast<Cursor>(cursor->native);
  }
  if (cursor->cursor_id == 0) return None;  // an icon: the window shows its parent's cursor
  // Slots fill from the front, so the first one with id 0 ends the search and takes the new
  // cursor. The binding is a reference; with a copy nothing would be cached. An id without a glyph
  // leaves the slot free, and a full table gives None for a new id.
  for (auto& [id, x_cursor] : X11().cursors) {
    if (id == cursor->cursor_id) return x_cursor;
    if (id != 0) continue;
    for (const CursorGlyph& glyph : kCursorGlyphs) {
      if (glyph.id != cursor->cursor_id) continue;
      id = cursor->cursor_id;
      x_cursor = XCreateFontCursor(display, glyph.shape);
      return x_cursor;
    }
    return None;
  }
  return None;
}

// The record must already hold the client size, title, style and parent. The width and height
// passed here matter only for a top-level window. The X window is left unmapped until
// ShowNativeWindow.
bool CreateNativeWindow(HWND window, const WNDCLASSEXA& window_class, std::int32_t x,
                        std::int32_t y, std::int32_t width, std::int32_t height) {
  Display* display = PlatformDisplay();
  if (display == nullptr) return false;
  // A top-level window's place is given in screen coordinates, a child's in its parent's.
  const TPOINT at = window->top_level ? RootPoint(x, y) : TPOINT{x, y};
  const Window xid = CreateXWindow(display, window, window_class, at.X, at.Y);
  if (xid == None) return false;
  // Stored before DressTopLevel, which reaches the X window through the record.
  window->native = xid;
  if (window->top_level) DressTopLevel(display, window, window_class, at.X, at.Y, width, height);
  return true;
}

void DestroyNativeWindow(HWND window) {
  if (Display* display = PlatformDisplay()) {
    // The server destroys the X windows of all children along with this one.
    XDestroyWindow(display, XidOf(window));
    XFlush(display);
  }
}

void ShowNativeWindow(HWND window) {
  Display* display = PlatformDisplay();
  XMapRaised(display, XidOf(window));
  XFlush(display);
  XEvent event;
  // Mapping is asynchronous and may pass through the window manager, so this waits up to 3 seconds
  // for it. `visible` has to be set before ActivateNativeWindow, which reads it.
  if (WaitForWindowEvent(display, XidOf(window), MapNotify, 3000, &event)) window->visible = true;
  // Showing a window asks for its first paint.
  window->paint_pending = true;
  if (window->top_level) {
    // The real frame may differ from the estimate made at creation, so it is read again once the
    // window has been mapped.
    ReadFrameExtentsOf(window);
    ActivateNativeWindow(window);
  }
}

void HideNativeWindow(HWND window) {
  XUnmapWindow(PlatformDisplay(), XidOf(window));
}

void MinimizeNativeWindow(HWND window) {
  Display* display = PlatformDisplay();
  // Works by sending a message to the root window, so it takes a window manager to act on it.
  XIconifyWindow(display, XidOf(window), DefaultScreen(display));
}

// Takes the size from the record, which the caller updates first; x and y are screen coordinates
// for a top-level window and parent coordinates for a child.
void MoveNativeWindow(HWND window, std::int32_t x, std::int32_t y, bool move, bool size) {
  Display* display = PlatformDisplay();
  if (window->top_level) {
    const TPOINT root = RootPoint(x, y);
    x = root.X;
    y = root.Y;
    // Hints go out before the resize: a fixed-size window still has its old size as minimum and
    // maximum, and the window manager could hold it to that.
    SetWindowSizeHints(display, window, x, y);
  }
  const auto width = static_cast<unsigned>(window->client_width);
  const auto height = static_cast<unsigned>(window->client_height);
  if (size && move)
    XMoveResizeWindow(display, XidOf(window), x, y, width, height);
  else if (size)
    XResizeWindow(display, XidOf(window), width, height);
  else if (move)
    XMoveWindow(display, XidOf(window), x, y);
}

void RaiseNativeWindow(HWND window) {
  XRaiseWindow(PlatformDisplay(), XidOf(window));
}

void ActivateNativeWindow(HWND window) {
  Display* display = PlatformDisplay();
  XRaiseWindow(display, XidOf(window));
  // A window manager controls the focus itself, so it is asked by a message to the root window.
  // Without one the focus is set directly, but only on a visible window, since X answers with an
  // error for one that is not viewable.
  if (WindowManagerRunning(display)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = XidOf(window);
    event.xclient.message_type = Atoms().net_active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // a request the window manager honours at once
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else if (window->visible) {
    XSetInputFocus(display, XidOf(window), RevertToParent, CurrentTime);
  }
  XFlush(display);
}

void SetNativeTitle(HWND window) {
  // Sends the title held in the record, so the record must be changed first.
  StoreTitle(PlatformDisplay(), XidOf(window), window->title.c_str());
}

bool GetNativeWindowRect(HWND window, RECT* rect) {
  Display* display = PlatformDisplay();
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, XidOf(window), &attributes);
  int root_x = 0, root_y = 0;
  Window unused;
  // The position in the attributes is relative to the X parent, which may be the window manager's
  // frame, so the client origin is translated to the root instead. With that origin at (101, 130)
  // on the screen, a client area of 398 x 269 and a frame of 1, 1, 30, 1 (left, right, top,
  // bottom), the result is 100, 100, 500, 400.
  XTranslateCoordinates(display, XidOf(window), DefaultRootWindow(display), 0, 0, &root_x, &root_y,
                        &unused);
  const FrameExtents frame = window->top_level ? window->frame : FrameExtents{};
  const TPOINT at = ScreenPoint(root_x, root_y);
  rect->left = at.X - frame.left;
  rect->top = at.Y - frame.top;
  rect->right = at.X + attributes.width + frame.right;
  rect->bottom = at.Y + attributes.height + frame.bottom;
  return true;
}
