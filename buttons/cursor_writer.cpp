/*
 * Builds .cur, .ico and .ani files in memory as byte vectors. WriteCursorDirectory encodes every
 * picture first, as a bitmap or through libpng, because the directory entries ahead of the images
 * need their sizes and offsets. WriteAnimatedCursor wraps finished files of that kind in RIFF
 * chunks and fills in the outer sizes once the content is there. An encoder that cannot represent
 * a picture returns nothing, which makes the whole directory an empty vector.
 */
#include "buttons/cursor_writer.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Overwrites four bytes that are already in `out`, for sizes known only after the content has been
// appended.
void Set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The array type admits a literal of exactly four characters plus its terminator, which is not
// written. This is why "seq " carries a trailing blank.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The depth for the headers and the directory entry; PNG counts as 32.
std::uint16_t BitsOf(CursorPictureFormat format) {
  switch (format) {
    case CursorPictureFormat::kBits1:
      return 1;
    case CursorPictureFormat::kBits4:
      return 4;
    case CursorPictureFormat::kBits8:
      return 8;
    case CursorPictureFormat::kBits24:
      return 24;
    case CursorPictureFormat::kBits32:
    case CursorPictureFormat::kPng:
      return 32;
  }
  return 32;
}

// Bytes per bitmap row, rounded up to whole 32-bit units: 33 pixels at 1 bit give (33 + 31) / 32 *
// 4 = 8.
std::size_t Stride(std::int32_t width, std::uint32_t bits) {
  return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

// Sets pixel `x` of a packed row of `bits` per pixel (at most 8) to `value`.
void PackIndex(std::uint8_t* row, std::int32_t x, std::uint32_t bits, std::uint32_t value) {
  // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0. The
  // value is ORed in, so the row must start out zeroed and each pixel be set once.
  const std::size_t bit = static_cast<std::size_t>(x) * bits;
  row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - bits - bit % 8));
}

// A packed DIB: info header (height doubled), colour table, colour image, mask; bottom-up.
std::optional<std::vector<std::uint8_t>> EncodeDib(const CursorPicture& picture) {
  const std::uint32_t bits = BitsOf(picture.format);
  const std::size_t count = picture.argb.size();
  if (!picture.invert.empty() && picture.invert.size() != count) return std::nullopt;
  std::vector<std::uint32_t> colour(count);  // 0xAARRGGBB as stored in the colour image
  std::vector<std::uint8_t> masked(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t pixel = picture.argb[i];
    const std::uint32_t alpha = pixel >> 24;
    const bool inverted = !picture.invert.empty() && picture.invert[i] != 0;
    if (inverted && alpha != 0) return std::nullopt;
    // The mask has one bit per pixel, so partial transparency can be stored only in the alpha byte
    // of 32-bit images.
    if (bits < 32 && alpha != 0 && alpha != 255) return std::nullopt;
    masked[i] = alpha == 0 ? 1 : 0;
    if (inverted)
      colour[i] = 0x00FFFFFF;
    else if (bits < 32)
      colour[i] = alpha == 0 ? 0 : pixel & 0x00FFFFFF;
    else
      colour[i] = pixel;
  }

  // Colours enter in order of first appearance, and the black under transparent pixels counts as
  // one. At 1 bit, yellow, black and transparent fit in two entries; yellow, grey and transparent
  // need three and are refused.
  std::vector<std::uint32_t> table;
  if (bits <= 8) {
    for (std::uint32_t c : colour)
      if (std::find(table.begin(), table.end(), c) == table.end()) table.push_back(c);
    if (table.size() > (std::size_t{1} << bits)) return std::nullopt;
    // Filled up with black to the full 2, 16 or 256 entries, as the zero colour count in the
    // header promises.
    table.resize(std::size_t{1} << bits, 0);
  }

  const std::int32_t width = picture.width;
  const std::int32_t height = picture.height;
  const std::size_t colour_stride = Stride(width, bits);
  const std::size_t mask_stride = Stride(width, 1);
  std::vector<std::uint8_t> out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height) * 2);
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, 0);  // uncompressed
  // Both images count towards the size, the colour rows and the mask rows.
  Put32(out, static_cast<std::uint32_t>((colour_stride + mask_stride) * height));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);  // a full colour table
  Put32(out, 0);
  for (std::uint32_t c : table) Put32(out, c & 0x00FFFFFF);

  const std::size_t colour_at = out.size();
  const std::size_t mask_at = colour_at + colour_stride * height;
  // The zero fill matters: PackIndex only sets bits, and the row padding is never written.
  out.resize(mask_at + mask_stride * height, 0);
  for (std::int32_t y = 0; y < height; ++y) {
    // Flips the picture: at height 32, row 0 goes to file row 31.
    const std::size_t file_row = static_cast<std::size_t>(height - 1 - y);
    std::uint8_t* row = out.data() + colour_at + file_row * colour_stride;
    std::uint8_t* mask = out.data() + mask_at + file_row * mask_stride;
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const std::uint32_t c = colour[i];
      if (bits <= 8) {
        // The search cannot miss, since the table was built from these same colours. It stops at
        // the first match, so the black filler entries do no harm.
        const auto index = std::find(table.begin(), table.end(), c) - table.begin();
        PackIndex(row, x, bits, static_cast<std::uint32_t>(index));
      } else {
        std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
        p[0] = static_cast<std::uint8_t>(c);
        p[1] = static_cast<std::uint8_t>(c >> 8);
        p[2] = static_cast<std::uint8_t>(c >> 16);
        if (bits == 32) p[3] = static_cast<std::uint8_t>(c >> 24);
      }
      if (masked[i]) PackIndex(mask, x, 1, 1);
    }
  }
  return out;
}

// PNG has no separate mask, so a picture with inverted pixels is refused.
std::optional<std::vector<std::uint8_t>> EncodePng(const CursorPicture& picture) {
  if (!picture.invert.empty()) return std::nullopt;
  std::vector<std::uint8_t> argb;
  argb.reserve(picture.argb.size() * 4);
  // Alpha first, byte by byte, matches PNG_FORMAT_ARGB on any machine's byte order.
  for (std::uint32_t p : picture.argb)
    for (int shift : {24, 16, 8, 0}) argb.push_back(static_cast<std::uint8_t>(p >> shift));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_ARGB;
  png_alloc_size_t size = 0;
  // Without a buffer libpng only reports the size needed; the second call does the writing. The
  // row stride of 0 means rows without gaps.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, argb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(size);
  const bool written =
      png_image_write_to_memory(&image, out.data(), &size, 0, argb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!written) return std::nullopt;
  // The second call leaves the number of bytes really written in `size`.
  out.resize(size);
  return out;
}

}  // namespace

std::vector<std::uint8_t> WriteCursorDirectory(const std::vector<CursorPicture>& pictures,
                                               bool icon_type) {
  // The directory stores its count in 16 bits.
  if (pictures.empty() || pictures.size() > 0xFFFF) return {};
  std::vector<std::vector<std::uint8_t>> images;
  for (const CursorPicture& picture : pictures) {
    if (picture.width <= 0 || picture.height <= 0 || picture.width > 0xFFFF ||
        picture.height > 0xFFFF ||
        picture.argb.size() != static_cast<std::size_t>(picture.width) * picture.height)
      return {};
    std::optional<std::vector<std::uint8_t>> image =
        picture.format == CursorPictureFormat::kPng ? EncodePng(picture) : EncodeDib(picture);
    if (!image) return {};
    images.push_back(std::move(*image));
  }

  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, icon_type ? 1 : 2);
  Put16(out, static_cast<std::uint32_t>(pictures.size()));
  // The images start after the 6-byte header and 16 bytes per entry: with three pictures the first
  // is at 6 + 48 = 54.
  std::size_t offset = 6 + 16 * pictures.size();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const CursorPicture& picture = pictures[i];
    const std::uint16_t bits = BitsOf(picture.format);
    // Sides of 256 and more are written as 0.
    out.push_back(static_cast<std::uint8_t>(picture.width < 256 ? picture.width : 0));
    out.push_back(static_cast<std::uint8_t>(picture.height < 256 ? picture.height : 0));
    // Colour count: 2 or 16 for the two lowest depths. 256 would not fit in the byte and is
    // written as 0, like depths without a table.
    out.push_back(static_cast<std::uint8_t>(bits <= 4 ? 1u << bits : 0));
    out.push_back(0);
    // The same four bytes of an entry mean planes and depth in an icon, but the hot spot in a
    // cursor.
    if (icon_type) {
      Put16(out, 1);  // planes
      Put16(out, bits);
    } else {
      Put16(out, static_cast<std::uint32_t>(picture.hot_x));
      Put16(out, static_cast<std::uint32_t>(picture.hot_y));
    }
    Put32(out, static_cast<std::uint32_t>(images[i].size()));
    Put32(out, static_cast<std::uint32_t>(offset));
    // Holds only while the images are appended below in the order of their entries, with no gaps.
    offset += images[i].size();
  }
  for (const std::vector<std::uint8_t>& image : images)
    out.insert(out.end(), image.begin(), image.end());
  return out;
}

std::vector<std::uint8_t> WriteAnimatedCursor(const std::vector<std::vector<std::uint8_t>>& frames,
                                              const AnimatedCursorOptions& options) {
  const bool sequenced = !options.sequence.empty();
  const std::size_t steps = sequenced ? options.sequence.size() : frames.size();
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, 0);  // filled in at the end
  PutTag(out, "ACON");

  PutTag(out, "anih");
  // 36 appears twice: first as the length of the chunk, then as the header structure's own size
  // field.
  Put32(out, 36);
  Put32(out, 36);
  Put32(out, static_cast<std::uint32_t>(frames.size()));
  Put32(out, static_cast<std::uint32_t>(steps));
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // width, height, bit count, planes: unused
  Put32(out, options.default_jiffies);
  Put32(out, 1u | (sequenced ? 2u : 0u));  // frames are whole files; a sequence follows

  auto put_list = [&out](const char(&tag)[5], const std::vector<std::uint32_t>& values) {
    PutTag(out, tag);
    // Four bytes per value keep the chunk even, so it needs no padding.
    Put32(out, static_cast<std::uint32_t>(values.size() * 4));
    for (std::uint32_t v : values) Put32(out, v);
  };
  if (!options.rates.empty()) put_list("rate", options.rates);
  if (sequenced) put_list("seq ", options.sequence);

  PutTag(out, "LIST");
  const std::size_t list_size_at = out.size();
  Put32(out, 0);
  PutTag(out, "fram");
  for (const std::vector<std::uint8_t>& frame : frames) {
    PutTag(out, "icon");
    Put32(out, static_cast<std::uint32_t>(frame.size()));
    out.insert(out.end(), frame.begin(), frame.end());
    // RIFF chunks start at even offsets. The pad byte is left out of the frame's own size but
    // counts in that of the enclosing LIST.
    if (frame.size() % 2 != 0) out.push_back(0);
  }
  // A chunk size covers what follows the size field, hence the 4 taken off here and the 8 for
  // "RIFF" and its size below.
  Set32(out, list_size_at, static_cast<std::uint32_t>(out.size() - list_size_at - 4));
  Set32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
  return out;
}
