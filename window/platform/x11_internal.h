#pragma once
// Private to the platform's .cpp files: the X connection, the window records and the hooks
// between the platform's parts. Includes Xlib, so no header outside this folder may include it.

#include <X11/Xlib.h>

#include <string>

#include "window/platform/types.h"
#include "window/platform/window_class.h"

// Shared between the platform's .cpp files only: not exported from the shared library.
// FrameExtents and PlatformWindow stay outside: types.h declares PlatformWindow with default
// visibility, and its fields may not have hidden types.
#pragma GCC visibility push(hidden)

// The one connection to the X server, opened on first use; null when no display can be opened.
Display* PlatformDisplay();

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
};
const PlatformAtoms& Atoms();

struct PlatformDeviceContext {
  HWND window;
  std::int32_t pixel_format;  // 0 until SetPixelFormat
};

#pragma GCC visibility pop

// What the window manager adds around a top-level window, in pixels.
struct FrameExtents {
  std::int32_t left, right, top, bottom;
};

struct StatusBarState;

struct PlatformWindow {
  Window xid;
  HWND parent;
  WNDPROC procedure;
  HBRUSH background;
  DWORD style;
  bool alive;
  bool top_level;
  bool paint_pending;
  bool visible;
  bool mapped_once;
  std::int32_t client_width, client_height;
  FrameExtents frame;
  std::string title;
  PlatformDeviceContext dc;
  StatusBarState* status_bar;  // set for status bars only
};

#pragma GCC visibility push(hidden)

// A fresh zeroed record in the window table; null when the table is full.
HWND NewWindowRecord();
// The live window with this X id, or null.
HWND FindWindowByXid(Window xid);
// TRUE for a handle of a window that exists.
bool IsLiveWindow(HWND window);
// Every window ever created, live or not (a fixed table; handles stay valid as values).
HWND WindowAt(std::size_t index);
std::size_t WindowCount();

// The frame the window manager currently puts around top-level windows (all 0 without one).
FrameExtents CurrentFrameExtents();
void RememberFrameExtents(const FrameExtents& extents);
// Reads the window's _NET_FRAME_EXTENTS into its record (and remembers them for the metrics).
void ReadFrameExtentsOf(HWND window);

// Reads everything the X server has sent and turns it into queued messages; never waits.
void PumpXEvents();
// Queues an input message in arrival order; FALSE when the queue is full.
bool QueueMessage(const MSG& msg);
// Hands a timer message out when one is due (for `window` only, unless it is null).
bool TakeDueTimer(MSG* msg, DWORD now, HWND window);
// Forget the timers of a destroyed window.
void KillWindowTimers(HWND window);
// Drop a destroyed window's queued messages.
void DropWindowMessages(HWND window);
// Called when a window is destroyed: releases its capture and its GL binding.
void ForgetCapture(HWND window);
void ReleaseGLFromWindow(HWND window);

// Registered class lookup for CreateWindowExA.
const WNDCLASSEXA* FindClass(const char* class_name);

// The X cursor for a cursor handle (created on first use).
Cursor XCursorFor(HCURSOR cursor);
// The pixel value of a brush on the default colormap.
unsigned long PixelForBrush(HBRUSH brush);
// Sets the standard icon on a top-level window.
void SetStandardIcon(Window xid);

// Status bar painting and resizing with its parent.
void PaintStatusBar(HWND status_bar);
void FitStatusBarToParent(HWND status_bar);

#pragma GCC visibility pop
