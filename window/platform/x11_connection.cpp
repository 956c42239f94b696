// The X connection, its atoms, the table of window records and the frame extents.

#include <X11/XKBlib.h>
#include <X11/Xatom.h>

#include <array>
#include <cstdio>

#include "window/platform/x11_internal.h"

namespace {

Display* g_display = nullptr;
bool g_open_failed = false;
PlatformAtoms g_atoms{};
FrameExtents g_frame_extents{};

// Windows are few; their records are never freed, so a stale handle stays a harmless value
// that IsLiveWindow can reject.
constexpr std::size_t kMaxWindows = 256;
std::array<PlatformWindow, kMaxWindows> g_windows{};
std::size_t g_window_count = 0;

// X protocol errors (a focus change racing an unmap, a window the server already destroyed)
// are not fatal for the program: the call simply had no effect.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

Display* PlatformDisplay() {
  if (g_display != nullptr || g_open_failed) return g_display;
  g_display = XOpenDisplay(nullptr);
  if (g_display == nullptr) {
    // Said once, on standard error: every later call fails quietly for the same reason.
    g_open_failed = true;
    const char* name = XDisplayName(nullptr);
    std::fprintf(stderr, "cannot open the X display \"%s\": this program needs an X server%s\n",
                 name != nullptr ? name : "",
                 (name == nullptr || *name == '\0') ? " (DISPLAY is not set)" : "");
    return nullptr;
  }
  XSetErrorHandler(IgnoreXError);
  // Held keys then repeat as presses alone, as key-down messages do.
  XkbSetDetectableAutoRepeat(g_display, True, nullptr);
  g_atoms.wm_protocols = XInternAtom(g_display, "WM_PROTOCOLS", False);
  g_atoms.wm_delete_window = XInternAtom(g_display, "WM_DELETE_WINDOW", False);
  g_atoms.motif_wm_hints = XInternAtom(g_display, "_MOTIF_WM_HINTS", False);
  g_atoms.net_wm_name = XInternAtom(g_display, "_NET_WM_NAME", False);
  g_atoms.net_wm_icon = XInternAtom(g_display, "_NET_WM_ICON", False);
  g_atoms.net_frame_extents = XInternAtom(g_display, "_NET_FRAME_EXTENTS", False);
  g_atoms.net_request_frame_extents = XInternAtom(g_display, "_NET_REQUEST_FRAME_EXTENTS", False);
  g_atoms.net_active_window = XInternAtom(g_display, "_NET_ACTIVE_WINDOW", False);
  g_atoms.net_supporting_wm_check = XInternAtom(g_display, "_NET_SUPPORTING_WM_CHECK", False);
  g_atoms.utf8_string = XInternAtom(g_display, "UTF8_STRING", False);
  return g_display;
}

const PlatformAtoms& Atoms() {
  return g_atoms;
}

HWND NewWindowRecord() {
  if (g_window_count == kMaxWindows) return nullptr;
  HWND window = &g_windows[g_window_count++];
  *window = PlatformWindow{};
  return window;
}

HWND FindWindowByXid(Window xid) {
  for (std::size_t i = 0; i < g_window_count; ++i)
    if (g_windows[i].alive && g_windows[i].xid == xid) return &g_windows[i];
  return nullptr;
}

bool IsLiveWindow(HWND window) {
  if (window == nullptr) return false;
  for (std::size_t i = 0; i < g_window_count; ++i)
    if (&g_windows[i] == window) return window->alive;
  return false;
}

HWND WindowAt(std::size_t index) {
  return &g_windows[index];
}
std::size_t WindowCount() {
  return g_window_count;
}

FrameExtents CurrentFrameExtents() {
  return g_frame_extents;
}
void RememberFrameExtents(const FrameExtents& extents) {
  g_frame_extents = extents;
}
