// libFuzzer target: any bytes as a BMP file (and as a packed DIB) through the DIB reader, then,
// for a picture that decodes, through the bitmap-to-region scan. The region must hold exactly
// the pixels outside the key window, and every object made on the way must be released.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "imagebutton/bitmap_region.h"
#include "imagebutton/region_rows.h"
#include "window/platform/files/dib_reader.h"
#include "window/platform/gdi/bitmap.h"
#include "window/platform/gdi/global_memory.h"
#include "window/platform/gdi/objects.h"
#include "window/platform/gdi/palette.h"
#include "window/platform/gdi/region.h"

namespace {

// Keeps each run quick: a file may still claim a huge picture, which must then be refused.
constexpr std::uint64_t FUZZ_MAX_PIXELS = std::uint64_t{1} << 14;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The same bytes as a packed picture, the form inside cursor and icon files.
  DibImage packed;
  if (ReadPackedDib(std::span(data, size), packed, FUZZ_MAX_PIXELS))
    Check(packed.width > 0 && packed.height > 0 &&
          packed.pixels.size() == static_cast<std::size_t>(packed.width) * packed.height);
  else
    Check(packed.pixels.empty());

  DibImage image;
  const bool decoded = ReadBmpFile(std::span(data, size), image, FUZZ_MAX_PIXELS);
  if (!decoded) {
    Check(image.pixels.empty() && image.width == 0);
    return 0;
  }
  Check(image.width > 0 && image.height > 0);
  Check(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height);
  Check(LiveGdiObjectCount() == 0 && LiveGlobalBlockCount() == 0);

  HBITMAP bitmap = CreateBitmapFromDib(image);
  Check(bitmap != nullptr);
  HPALETTE palette = CreateHalftonePalette(nullptr);
  // The key and tolerance come from the file's last bytes, so the fuzzer steers them too.
  const DWORD key =
      size >= 4 ? (data[size - 4] | (data[size - 3] << 8) | (data[size - 2] << 16)) : 0x00FF00FF;
  const BYTE tolerance = data[size - 1];
  HRGN region = RegionFromBitmap(bitmap, palette, key, tolerance);
  Check(region != nullptr);
  // Every pixel is in the region exactly when it is outside the key window, and the region
  // reads back as the runs of such pixels, row by row.
  const std::uint32_t low[3] = {key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF};
  std::vector<RECT> runs;
  for (std::int32_t y = 0; y < image.height; ++y) {
    std::int32_t start = -1;
    for (std::int32_t x = 0; x <= image.width; ++x) {
      bool transparent = true;
      if (x < image.width) {
        const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
        const std::uint32_t channel[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
        for (int c = 0; c < 3; ++c)
          transparent = transparent && channel[c] >= low[c] && channel[c] <= low[c] + tolerance;
        Check((PtInRegion(region, x, y) != 0) == !transparent);
      }
      if (!transparent && start < 0) start = x;
      if (transparent && start >= 0) {
        runs.push_back(RECT{start, y, x, y + 1});
        start = -1;
      }
    }
  }
  const std::vector<RECT> rows = RegionRows(region);
  Check(rows.size() == runs.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    Check(rows[i].left == runs[i].left && rows[i].top == runs[i].top &&
          rows[i].right == runs[i].right && rows[i].bottom == runs[i].bottom);
  Check(DeleteObject(region) && DeleteObject(palette) && DeleteObject(bitmap));
  Check(LiveGdiObjectCount() == 0 && LiveGlobalBlockCount() == 0);
  return 0;
}
