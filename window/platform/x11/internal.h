#pragma once
// Private to the files of x11/: the X connection, its atoms and the window system's own state,
// and the helpers those files share. Includes Xlib, so no other file may include it.

#include <GL/glx.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "window/platform/platform_state.h"
#include "window/platform/x11/monitor_layout.h"

// Shared between the platform's .cpp files only: not exported from the shared library.
#pragma GCC visibility push(hidden)

struct PlatformAtoms {
  Atom wm_protocols;
  Atom wm_delete_window;
  Atom motif_wm_hints;
  Atom net_wm_name;
  Atom net_wm_icon;
  Atom net_frame_extents;
  Atom net_request_frame_extents;
  Atom net_active_window;
  Atom net_supporting_wm_check;
  Atom utf8_string;
  Atom net_wm_pid;
  Atom net_wm_ping;
  Atom net_wm_window_type;
  Atom net_wm_window_type_dialog;
};

// The desktop's monitors as last read, and how their changes are heard of (x11/monitors.cpp).
struct MonitorWatch {
  MonitorLayout layout;
  bool read = false;      // false until read, and again after the server reported a change
  bool watching = false;  // the root window's changes are selected
  int randr_event_base = -1;
  bool randr_monitors = false;  // the server lists monitors (RandR 1.5 or later)
};

// Everything the X side keeps: the connection and what is read from it once, and the little
// state that belongs to windows (reset with the platform's state).
struct X11State {
  Display* display;
  bool open_failed;
  PlatformAtoms atoms;
  XftFont* font;                                              // opened on first use
  std::array<std::pair<std::uintptr_t, Cursor>, 16> cursors;  // system cursor id -> X cursor
  std::vector<GLXFBConfig> formats;                           // usable formats, numbered from 1
  bool formats_read;
  // Which keys are down, by X key code, for the "previous state" bit of key messages.
  std::array<bool, 256> key_down;
  // The error a trapped call caused (Success for none); see XErrorTrap.
  int trapped_error;
  bool trapping;
  // Belongs to the connection: kept by the reset.
  MonitorWatch monitors;
};
X11State& X11();

// The one connection to the X server, opened on first use; null when no display can be opened.
Display* PlatformDisplay();
const PlatformAtoms& Atoms();

inline Window XidOf(HWND window) {
  return static_cast<Window>(window->native);
}
// The live window with this X id, or null.
HWND FindWindowByXid(Window xid);

// The desktop's monitors, and with them the platform's screen coordinates: the primary
// monitor's top-left corner is (0, 0). Every screen position the platform takes or hands out is
// translated from or to root-window coordinates through these, and only these.
// The layout for a call made now: a change the server has reported already counts.
const MonitorLayout& Monitors();
// The layout as of the events the pump has handled so far, for translating the next one.
const MonitorLayout& MonitorsInEventOrder();
// For the event pump: TRUE for an event that reports a change of the monitors, which is then
// read again on its next use.
bool TakeMonitorChange(XEvent& event);
// A root-window position in screen coordinates, and back (with the layout of Monitors()).
TPOINT ScreenPoint(std::int32_t root_x, std::int32_t root_y);
TPOINT RootPoint(std::int32_t screen_x, std::int32_t screen_y);

// Catches the X errors of the calls made while it exists. X reports errors late, so Failed()
// first waits for the server's answer to every request so far. Outside a trap an X error (a
// focus change racing an unmap, a window the server already destroyed) has no effect on the
// program but is kept as the last reason.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  // TRUE when a call since the trap was set failed; the reason is kept as "what: <X's text>".
  bool Failed(const char* what);

 private:
  Display* display_;
};
// Installed when the connection opens.
int KeepXError(Display* display, XErrorEvent* event);

// Reads a 32-bit property of `count` items of `type` into `values`; FALSE when the window has no
// such property or it has another shape.
bool ReadWindowProperty(Display* display, Window xid, Atom property, Atom type, long* values,
                        unsigned long count);
// The pixel value of an RGB colour (0xRRGGBB) on the default colour map; `fallback` when the
// colour map has no room for it.
unsigned long PixelForRgb(Display* display, unsigned long rgb, unsigned long fallback);
// X's 16-bit colour channels from an RGB colour (0xRRGGBB).
struct Rgb16 {
  unsigned short red, green, blue;
};
Rgb16 ToRgb16(unsigned long rgb);

// Reads _NET_FRAME_EXTENTS into the window's record (and remembers them for the metrics).
void ReadFrameExtentsOf(HWND window);
// What every top-level window tells the window manager: the title; the class, with the
// program's own name as instance; the process and the machine it runs on (so that a hung
// program can be found and ended); the input and icon hints; the close and ping protocols.
void SetTopLevelHints(Display* display, Window xid, const char* title, const char* class_name);
// Marks a top-level window as a dialog, transient for `owner` unless that is None.
void SetDialogHints(Display* display, Window xid, Window owner);
// TRUE for the window manager's _NET_WM_PING message.
bool IsPing(const XEvent& event);
// Answers a _NET_WM_PING message (TRUE) by sending it back to the root window; anything else
// is left alone (FALSE).
bool AnswerPing(Display* display, const XEvent& event);
// Fixed-size windows get minimum and maximum size hints equal to their size.
void SetSizeHints(Display* display, Window xid, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, bool fixed);
// The X cursor for a cursor handle (created on first use).
Cursor XCursorFor(HCURSOR cursor);
// An ARGB cursor, animated for an animated file, from a file's pictures: in each frame the size
// nearest the desktop's cursor size. An animation of more than 4 Mi pixels in all shows its first
// step still. None when the server refuses it.
Cursor MakeFileCursor(Display* display, const CursorFile& file);
// Sets _NET_WM_ICON to every size of the file's first frame (leaving out those that would take
// it past 1 Mi pixels).
void SetFileIcon(Display* display, Window xid, const CursorFile& file);

#pragma GCC visibility pop
