#pragma once
// The small interface between the platform's neutral core (windows, queue, timers, classes) and
// the window system it runs on. Declared without any X11 type; implemented on Xlib and GLX by
// the files of x11/. Every function is a no-op (or fails) when no display can be opened.
//
// The window system reports failures of its calls here, with a reason: see platform_error.h.

#include <cstddef>
#include <cstdint>

#include "window/platform/platform_state.h"

// TRUE once a connection to the window system is open (it is opened on first use).
bool NativeDisplayAvailable();

// Reads everything the window system has sent and turns it into queued messages; never waits.
void PumpNativeEvents();

// Creates the window system's window for a record whose parent, style, title and client size
// are set. A top-level window's `width` and `height` are its outer size: the frame the window
// manager will add is asked for first and the client size is what it leaves (both are written
// to the record). FALSE with a reason when the window system refuses.
bool CreateNativeWindow(HWND window, const WNDCLASSEXA& window_class, std::int32_t x,
                        std::int32_t y, std::int32_t width, std::int32_t height);
void DestroyNativeWindow(HWND window);
// Shows the window and waits (a short while) until it is on screen; it then needs a paint.
void ShowNativeWindow(HWND window);
void HideNativeWindow(HWND window);
void MinimizeNativeWindow(HWND window);
// Moves and/or sizes the window's client area; `x` and `y` are the outer position of a top-level
// window. Keeps a top-level window's size hints in step.
void MoveNativeWindow(HWND window, std::int32_t x, std::int32_t y, bool move, bool size);
void RaiseNativeWindow(HWND window);
// Raises a top-level window and gives it the focus.
void ActivateNativeWindow(HWND window);
void SetNativeTitle(HWND window);
// The outer rectangle in screen coordinates, the frame of the window manager included.
bool GetNativeWindowRect(HWND window, RECT* rect);
// Sends the requests made so far to the window system.
void FlushNative();
// Sends them and waits until the window system has handled them.
void SyncNative();

// Sets the window's bounding shape to the union of `count` rectangles in window coordinates, or
// back to its plain rectangle when `shaped` is false.
void SetNativeWindowShape(HWND window, bool shaped, const RECT* rectangles, std::size_t count);
// Draws `width` x `height` pixels (0x00RRGGBB, rows from the top) at (x, y) of the window.
void PutNativePixels(HWND window, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, const std::uint32_t* pixels);

// Paints a status bar's parts and texts.
void PaintNativeStatusBar(HWND status_bar);

// Called when a window is destroyed: releases its capture and its rendering context binding.
void ForgetCapture(HWND window);
void ReleaseGLFromWindow(HWND window);
// Destroys a rendering context on the window system (for the reset).
void DestroyNativeGLContext(PlatformGLContext& context);

// What the window system reports, handed to the neutral core: the window's client area now has
// this size (a size message is queued when it changed, and its status bars follow).
void NativeWindowResized(HWND window, std::int32_t width, std::int32_t height);
// Status bar resizing with its parent.
void FitStatusBarToParent(HWND status_bar);

// Frees the window system's cursor made from a file cursor's pictures, if one was made.
void ReleaseNativeCursor(PlatformIcon& cursor);

// Gives up the processor for at least MILLISECONDS (0: only the rest of this turn).
void NativeSleep(DWORD milliseconds);

// Forgets the window system's own cached state that belongs to windows and contexts (the
// connection, its atoms and fonts stay).
void ResetNativeState();
