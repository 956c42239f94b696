#pragma once
// The cursor the X server shows at the pointer now, read back through XFixes, for tests that
// check which cursor a window shows. Include it after GoogleTest (Xlib's macros).

#include <X11/extensions/Xfixes.h>

#include <vector>

struct ShownCursor {
  int width = 0, height = 0, hot_x = 0, hot_y = 0;
  std::vector<unsigned long> pixels;  // 0xAARRGGBB, rows from the top
  bool operator==(const ShownCursor&) const = default;
};

// Empty (width 0) when the server gives none. The caller has checked for XFixes.
inline ShownCursor ShownCursorOf(Display* display) {
  ShownCursor shown;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return shown;
  shown.width = image->width;
  shown.height = image->height;
  shown.hot_x = image->xhot;
  shown.hot_y = image->yhot;
  for (int i = 0; i < image->width * image->height; ++i)
    shown.pixels.push_back(image->pixels[i] & 0xFFFFFFFFul);
  XFree(image);
  return shown;
}
