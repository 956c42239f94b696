// Graphics on windows, without the window system: which window a context paints, what part of
// a memory context's section lands where, and the rectangles of a window's shape.

#include "window/platform/window_painting.h"

#include <algorithm>
#include <vector>

#include "window/platform/gdi/bitmap.h"
#include "window/platform/gdi/objects.h"
#include "window/platform/gdi/region.h"
#include "window/platform/native_window.h"
#include "window/platform/platform_error.h"
#include "window/platform/platform_state.h"

namespace {

// The live window whose device context `dc` is, or null.
HWND WindowOfDC(HDC dc) {
  // Compares addresses only and never reads through `dc`, so a memory context or an unknown handle
  // just finds no window.
  for (std::size_t i = 0; i < WindowCount(); ++i) {
    HWND window = WindowAt(i);
    if (&window->dc == dc) return IsLiveWindow(window) ? window : nullptr;
  }
  return nullptr;
}

// The copy routine that WindowDC installs for window contexts. It returns 0 when the destination
// is no live window's context, and 1 when clipping leaves nothing to draw.
BOOL CopyOntoWindow(HDC destination, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, HDC source, std::int32_t source_x, std::int32_t source_y) {
  HWND window = WindowOfDC(destination);
  if (window == nullptr) return 0;
  // Clip to the window's client area first, in 64 bits, then to the source section.
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  // With x = -10, width = 50 and a client width of 30, left is 0 and right is min(40, 30) = 30.
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, window->client_width);
  const std::int64_t bottom =
      std::min<std::int64_t>(std::int64_t{y} + height, window->client_height);
  if (right <= left || bottom <= top) return 1;
  // The offset from window to source coordinates: with x = -10 and source_x = 5, dx is 15, so
  // window column 0 reads source column 15.
  const std::int64_t dx = std::int64_t{source_x} - x, dy = std::int64_t{source_y} - y;
  const std::int64_t source_left = left + dx, source_top = top + dy;
  // The corners are narrowed to 32 bits below, so a rectangle that does not fit is refused first.
  if (source_left < INT32_MIN || source_top < INT32_MIN || right + dx > INT32_MAX ||
      bottom + dy > INT32_MAX)
    return 0;
  RECT area{static_cast<std::int32_t>(source_left), static_cast<std::int32_t>(source_top),
            static_cast<std::int32_t>(right + dx), static_cast<std::int32_t>(bottom + dy)};
  std::vector<std::uint32_t> pixels;
  if (!ReadSectionPixels(source, &area, pixels)) return IsMemoryDC(source) ? 1 : 0;
  // The target comes from `area` as it stands after the read, so pixels cut off at the section's
  // edge shift it: with dx = 15, an area starting at 20 lands at column 5.
  PutNativePixels(window, static_cast<std::int32_t>(area.left - dx),
                  static_cast<std::int32_t>(area.top - dy), area.right - area.left,
                  area.bottom - area.top, pixels.data());
  return 1;
}

}  // namespace

// Does not check the window, unlike GetDC; the copy routine is installed before the caller can
// have the context.
HDC WindowDC(HWND window) {
  SetWindowDCCopy(&CopyOntoWindow);
  return &window->dc;
}

HDC GetDC(HWND window) {
  return IsLiveWindow(window) ? WindowDC(window) : nullptr;
}

std::int32_t ReleaseDC(HWND window, HDC dc) {
  return IsLiveWindow(window) && dc == &window->dc ? 1 : 0;
}

std::int32_t SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  if (!IsLiveWindow(window)) return 0;
  std::vector<RECT> rectangles;
  if (region != nullptr) {
    // The first call, without a buffer, asks for the size; the second fills a buffer of that size.
    // Each failure up to there returns before the window's present shape is touched.
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) {
      SetPlatformError("SetWindowRgn: the handle is not a region");
      return 0;
    }
    std::vector<std::uint8_t> data(size);
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    if (GetRegionData(region, size, header) != size) return 0;
    rectangles.resize(header->rdh.nCount);
    std::copy_n(reinterpret_cast<const RECT*>(header->Buffer), rectangles.size(),
                rectangles.begin());
  }
  // The flag keeps an empty region, which has no rectangles, apart from a null one, which removes
  // the shape.
  SetNativeWindowShape(window, region != nullptr, rectangles.data(), rectangles.size());
  // Setting the region the window already owns must not delete it, since it is stored again on the
  // next line.
  if (window->shape != nullptr && window->shape != region) DeleteObject(window->shape);
  window->shape = region;
  if (redraw) window->paint_pending = true;
  return 1;
}
