/*
 * Keeps bitmaps as rows of packed pixels in 1 to 32 bits, fills them from a caller's header block
 * or a decoded BMP file, and copies rectangles between them. Creation by either route ends in
 * NewSection, which registers the bitmap and hands back its handle. Device contexts lead to a
 * bitmap through SelectedBitmap, so drawing needs one selected first. Copies go pixel by pixel
 * through ReadPixel and WritePixel, with 0x00RRGGBB as the common form between depths. A copy to a
 * window's context goes to the function that SetWindowDCCopy stored.
 */
#include "window/platform/gdi/bitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "window/platform/files/dib_reader.h"
#include "window/platform/files/file_bytes.h"
#include "window/platform/gdi/internal.h"
#include "window/platform/gdi/objects.h"

namespace {

// ReadPixel and WritePixel treat a depth without a case of its own as 32 bits, so a depth added
// here needs a case in both.
bool SupportedDepth(std::uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// A zeroed section; null when the size is not acceptable or memory runs out.
HBITMAP NewSection(std::int32_t width, std::int32_t height, std::uint16_t bits_per_pixel,
                   bool top_down, std::vector<RGBQUAD> table) {
  if (width <= 0 || height <= 0 || !SupportedDepth(bits_per_pixel)) return nullptr;
  // Multiplied in 64 bits, so two large 32-bit sides cannot wrap round to a small product, and
  // checked before the pixels are allocated.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) >
      DIB_DEFAULT_MAX_PIXELS)
    return nullptr;
  GdiBitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.bits_per_pixel = bits_per_pixel;
  bitmap.top_down = top_down;
  // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes for 9 used.
  bitmap.stride = (static_cast<std::size_t>(width) * bits_per_pixel + 31) / 32 * 4;
  bitmap.color_table = std::move(table);
  try {
    bitmap.bits.assign(bitmap.stride * static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return static_cast<HBITMAP>(AddObject(std::move(bitmap)));
}

// The first byte of image row `y` (0 is the top row).
std::uint8_t* RowOf(GdiBitmap& bitmap, std::int32_t y) {
  // A bottom-up bitmap stores its last image row first: with height 10, image row 0 is stored row
  // 9.
  const std::int32_t stored = bitmap.top_down ? y : bitmap.height - 1 - y;
  return bitmap.bits.data() + static_cast<std::size_t>(stored) * bitmap.stride;
}

// An index past the table gives black, as the DIB reader does, so short tables need no padding.
std::uint32_t TableColor(const GdiBitmap& bitmap, std::uint32_t index) {
  if (index >= bitmap.color_table.size()) return 0;
  const RGBQUAD& c = bitmap.color_table[index];
  return (std::uint32_t{c.rgbRed} << 16) | (std::uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
}

// Pixel (x, y) as 0x00RRGGBB.
std::uint32_t ReadPixel(GdiBitmap& bitmap, std::int32_t x, std::int32_t y) {
  const std::uint8_t* row = RowOf(bitmap, y);
  const auto ux = static_cast<std::size_t>(x);
  switch (bitmap.bits_per_pixel) {
    case 1:
      // The leftmost pixel sits in the highest bit: x = 10 is byte 1, shifted right by 5.
      return TableColor(bitmap, (row[ux / 8] >> (7 - ux % 8)) & 1);
    case 4:
      return TableColor(bitmap, (row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0x0F);
    case 8:
      return TableColor(bitmap, row[ux]);
    case 16: {
      const std::uint32_t p = row[2 * ux] | (row[2 * ux + 1] << 8);
      // Stretches 5 bits to 0..255, truncating: 16 gives 131 and 31 gives 255. WritePixel's shift
      // by 3 turns each result back into the same 5 bits.
      const auto scale = [](std::uint32_t v) { return v * 255 / 31; };
      return (scale((p >> 10) & 31) << 16) | (scale((p >> 5) & 31) << 8) | scale(p & 31);
    }
    case 24:
      return (std::uint32_t{row[3 * ux + 2]} << 16) | (std::uint32_t{row[3 * ux + 1]} << 8) |
             row[3 * ux];
    default: {
      std::uint32_t p;
      std::memcpy(&p, row + 4 * ux, 4);
      // The fourth byte is dropped, so callers get plain 0x00RRGGBB.
      return p & 0x00FFFFFF;
    }
  }
}

// The colour table entry nearest to `rgb` (squared distance; the first of equals).
std::uint8_t NearestIndex(const GdiBitmap& bitmap, std::uint32_t rgb) {
  std::uint8_t best = 0;
  std::int64_t best_distance = INT64_MAX;
  // Stops at 256 entries because the answer must fit a byte. An empty table leaves index 0.
  for (std::size_t i = 0; i < bitmap.color_table.size() && i < 256; ++i) {
    const RGBQUAD& c = bitmap.color_table[i];
    const std::int64_t dr = static_cast<std::int64_t>((rgb >> 16) & 0xFF) - c.rgbRed;
    const std::int64_t dg = static_cast<std::int64_t>((rgb >> 8) & 0xFF) - c.rgbGreen;
    const std::int64_t db = static_cast<std::int64_t>(rgb & 0xFF) - c.rgbBlue;
    const std::int64_t distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<std::uint8_t>(i);
    }
  }
  return best;
}

// Stores 0x00RRGGBB in the bitmap's own depth. At 8 bits or fewer the colour becomes the nearest
// table entry, searched for again at each pixel.
void WritePixel(GdiBitmap& bitmap, std::int32_t x, std::int32_t y, std::uint32_t rgb) {
  std::uint8_t* row = RowOf(bitmap, y);
  const auto ux = static_cast<std::size_t>(x);
  switch (bitmap.bits_per_pixel) {
    case 1: {
      // Only this pixel's bit may change, as up to seven neighbours share the byte: x = 10 gives
      // 0x80 >> 2 = 0x20 in byte 1.
      const auto bit = static_cast<std::uint8_t>(0x80 >> (ux % 8));
      if (NearestIndex(bitmap, rgb) & 1)
        row[ux / 8] |= bit;
      else
        row[ux / 8] &= static_cast<std::uint8_t>(~bit);
      break;
    }
    case 4: {
      const std::uint8_t index = NearestIndex(bitmap, rgb) & 0x0F;
      // Even columns take the high half of the byte, odd ones the low half; the other half is
      // kept.
      row[ux / 2] = ux % 2 == 0 ? static_cast<std::uint8_t>((row[ux / 2] & 0x0F) | (index << 4))
                                : static_cast<std::uint8_t>((row[ux / 2] & 0xF0) | index);
      break;
    }
    case 8:
      row[ux] = NearestIndex(bitmap, rgb);
      break;
    case 16: {
      // Keeps the top five bits of each channel, red highest, and stores the low byte first, as
      // ReadPixel expects.
      const std::uint32_t p =
          (((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) | ((rgb >> 3) & 31);
      row[2 * ux] = static_cast<std::uint8_t>(p);
      row[2 * ux + 1] = static_cast<std::uint8_t>(p >> 8);
      break;
    }
    case 24:
      row[3 * ux] = static_cast<std::uint8_t>(rgb);
      row[3 * ux + 1] = static_cast<std::uint8_t>(rgb >> 8);
      row[3 * ux + 2] = static_cast<std::uint8_t>(rgb >> 16);
      break;
    default:
      // Writes all four bytes, so the pixel's fourth byte becomes that of `rgb`, which is 0 for
      // the colours BitBlt passes.
      std::memcpy(row + 4 * ux, &rgb, 4);
      break;
  }
}

GdiBitmap* SelectedBitmap(HDC dc) {
  const GdiMemoryDC* context = FindObject<GdiMemoryDC>(dc);
  return context != nullptr ? FindObject<GdiBitmap>(context->bitmap) : nullptr;
}

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
  // Cleared before any check, so a refused call leaves the caller with null.
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || section != nullptr || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // INT32_MIN is refused because the height is negated below and its positive counterpart does not
  // fit 32 bits.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB ||
      !SupportedDepth(h.biBitCount) || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
    return nullptr;
  std::vector<RGBQUAD> table;
  if (h.biBitCount <= 8) {
    const std::uint32_t full = 1u << h.biBitCount;
    if (h.biClrUsed > full) return nullptr;
    // No declared count means a full table: 4 bits with biClrUsed 0 reads 16 entries. The copy
    // starts at biSize, not at the structure's size, because longer headers are accepted.
    table.resize(h.biClrUsed != 0 ? h.biClrUsed : full);
    // The table follows the header in the caller's block, which is as long as it declares.
    std::memcpy(table.data(), reinterpret_cast<const std::uint8_t*>(info) + h.biSize,
                table.size() * sizeof(RGBQUAD));
  }
  const bool top_down = h.biHeight < 0;
  HBITMAP bitmap = NewSection(h.biWidth, top_down ? -h.biHeight : h.biHeight, h.biBitCount,
                              top_down, std::move(table));
  // The address comes from the registered object, since NewSection moved its local bitmap into it.
  // It points into the vector's storage, so `bits` must not be resized while a caller holds it.
  if (bitmap != nullptr && bits != nullptr) *bits = FindObject<GdiBitmap>(bitmap)->bits.data();
  return bitmap;
}

// Indexed pictures keep their depth and table; deeper ones become 32 bits. The section is always
// bottom-up, and RowOf does the flip from the image's top-first rows.
HBITMAP CreateBitmapFromDib(const DibImage& image) {
  const bool indexed = image.bits_per_pixel <= 8;
  std::vector<RGBQUAD> table;
  for (const DibColor& c : image.color_table) table.push_back(RGBQUAD{c.blue, c.green, c.red, 0});
  HBITMAP handle = NewSection(image.width, image.height, indexed ? image.bits_per_pixel : 32, false,
                              std::move(table));
  GdiBitmap* bitmap = FindObject<GdiBitmap>(handle);
  if (bitmap == nullptr) return nullptr;
  for (std::int32_t y = 0; y < image.height; ++y) {
    std::uint8_t* row = RowOf(*bitmap, y);
    const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    for (std::int32_t x = 0; x < image.width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      if (!indexed) {
        std::memcpy(row + 4 * ux, &image.pixels[first + ux], 4);
        continue;
      }
      // Indices are stored as they are, also those past a short colour table.
      const std::uint8_t index = image.indices[first + ux];
      // Combining with OR is enough because NewSection zeroed the bytes: 4-bit indices 3 and 10
      // make 0x3A.
      switch (image.bits_per_pixel) {
        case 1:
          row[ux / 8] = static_cast<std::uint8_t>(row[ux / 8] | ((index & 1) << (7 - ux % 8)));
          break;
        case 4:
          row[ux / 2] =
              static_cast<std::uint8_t>(row[ux / 2] | ((index & 0x0F) << (ux % 2 == 0 ? 4 : 0)));
          break;
        default:
          row[ux] = index;
          break;
      }
    }
  }
  return handle;
}

HANDLE LoadImageA(HINSTANCE, const char* name, UINT type, std::int32_t width, std::int32_t height,
                  UINT flags) {
  // Only bitmaps from files at their own size are loaded; a requested width or height is refused,
  // not scaled.
  if (name == nullptr || type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE) || width != 0 ||
      height != 0)
    return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(name, bytes, BMP_FILE_MAX_BYTES)) return nullptr;
  DibImage image;
  // The decoder allocates its pixels without catching failure itself, so running out of memory is
  // turned into null here.
  try {
    if (!ReadBmpFile(bytes, image)) return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return CreateBitmapFromDib(image);
}

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
  const GdiBitmap* bitmap = SelectedBitmap(dc);
  // Checking `start` first keeps the unsigned subtraction below from wrapping. With 16 entries,
  // start 10 and count 20, 6 are copied.
  if (bitmap == nullptr || colors == nullptr || start >= bitmap->color_table.size()) return 0;
  const std::size_t copied = std::min<std::size_t>(count, bitmap->color_table.size() - start);
  std::memcpy(colors, bitmap->color_table.data() + start, copied * sizeof(RGBQUAD));
  return static_cast<UINT>(copied);
}

namespace {
// While this is null, BitBlt answers 0 for a context without a bitmap.
WindowDCCopy g_window_dc_copy = nullptr;
}  // namespace

void SetWindowDCCopy(WindowDCCopy copy) {
  g_window_dc_copy = copy;
}

// Clips `area` in place, so the caller learns which part was read, then fills `pixels` row by row
// from the top. When nothing remains it answers false with `area` already changed and `pixels`
// untouched.
bool ReadSectionPixels(HDC source, RECT* area, std::vector<std::uint32_t>& pixels) {
  GdiBitmap* in = SelectedBitmap(source);
  if (in == nullptr || area == nullptr) return false;
  area->left = std::max<std::int32_t>(area->left, 0);
  area->top = std::max<std::int32_t>(area->top, 0);
  area->right = std::min(area->right, in->width);
  area->bottom = std::min(area->bottom, in->height);
  if (area->right <= area->left || area->bottom <= area->top) return false;
  pixels.clear();
  pixels.reserve(static_cast<std::size_t>(area->right - area->left) *
                 static_cast<std::size_t>(area->bottom - area->top));
  for (std::int32_t row = area->top; row < area->bottom; ++row)
    for (std::int32_t column = area->left; column < area->right; ++column)
      pixels.push_back(ReadPixel(*in, column, row));
  return true;
}

BOOL BitBlt(HDC destination, std::int32_t x, std::int32_t y, std::int32_t width,
            std::int32_t height, HDC source, std::int32_t source_x, std::int32_t source_y,
            DWORD operation) {
  GdiBitmap* out = SelectedBitmap(destination);
  // Not a memory context: a window's, which the window system paints.
  if (out == nullptr && !IsMemoryDC(destination) && g_window_dc_copy != nullptr &&
      operation == SRCCOPY && width >= 0 && height >= 0)
    return g_window_dc_copy(destination, x, y, width, height, source, source_x, source_y);
  if (out == nullptr || width < 0 || height < 0) return 0;
  // The two fills need no source, so `in` stays null for them and is read only when `copy` is set.
  const bool copy = operation == SRCCOPY;
  if (!copy && operation != BLACKNESS && operation != WHITENESS) return 0;
  GdiBitmap* in = copy ? SelectedBitmap(source) : nullptr;
  if (copy && in == nullptr) return 0;
  // Clip in 64 bits: the caller's numbers may be anything.
  std::int64_t left = x, top = y, right = std::int64_t{x} + width,
               bottom = std::int64_t{y} + height;
  // The distance from a destination column to its source column: x = 4 and source_x = 10 give 6.
  const std::int64_t dx = copy ? std::int64_t{source_x} - x : 0;
  const std::int64_t dy = copy ? std::int64_t{source_y} - y : 0;
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, out->width);
  bottom = std::min<std::int64_t>(bottom, out->height);
  if (copy) {
    // Keeps column + dx inside the source: with dx = 6 and a source 20 wide, columns run from -6
    // up to, not including, 14.
    left = std::max(left, -dx);
    top = std::max(top, -dy);
    right = std::min(right, in->width - dx);
    bottom = std::min(bottom, in->height - dy);
  }
  // A rectangle clipped to nothing skips the loops and still counts as success.
  for (std::int64_t row = top; row < bottom; ++row)
    for (std::int64_t column = left; column < right; ++column) {
      const std::uint32_t rgb = copy ? ReadPixel(*in, static_cast<std::int32_t>(column + dx),
                                                 static_cast<std::int32_t>(row + dy))
                                     : (operation == WHITENESS ? 0x00FFFFFFu : 0u);
      WritePixel(*out, static_cast<std::int32_t>(column), static_cast<std::int32_t>(row), rgb);
    }
  return 1;
}
