/*
 * Reads the X root window into memory once and answers questions about its colours from that copy.
 * Take opens a display connection of its own, reduces the image to one word per pixel, row after
 * row from the top, and closes the connection, so At, Find and SavePpm need no X server. If the
 * display does not open or no image comes back, the capture keeps width and height 0.
 */
#include "tests/demo/screen_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
}  // namespace

ScreenCapture ScreenCapture::Take() {
  ScreenCapture capture;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return capture;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  XImage* image =
      XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image != nullptr) {
    capture.width_ = attributes.width;
    capture.height_ = attributes.height;
    capture.pixels_.resize(static_cast<size_t>(capture.width_) * capture.height_);
    // A 24-bit screen comes as 32-bit pixels in our byte order: copied row by row, since a
    // full-screen capture in a polling loop must not eat the CPU the demo needs.
    const bool native = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000u &&
                        image->green_mask == 0xFF00u && image->blue_mask == 0xFFu &&
                        image->byte_order == (kLittleEndian ? LSBFirst : MSBFirst);
    for (int y = 0; y < capture.height_; ++y) {
      std::uint32_t* row = &capture.pixels_[static_cast<size_t>(y) * capture.width_];
      if (native) {
        // Rows of the X image may end in padding, so the source advances by bytes_per_line while
        // the destination rows lie back to back.
        std::memcpy(row, image->data + static_cast<size_t>(y) * image->bytes_per_line,
                    static_cast<size_t>(capture.width_) * 4);
        // The top byte carries no colour and may hold anything; clearing it keeps the 0x00RRGGBB
        // form.
        for (int x = 0; x < capture.width_; ++x) row[x] &= 0xFFFFFFu;
      } else {
        for (int x = 0; x < capture.width_; ++x)
          row[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return capture;
}

Rgb ScreenCapture::At(int x, int y) const {
  // An empty capture has every position outside, so nothing is read from its empty vector.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1};
  const std::uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

ScreenCapture::Blob ScreenCapture::Find(Rgb colour, int tolerance, int x0, int y0, int x1,
                                        int y1) const {
  // x1 and y1 are exclusive. The box starts inside out: for x0 = 10 and x1 = 20, min_x is 20 and
  // max_x 9, and a first match at 12 pulls both to 12.
  Blob blob{0, 0, 0, x1, y1, x0 - 1, y0 - 1};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb p = At(x, y);
      if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
          std::abs(p.b - colour.b) <= tolerance) {
        ++blob.count;
        // Until the division below, x and y hold sums: matches at 3 and 4 add up to 7 and give
        // 3.5.
        blob.x += x;
        blob.y += y;
        blob.min_x = std::min(blob.min_x, x);
        blob.min_y = std::min(blob.min_y, y);
        blob.max_x = std::max(blob.max_x, x);
        blob.max_y = std::max(blob.max_y, y);
      }
    }
  // Without a match the centre stays 0, 0 instead of dividing by zero.
  if (blob.count > 0) {
    blob.x /= blob.count;
    blob.y /= blob.count;
  }
  return blob;
}

bool ScreenCapture::SavePpm(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", width_, height_);
  for (std::uint32_t p : pixels_) {
    // The casts keep the low eight bits, so no mask is needed.
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                  static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  // Closing flushes what is still buffered, so a full disk may show only here.
  return std::fclose(f) == 0;
}
