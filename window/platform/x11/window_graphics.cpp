// A window's shape (the X Shape extension's bounding shape) and pixels put into a window.

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <vector>

#include "window/platform/native_window.h"
#include "window/platform/x11/internal.h"

namespace {

// Where a channel's 8 bits go in a pixel value of the visual's mask.
unsigned long Channel(std::uint32_t value, unsigned long mask) {
  // Without this check the search for the lowest set bit would never find one.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  int bits = 0;
  while (((mask >> (shift + bits)) & 1) != 0) ++bits;
  // Keeps the high bits for a narrow channel and shifts up for a wide one. The mask 0xF800 has
  // shift 11 and 5 bits, so 0x80 becomes 16 and then 0x8000; a 10-bit channel turns 0xFF into
  // 0x3FC.
  const unsigned long scaled = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
  return (scaled << shift) & mask;
}

}  // namespace

void SetNativeWindowShape(HWND window, bool shaped, const RECT* rectangles, std::size_t count) {
  Display* display = PlatformDisplay();
  if (display == nullptr) return;
  if (!shaped) {
    // A mask of None removes the shape and the window is its full rectangle again; the rectangle
    // list is not read.
    XShapeCombineMask(display, XidOf(window), ShapeBounding, 0, 0, None, ShapeSet);
    XFlush(display);
    return;
  }
  std::vector<XRectangle> x_rectangles;
  x_rectangles.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const RECT& r = rectangles[i];
    // Right and bottom are exclusive: {10, 20, 110, 70} becomes 100 x 50 at (10, 20). X rectangles
    // have 16-bit fields, so larger values do not fit.
    x_rectangles.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                                      static_cast<unsigned short>(r.right - r.left),
                                      static_cast<unsigned short>(r.bottom - r.top)});
  }
  // An empty list is an empty shape: nothing of the window is left.
  XShapeCombineRectangles(display, XidOf(window), ShapeBounding, 0, 0, x_rectangles.data(),
                          static_cast<int>(x_rectangles.size()), ShapeSet, Unsorted);
  XFlush(display);
}

// Pixels are 0xRRGGBB, row by row from the top without padding; the top byte is ignored.
void PutNativePixels(HWND window, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, const std::uint32_t* pixels) {
  Display* display = PlatformDisplay();
  if (display == nullptr || width <= 0 || height <= 0) return;
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  const auto depth = static_cast<unsigned>(DefaultDepth(display, screen));
  // Created without data because Xlib works out the bytes per line, padded to 32 bits, and the
  // buffer's size depends on it.
  XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0, nullptr,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image == nullptr) return;
  std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) *
                         static_cast<std::size_t>(height));
  image->data = data.data();
  for (std::int32_t row = 0; row < height; ++row)
    for (std::int32_t column = 0; column < width; ++column) {
      const std::uint32_t rgb = pixels[static_cast<std::size_t>(row) * width + column];
      XPutPixel(image, column, row,
                Channel((rgb >> 16) & 0xFF, visual->red_mask) |
                    Channel((rgb >> 8) & 0xFF, visual->green_mask) |
                    Channel(rgb & 0xFF, visual->blue_mask));
    }
  GC gc = XCreateGC(display, XidOf(window), 0, nullptr);
  XPutImage(display, XidOf(window), gc, image, 0, 0, x, y, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  XFreeGC(display, gc);
  // XDestroyImage would also free the data, so the pointer is cleared first.
  image->data = nullptr;  // the vector owns it
  XDestroyImage(image);
  XFlush(display);
}
