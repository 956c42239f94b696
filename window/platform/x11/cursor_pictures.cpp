// Cursors and icons from files on X: libXcursor makes the ARGB cursor (animated by the server
// itself for an animated file), and the window manager gets the pictures as _NET_WM_ICON.

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>

#include <vector>

#include "window/platform/files/cursor_file.h"
#include "window/platform/native_window.h"
#include "window/platform/x11/internal.h"

namespace {

// Every step of an animation is a picture of its own on the server. A file may repeat a large
// frame in many thousands of steps; above this many pixels in all it shows its first step still.
constexpr std::uint64_t kMaxAnimationPixels = std::uint64_t{1} << 22;
// The icon property goes to the server in one request: pictures that would take it past this
// many pixels are left out of it.
constexpr std::uint64_t kMaxIconPixels = std::uint64_t{1} << 20;

// X cursors take premultiplied alpha; files and _NET_WM_ICON hold straight alpha.
XcursorPixel Premultiplied(std::uint32_t argb) {
  const std::uint32_t alpha = argb >> 24;
  if (alpha == 255) return argb;
  const auto scale = [alpha](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
  return alpha << 24 | scale((argb >> 16) & 0xFF) << 16 | scale((argb >> 8) & 0xFF) << 8 |
         scale(argb & 0xFF);
}

XcursorImage* NewXcursorImage(const CursorImage& picture, std::uint32_t delay_ms) {
  XcursorImage* image = XcursorImageCreate(picture.width, picture.height);
  if (image == nullptr) return nullptr;
  image->xhot = static_cast<XcursorDim>(picture.hot_x);
  image->yhot = static_cast<XcursorDim>(picture.hot_y);
  image->delay = delay_ms;
  for (std::size_t i = 0; i < picture.argb.size(); ++i)
    image->pixels[i] = Premultiplied(picture.argb[i]);
  return image;
}

}  // namespace

Cursor MakeFileCursor(Display* display, const CursorFile& file) {
  const int size = XcursorGetDefaultSize(display);
  // What the server shows in turn: one picture for a still cursor, one per step for an
  // animated one.
  struct Shown {
    const CursorImage* picture;
    std::uint32_t delay_ms;
  };
  std::vector<Shown> shown;
  const auto nearest = [size](const CursorFrame& frame) {
    return &frame.sizes[NearestCursorSize(frame, size)];
  };
  std::uint64_t pixels = 0;
  for (const CursorStep& step : file.steps) {
    const CursorImage* picture = nearest(file.frames[step.frame]);
    pixels += picture->argb.size();
    if (pixels > kMaxAnimationPixels) {
      shown.clear();
      break;
    }
    shown.push_back({picture, CursorStepMilliseconds(step.jiffies)});
  }
  if (shown.empty())
    shown.push_back({nearest(file.frames[file.animated ? file.steps[0].frame : 0]), 0});
  XcursorImages* images = XcursorImagesCreate(static_cast<int>(shown.size()));
  if (images == nullptr) return None;
  for (const Shown& one : shown) {
    XcursorImage* image = NewXcursorImage(*one.picture, one.delay_ms);
    if (image == nullptr) {
      XcursorImagesDestroy(images);
      return None;
    }
    images->images[images->nimage++] = image;
  }
  XErrorTrap trap(display);
  Cursor cursor = XcursorImagesLoadCursor(display, images);
  XcursorImagesDestroy(images);
  if (trap.Failed("XcursorImagesLoadCursor")) return None;
  return cursor;
}

void SetFileIcon(Display* display, Window xid, const CursorFile& file) {
  // Every size, each as its width, its height and its pixels, one 32-bit item (a long) each.
  std::vector<long> data;
  std::uint64_t pixels = 0;
  for (const CursorImage& picture : file.frames[0].sizes) {
    if (pixels + picture.argb.size() > kMaxIconPixels) continue;
    pixels += picture.argb.size();
    data.push_back(picture.width);
    data.push_back(picture.height);
    for (std::uint32_t argb : picture.argb) data.push_back(static_cast<long>(argb));
  }
  if (data.empty()) return;
  XChangeProperty(display, xid, Atoms().net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
}

void ReleaseNativeCursor(PlatformIcon& cursor) {
  if (cursor.native == 0) return;
  if (Display* display = PlatformDisplay())
    XFreeCursor(display, static_cast<Cursor>(cursor.native));
  cursor.native = 0;
}
