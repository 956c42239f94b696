/*
 * Turns a bitmap into a region covering the pixels outside a window of key colours. The picture is
 * loaded with a palette and copied into a 32-bit section, so that a single scan serves different
 * source depths. The scan cuts each row into runs, which the builder gathers as rectangles in a
 * global memory block, turns into regions batch by batch and merges into one. A failed step gives
 * a null region; a region that is returned belongs to the caller.
 */
#include "imagebutton/bitmap_region.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "window/platform/gdi/bitmap.h"
#include "window/platform/gdi/global_memory.h"
#include "window/platform/gdi/objects.h"
#include "window/platform/gdi/palette.h"
#include "window/platform/gdi/region.h"

namespace {

constexpr std::size_t HEADER_BYTES = sizeof(RGNDATAHEADER);  // 32
constexpr std::size_t RECT_BYTES = sizeof(RECT);             // 16

std::size_t BlockBytes(std::uint32_t max_rects) {
  return HEADER_BYTES + RECT_BYTES * max_rects;
}

// The palette of an indexed picture: its colour table in 256 entries, black past the table.
HPALETTE PaletteFromColorTable(HBITMAP bitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return nullptr;
  // GetDIBColorTable reads the table of the DIB section selected into the context, so the bitmap
  // goes in first and comes out again before the context is deleted.
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  RGBQUAD table[256] = {};
  GetDIBColorTable(dc, 0, 256, table);
  // LOGPALETTE already contains one entry, so 255 more make room for 256.
  std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* description = reinterpret_cast<LOGPALETTE*>(block.data());
  description->palVersion = 0x300;
  description->palNumEntries = 256;
  for (int i = 0; i < 256; ++i)
    description->palPalEntry[i] =
        PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  HPALETTE palette = CreatePalette(description);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return palette;
}

// The rectangle block and the region built from it so far.
struct RegionBuilder {
  HGLOBAL block = nullptr;
  std::uint8_t* data = nullptr;  // the locked block
  // Capacity of the block in rectangles; Append raises it, and it stays raised after a batch is
  // flushed.
  std::uint32_t max_rects = ALLOC_UNIT;
  RGNDATAHEADER header{};
  HRGN result = nullptr;

  // The bound starts inverted, left and top at the maximum and right and bottom at 0, so the first
  // rectangle's min and max replace it.
  void ResetHeader() {
    header = RGNDATAHEADER{static_cast<DWORD>(HEADER_BYTES), RDH_RECTANGLES, 0, 0,
                           RECT{INT32_MAX, INT32_MAX, 0, 0}};
  }

  bool Start() {
    block = GlobalAlloc(GMEM_MOVEABLE, BlockBytes(max_rects));
    if (block == nullptr) return false;
    data = static_cast<std::uint8_t*>(GlobalLock(block));
    ResetHeader();
    return data != nullptr;
  }

  // Makes a region of the rectangles gathered and merges it into the result.
  bool Flush() {
    std::memcpy(data, &header, sizeof header);
    HRGN batch = ExtCreateRegion(nullptr, static_cast<DWORD>(BlockBytes(max_rects)),
                                 reinterpret_cast<const RGNDATA*>(data));
    if (batch == nullptr) return false;
    if (result == nullptr) {
      // The first batch becomes the result itself and so must not be deleted here.
      result = batch;
      return true;
    }
    const bool merged = CombineRgn(result, result, batch, RGN_OR) != REGION_ERROR;
    // CombineRgn has written the union into result, so the batch is released whether or not the
    // merge worked.
    DeleteObject(batch);
    return merged;
  }

  // Adds the run from x0 up to but not including x as a rectangle one pixel high. False means that
  // memory or a merge failed; the caller must then stop and call Finish.
  bool Append(std::int32_t x0, std::int32_t y, std::int32_t x) {
    if (header.nCount >= max_rects) {
      // The block may move when resized, so it is unlocked first and the old pointer dropped. With
      // data null, Finish does not unlock it a second time if the resize fails.
      GlobalUnlock(block);
      data = nullptr;
      if (GlobalReAlloc(block, BlockBytes(max_rects + ALLOC_UNIT), GMEM_MOVEABLE) == nullptr)
        return false;
      max_rects += ALLOC_UNIT;
      data = static_cast<std::uint8_t*>(GlobalLock(block));
      if (data == nullptr) return false;
    }
    const RECT rect{x0, y, x, y + 1};
    std::memcpy(data + HEADER_BYTES + RECT_BYTES * header.nCount, &rect, sizeof rect);
    RECT& bound = header.rcBound;
    bound = RECT{std::min(bound.left, x0), std::min(bound.top, y), std::max(bound.right, x),
                 std::max(bound.bottom, y + 1)};
    ++header.nCount;
    if (header.nCount == REGION_BATCH) {
      if (!Flush()) return false;
      // The next batch overwrites the block from its front; the rectangles just flushed live on in
      // result.
      ResetHeader();
    }
    return true;
  }

  // Frees the block; on failure also the region built so far.
  void Finish(bool failed) {
    if (data != nullptr) GlobalUnlock(block);
    if (block != nullptr) GlobalFree(block);
    if (failed && result != nullptr) DeleteObject(result);
    if (failed) result = nullptr;
  }
};

// Scans the 32-bit pixels (bottom-up rows `stride` bytes apart, 0x00RRGGBB) from the top row
// down and appends every run of pixels outside the key window.
bool ScanRuns(const std::uint8_t* bits, std::int32_t width, std::int32_t height, std::size_t stride,
              DWORD key, BYTE tolerance, RegionBuilder& builder) {
  // The key holds red in its low byte, whereas the pixels hold blue there, so channels are matched
  // one by one. The window reaches only upwards from the key: red 240 with tolerance 32 accepts
  // 240 to 255, as 272 is capped.
  const std::uint32_t low_red = key & 0xFF;
  const std::uint32_t low_green = (key >> 8) & 0xFF;
  const std::uint32_t low_blue = (key >> 16) & 0xFF;
  const std::uint32_t high_red = std::min<std::uint32_t>(low_red + tolerance, 255);
  const std::uint32_t high_green = std::min<std::uint32_t>(low_green + tolerance, 255);
  const std::uint32_t high_blue = std::min<std::uint32_t>(low_blue + tolerance, 255);
  for (std::int32_t y = 0; y < height; ++y) {
    // The top image row is the last one in memory; each next row lies one stride lower.
    const std::uint8_t* row = bits + stride * static_cast<std::size_t>(height - 1 - y);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(row);
    std::int32_t x = 0;
    // In a row of 6 pixels with key colours at 0 and 3, the first pass finds an empty run and
    // appends nothing, the second appends 1 to 3 and the third 4 to 6, right ends excluded.
    while (x < width) {
      const std::int32_t x0 = x;
      while (x < width) {
        const std::uint32_t p = pixels[x];
        const std::uint32_t red = (p >> 16) & 0xFF;
        const std::uint32_t green = (p >> 8) & 0xFF;
        const std::uint32_t blue = p & 0xFF;
        const bool transparent = red >= low_red && red <= high_red && green >= low_green &&
                                 green <= high_green && blue >= low_blue && blue <= high_blue;
        if (transparent) break;
        ++x;
      }
      if (x > x0 && !builder.Append(x0, y, x)) return false;
      ++x;  // the transparent pixel that ended the run
    }
  }
  return true;
}

}  // namespace

// On success the caller must delete both the bitmap and *PAL; when loading fails *PAL is left
// untouched. LR_CREATEDIBSECTION keeps the picture a DIB section, which reading its colour table
// requires.
HBITMAP LOADBMPFROMFILE(const char* FILENAME, HPALETTE* PAL) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageA(nullptr, FILENAME, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (bitmap == nullptr) return nullptr;
  BITMAP bm{};
  GetObjectA(bitmap, sizeof bm, &bm);
  if (bm.bmPlanes * bm.bmBitsPixel <= 8) {
    *PAL = PaletteFromColorTable(bitmap);
  } else {
    // The screen's halftone palette: the same for every context on this platform.
    *PAL = CreateHalftonePalette(nullptr);
  }
  return bitmap;
}

// Borrows in_bmp and pal, which the caller still has to delete.
HRGN RegionFromBitmap(HBITMAP in_bmp, HPALETTE pal, DWORD TRANSCOLOR, BYTE TOLERANCE) {
  HDC mem_dc = CreateCompatibleDC(nullptr);
  if (mem_dc == nullptr) return nullptr;
  BITMAP bm{};
  GetObjectA(in_bmp, sizeof bm, &bm);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = bm.bmHeight;  // positive: bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits32 = nullptr;
  HBITMAP section = CreateDIBSection(mem_dc, &info, DIB_RGB_COLORS, &bits32, nullptr, 0);
  if (section == nullptr) {
    DeleteDC(mem_dc);
    return nullptr;
  }
  const HGDIOBJ previous_bitmap = SelectObject(mem_dc, section);

  // Converts the picture to 32 bits through its own palette.
  bool converted = false;
  // Without this context converted stays false, which skips the scan and leads to a null result.
  if (HDC temp_dc = CreateCompatibleDC(nullptr); temp_dc != nullptr) {
    const HGDIOBJ temp_previous = SelectObject(temp_dc, in_bmp);
    const HPALETTE temp_palette = SelectPalette(temp_dc, pal, 1);
    RealizePalette(temp_dc);
    converted = BitBlt(mem_dc, 0, 0, bm.bmWidth, bm.bmHeight, temp_dc, 0, 0, SRCCOPY) != 0;
    if (temp_palette != nullptr) SelectPalette(temp_dc, temp_palette, 0);
    SelectObject(temp_dc, temp_previous);
    DeleteDC(temp_dc);
  }

  BITMAP bm32{};
  GetObjectA(section, sizeof bm32, &bm32);
  while (bm32.bmWidthBytes % 4 != 0) ++bm32.bmWidthBytes;

  RegionBuilder builder;
  // Each step runs only if those before it succeeded. Finish runs in either case; if the builder
  // never started, its block and data are null and there is nothing to free.
  bool ok = converted && builder.Start() &&
            ScanRuns(static_cast<const std::uint8_t*>(bm32.bmBits), bm32.bmWidth, bm32.bmHeight,
                     static_cast<std::size_t>(bm32.bmWidthBytes), TRANSCOLOR, TOLERANCE, builder);
  // The last batch, also when it holds no rectangle: an all-key picture gives an empty region.
  ok = ok && builder.Flush();
  builder.Finish(!ok);

  // A bitmap cannot be deleted while it is selected into a context, so the previous one goes back
  // first.
  SelectObject(mem_dc, previous_bitmap);
  DeleteObject(section);
  DeleteDC(mem_dc);
  return builder.result;
}

HRGN BITMAPTOREGION(const char* BMPNAME, DWORD TRANSCOLOR, BYTE TOLERANCE) {
  HPALETTE pal = nullptr;
  HBITMAP in_bmp = LOADBMPFROMFILE(BMPNAME, &pal);
  if (in_bmp == nullptr) return nullptr;
  HRGN region = RegionFromBitmap(in_bmp, pal, TRANSCOLOR, TOLERANCE);
  DeleteObject(pal);
  DeleteObject(in_bmp);
  return region;
}
