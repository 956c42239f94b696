#pragma once
// Graphics on windows: a window's device context, copies from memory contexts onto it, and the
// window's shape.

#include "window/platform/gdi/types.h"
#include "window/platform/types.h"

// The window's device context (one per window, kept with it); 0 for a window that is gone.
// Also the context that BitBlt copies onto (SRCCOPY from a memory context).
HDC GetDC(HWND window);
// 1 when `dc` is the device context of the live `window`, else 0.
std::int32_t ReleaseDC(HWND window, HDC dc);

// Gives the window a shape: only the region's pixels (in window coordinates) belong to it; the
// rest shows what lies beneath and leaves the pointer to it. The window owns the region from
// then on and deletes it when it gets another shape or is destroyed; a null region gives back
// the plain rectangle. `redraw` asks for a paint. FALSE (and the region stays the caller's) for
// a window that is gone or a handle that is not a region.
std::int32_t SetWindowRgn(HWND window, HRGN region, BOOL redraw);

// Private to the platform: the window's context, with copies onto windows made ready.
HDC WindowDC(HWND window);
