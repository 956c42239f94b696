// The X connection, its atoms, the X side's state and the small helpers the X11 files share.

#include <X11/XKBlib.h>
#include <X11/Xatom.h>

#include <cerrno>
#include <cstdio>

#include "window/platform/native_window.h"
#include "window/platform/platform_error.h"
#include "window/platform/x11/internal.h"

// Holds the X side's state in one zero-initialised static and fills it when PlatformDisplay()
// first runs: the display is opened, then the error handler, key repeat and atoms are set up
// before the pointer is handed out. Atoms() does not open the connection, so its values are zero
// until PlatformDisplay() has succeeded. The remaining helpers flush or sync that connection, map
// X ids back to window records, and read properties and colours.
X11State& X11() {
  static X11State state{};
  return state;
}

Display* PlatformDisplay() {
  X11State& x11 = X11();
  // A failed open is remembered too, so later calls return null here without trying the server
  // again.
  if (x11.display != nullptr || x11.open_failed) return x11.display;
  x11.display = XOpenDisplay(nullptr);
  if (x11.display == nullptr) {
    // Said once, on standard error: every later call fails quietly for the same reason.
    x11.open_failed = true;
    // Given null, XDisplayName returns the name XOpenDisplay would have used, taken from DISPLAY.
    const char* name = XDisplayName(nullptr);
    std::fprintf(stderr, "%s: cannot open the X display \"%s\": this program needs an X server%s\n",
                 program_invocation_short_name, name != nullptr ? name : "",
                 (name == nullptr || *name == '\0') ? " (DISPLAY is not set)" : "");
    SetPlatformError("cannot open the X display \"%s\"", name != nullptr ? name : "");
    return nullptr;
  }
  Display* display = x11.display;
  // Xlib's default handler ends the process on a protocol error, so this one goes in before any
  // further request is sent.
  XSetErrorHandler(KeepXError);
  // Held keys then repeat as presses alone, as key-down messages do.
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  PlatformAtoms& atoms = x11.atoms;
  // False asks the server to create an atom it does not know yet, so a missing window manager does
  // not leave these as None.
  atoms.wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  atoms.wm_delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  atoms.motif_wm_hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  atoms.net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  atoms.net_wm_icon = XInternAtom(display, "_NET_WM_ICON", False);
  atoms.net_frame_extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  atoms.net_request_frame_extents = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  atoms.net_active_window = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  atoms.net_supporting_wm_check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  atoms.utf8_string = XInternAtom(display, "UTF8_STRING", False);
  atoms.net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);
  atoms.net_wm_ping = XInternAtom(display, "_NET_WM_PING", False);
  atoms.net_wm_window_type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  atoms.net_wm_window_type_dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  return display;
}

const PlatformAtoms& Atoms() {
  return X11().atoms;
}

bool NativeDisplayAvailable() {
  return PlatformDisplay() != nullptr;
}

void FlushNative() {
  if (Display* display = PlatformDisplay()) XFlush(display);
}

void SyncNative() {
  // Waits until the server has processed the requests so far; False keeps the events already
  // queued.
  if (Display* display = PlatformDisplay()) XSync(display, False);
}

void ResetNativeState() {
  // The display, atoms and formats stay, since they belong to the connection and not to windows.
  X11().key_down = {};
  X11().trapped_error = Success;
}

HWND FindWindowByXid(Window xid) {
  for (std::size_t i = 0; i < WindowCount(); ++i) {
    HWND window = WindowAt(i);
    // Dead records are skipped, as their old X id may no longer be theirs.
    if (window->alive && XidOf(window) == xid) return window;
  }
  return nullptr;
}

// The length passed to Xlib is in 32-bit units, so it equals the item count. A property that is
// absent, shorter or of another type gives a different item count, and `values` is then left
// untouched.
bool ReadWindowProperty(Display* display, Window xid, Atom property, Atom type, long* values,
                        unsigned long count) {
  Atom actual_type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool read =
      XGetWindowProperty(display, xid, property, 0, static_cast<long>(count), False, type,
                         &actual_type, &format, &items, &after, &data) == Success &&
      data != nullptr && items == count && format == 32;
  // 32-bit properties arrive as longs, whatever the size of long.
  if (read)
    for (unsigned long i = 0; i < count; ++i) values[i] = reinterpret_cast<const long*>(data)[i];
  // Xlib can hand back a buffer even when the shape is wrong, so it is freed on both paths.
  if (data != nullptr) XFree(data);
  return read;
}

Rgb16 ToRgb16(unsigned long rgb) {
  // 0xFF becomes 0xFFFF: each 8-bit channel repeated in both bytes.
  return Rgb16{static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257),
               static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257),
               static_cast<unsigned short>((rgb & 0xFF) * 257)};
}

unsigned long PixelForRgb(Display* display, unsigned long rgb, unsigned long fallback) {
  const Rgb16 channels = ToRgb16(rgb);
  XColor colour{};
  colour.red = channels.red;
  colour.green = channels.green;
  colour.blue = channels.blue;
  colour.flags = DoRed | DoGreen | DoBlue;
  // Zero means the allocation failed. Otherwise the server has filled in `pixel`, perhaps for the
  // closest colour it can show.
  if (XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &colour) == 0) {
    SetPlatformError("XAllocColor: no room for colour %06lx in the colour map", rgb);
    return fallback;
  }
  return colour.pixel;
}
