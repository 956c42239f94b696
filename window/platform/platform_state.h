#pragma once
// Private to the platform layer (and to tests that look inside it): the window record and every
// piece of the platform's neutral state, gathered in one structure with one reset. Includes no
// X11 header: what belongs to the window system lives in the files of x11/, behind
// native_window.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "window/platform/files/cursor_file.h"
#include "window/platform/gdi/types.h"
#include "window/platform/status_bar.h"
#include "window/platform/types.h"
#include "window/platform/window_class.h"

// What the window manager adds around a top-level window, in pixels.
struct FrameExtents {
  std::int32_t left, right, top, bottom;
};

struct PlatformDeviceContext {
  HWND window;
  std::int32_t pixel_format;  // 0 until SetPixelFormat
};

// The parts and texts of a status bar, kept with its window and freed with it.
struct StatusBarState {
  std::int32_t part_count;  // 0 shows one part over the whole width
  std::array<std::int32_t, SB_MAX_PARTS> edges;
  std::array<std::string, SB_MAX_PARTS> texts;
};

// A named value kept with a window (SetPropA), forgotten when the window is destroyed.
struct WindowProperty {
  std::string name;
  void* value;
};

struct PlatformWindow {
  std::uintptr_t native;  // the window system's id for it (an X window)
  HWND parent;
  std::intptr_t control_id;  // a child's identifier, given as the menu handle at creation
  bool takes_mouse;          // pointer events come to it (all but status bars)
  HRGN shape;                // its shape given by SetWindowRgn, owned by the window; 0 for none
  std::vector<WindowProperty> properties;
  WNDPROC procedure;
  HBRUSH background;
  DWORD style;
  bool alive;
  bool top_level;
  bool paint_pending;
  bool visible;
  std::int32_t client_width, client_height;
  FrameExtents frame;
  std::string title;
  PlatformDeviceContext dc;
  std::unique_ptr<StatusBarState> status_bar;  // status bars only
};

struct PlatformGLContext {
  void* native;  // the window system's rendering context
  bool alive;
};

// Cursors and icons are one kind of object: a system cursor or the standard icon by identifier,
// or the pictures read from a cursor file.
struct PlatformIcon {
  std::uintptr_t cursor_id;  // IDC_... of a system cursor; 0 otherwise
  std::uintptr_t icon_id;    // IDI_... of a system icon; 0 otherwise
  CursorFile pictures;       // a file's pictures; no frames for the system ones
  std::uintptr_t native;     // the window system's cursor made from the pictures; 0 until used
};

struct PlatformBrush {
  unsigned long rgb;  // 0xRRGGBB
  bool hollow;
};

struct TimerSlot {
  HWND window;
  std::uintptr_t id;
  DWORD interval;
  DWORD last_fired;
  bool used;
};

struct RegisteredClass {
  std::string name;
  std::string menu_name;
  WNDCLASSEXA info;
  ATOM atom;
};

// Fixed capacities keep the per-frame paths free of allocation; a full table refuses.
constexpr std::size_t kMaxWindows = 256;
constexpr std::size_t kQueueCapacity = 4096;
constexpr std::size_t kMaxTimers = 64;
constexpr std::size_t kMaxGLContexts = 32;
// Class identifiers live in the upper range, as registered atoms do.
constexpr ATOM kFirstClassAtom = 0xC000;

struct PlatformState {
  // Windows. A destroyed window's slot is taken again by a later window; `window_count` is the
  // number of slots ever used, so loops over the table stop there.
  std::array<PlatformWindow, kMaxWindows> windows;
  std::size_t window_count;

  // Posted and input messages in arrival order: a ring.
  std::array<MSG, kQueueCapacity> queue;
  std::size_t queue_head;
  std::size_t queue_size;
  bool quit_requested;
  std::int32_t quit_code;

  std::array<TimerSlot, kMaxTimers> timers;

  std::vector<RegisteredClass> classes;
  ATOM next_atom = kFirstClassAtom;

  // Cursors loaded from files; they live until the reset.
  std::vector<std::unique_ptr<PlatformIcon>> file_cursors;

  HWND capture;
  // The cursor SetCursor put over the program's windows; null for their class cursors.
  HCURSOR set_cursor;

  std::array<PlatformGLContext, kMaxGLContexts> gl_contexts;
  std::size_t gl_context_count;
  HGLRC current_context;
  HWND current_gl_window;

  // The frame the window manager last put around a top-level window (all 0 without one).
  FrameExtents frame_extents;
};

// The one instance.
PlatformState& Platform();

// Back to the state of a program that has made no platform call: every window and rendering
// context is destroyed on the window system without messages, the queue, timers, capture and
// classes and the cursors loaded from files are forgotten. The connection to the window system
// stays open.
void ResetPlatformState();

// A fresh record in a free slot of the window table; null when every slot holds a live window.
HWND NewWindowRecord();
// TRUE for a handle of a window that exists.
bool IsLiveWindow(HWND window);
// Slot `index` of the window table (below Platform().window_count), live or not.
HWND WindowAt(std::size_t index);
std::size_t WindowCount();

// Message queue internals used by the platform's other parts.
// Queues an input message in arrival order; FALSE when the queue is full.
bool QueueMessage(const MSG& msg);
// Drop a destroyed window's queued messages.
void DropWindowMessages(HWND window);
// Hands a timer message out when one is due at `now` (for `window` only, unless it is null).
bool TakeDueTimer(MSG* msg, DWORD now, HWND window);
// Forget the timers of a destroyed window.
void KillWindowTimers(HWND window);

// Registered class lookup for CreateWindowExA.
const WNDCLASSEXA* FindClass(const char* class_name);
