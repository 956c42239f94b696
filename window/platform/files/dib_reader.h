#pragma once
// One bounds-checked reader of device-independent bitmaps, shared by the BMP picture loader
// and the cursor and icon loaders. It reads only the bytes it is given, checks every size
// before it allocates, and answers false for anything damaged or unsupported.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One colour table entry as a DIB stores it (blue first).
struct DibColor {
  std::uint8_t blue;
  std::uint8_t green;
  std::uint8_t red;
  std::uint8_t reserved;
};

// Compression codes of the info header.
constexpr std::uint32_t DIB_RGB = 0;
constexpr std::uint32_t DIB_RLE8 = 1;
constexpr std::uint32_t DIB_RLE4 = 2;
constexpr std::uint32_t DIB_BITFIELDS = 3;

// A decoded picture. Rows are stored top row first whatever the file's order.
struct DibImage {
  std::int32_t width = 0;
  std::int32_t height = 0;        // always positive
  bool top_down = false;          // the file stored its top row first
  std::uint32_t header_size = 0;  // 12, 40, 108 or 124
  std::uint16_t bits_per_pixel = 0;
  std::uint32_t compression = DIB_RGB;
  // The file's own colour table, as many entries as it declares (indexed pictures only).
  std::vector<DibColor> color_table;
  // Colour indices, width * height, for pictures of 8 bits per pixel or fewer; empty otherwise.
  std::vector<std::uint8_t> indices;
  // Every pixel as 0x00RRGGBB, width * height. An index past the colour table reads as black.
  std::vector<std::uint32_t> pixels;
  // Cursor and icon pictures only (ReadIconDib), width * height each, top row first:
  // the fourth byte of every 32-bit pixel (empty for other depths, and when a bit-field mask
  // covers that byte), and the 1-bit mask, 1 where the screen shows through (empty when the
  // bytes end before the whole mask).
  std::vector<std::uint8_t> alpha;
  std::vector<std::uint8_t> mask;
};

// Largest picture accepted, in pixels: 32 Mi pixels, 128 MiB as 32-bit pixels. A file may claim
// any size; nothing is allocated for one that is larger.
constexpr std::uint64_t DIB_DEFAULT_MAX_PIXELS = std::uint64_t{1} << 25;

// Why a BMP file was refused, for people who need to know (gelva2d-bmpregion).
struct DibRefusal {
  enum Kind {
    Loaded,       // nothing refused
    NotBmp,       // not a BMP file at all
    Damaged,      // cut short, or numbers that contradict each other
    Unsupported,  // sound, but of a kind this reader does not decode
  };
  Kind kind = Loaded;
  const char* what = "";  // in words: "the pixel data ends before the picture does"
};

// Decodes a BMP file (file header, info header, colour table, pixel data at the file header's
// offset). False for a file that is truncated, inconsistent, unsupported or larger than
// `max_pixels`; `image` is then left empty and, when `refusal` is given, it says why.
bool ReadBmpFile(std::span<const std::uint8_t> file, DibImage& image,
                 std::uint64_t max_pixels = DIB_DEFAULT_MAX_PIXELS, DibRefusal* refusal = nullptr);

// Decodes a packed DIB (info header, colour table, then the pixel data right after it), the
// form pictures take inside cursor and icon files.
bool ReadPackedDib(std::span<const std::uint8_t> dib, DibImage& image,
                   std::uint64_t max_pixels = DIB_DEFAULT_MAX_PIXELS);

// Decodes a picture of a cursor or icon file: a packed DIB whose header counts twice the
// picture's height, the colour image followed by a 1-bit mask of the same size, rows padded to
// 32 bits, both in the header's row order. `image` gets the colour image (height halved), the
// alpha bytes of 32-bit pixels and the mask. False for a picture that is damaged, run-length
// compressed, of an odd header height, wider or taller than `max_side` or larger than
// `max_pixels`; `image` is then left empty. A missing or cut mask is not an error here: it
// leaves `image.mask` empty, for the caller to decide.
bool ReadIconDib(std::span<const std::uint8_t> dib, DibImage& image, std::int32_t max_side,
                 std::uint64_t max_pixels);
