#include "window/platform/files/dib_reader.h"

#include <bit>
#include <optional>

#include "window/platform/files/byte_reader_internal.h"

namespace {

constexpr std::size_t FILE_HEADER_SIZE = 14;

// Answers false, with why when the caller asked.
bool Refuse(DibRefusal* refusal, DibRefusal::Kind kind, const char* what) {
  if (refusal != nullptr) *refusal = DibRefusal{kind, what};
  return false;
}
constexpr DibRefusal::Kind DAMAGED = DibRefusal::Damaged;
constexpr DibRefusal::Kind UNSUPPORTED = DibRefusal::Unsupported;
constexpr std::size_t NO_OFFSET = SIZE_MAX;

// What the info header says, before any pixel is read.
struct DibHeader {
  std::uint32_t size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // signed as stored: negative means top row first
  std::uint16_t planes = 0;
  std::uint16_t bits = 0;
  std::uint32_t compression = DIB_RGB;
  std::uint32_t colors_used = 0;
  std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue for bit fields
};

// One colour channel of a bit-field pixel: where it lies and how far it reaches.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;  // the channel's largest value, mask >> shift
};

// A mask must be one contiguous run of set bits.
std::optional<Channel> ChannelFor(std::uint32_t mask) {
  if (mask == 0) return std::nullopt;
  Channel channel;
  channel.mask = mask;
  channel.shift = std::countr_zero(mask);
  channel.max = mask >> channel.shift;
  if ((channel.max & (channel.max + 1)) != 0) return std::nullopt;
  return channel;
}

// Scales a channel value to 0..255, truncating: 5 bits 16 gives 131.
std::uint32_t Expand(const Channel& channel, std::uint32_t pixel) {
  const std::uint64_t value = (pixel & channel.mask) >> channel.shift;
  return static_cast<std::uint32_t>(value * 255 / channel.max);
}

bool ReadInfoHeader(const ByteReader& in, std::size_t at, DibHeader& header, DibRefusal* why) {
  if (!in.Has(at, 4)) return Refuse(why, DAMAGED, "the bytes end before the picture's header");
  header.size = in.U32(at);
  if (header.size == 12) {
    if (!in.Has(at, 12)) return Refuse(why, DAMAGED, "the bytes end inside the picture's header");
    header.width = in.U16(at + 4);
    header.height = in.U16(at + 6);
    header.planes = in.U16(at + 8);
    header.bits = in.U16(at + 10);
    return true;
  }
  if (header.size != 40 && header.size != 108 && header.size != 124)
    return Refuse(why, UNSUPPORTED, "a header of another size than 12, 40, 108 or 124 bytes");
  if (!in.Has(at, header.size))
    return Refuse(why, DAMAGED, "the bytes end inside the picture's header");
  header.width = static_cast<std::int32_t>(in.U32(at + 4));
  header.height = static_cast<std::int32_t>(in.U32(at + 8));
  header.planes = in.U16(at + 12);
  header.bits = in.U16(at + 14);
  header.compression = in.U32(at + 16);
  header.colors_used = in.U32(at + 32);
  if (header.compression == DIB_BITFIELDS) {
    // A 40-byte header keeps its masks right after it; the longer ones inside.
    const std::size_t masks_at = at + 40;
    if (!in.Has(masks_at, 12)) return Refuse(why, DAMAGED, "the bytes end inside the colour masks");
    for (int i = 0; i < 3; ++i)
      header.masks[i] = in.U32(masks_at + 4 * static_cast<std::size_t>(i));
  }
  return true;
}

bool SupportedFormat(const DibHeader& h, DibRefusal* why) {
  if (h.planes != 1) return Refuse(why, DAMAGED, "its number of colour planes is not 1");
  bool supported = false;
  switch (h.compression) {
    case DIB_RGB:
      supported =
          h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
      if (!supported)
        return Refuse(why, UNSUPPORTED, "bits per pixel other than 1, 4, 8, 16, 24 or 32");
      return true;
    case DIB_RLE8:
      supported = h.size != 12 && h.bits == 8;
      break;
    case DIB_RLE4:
      supported = h.size != 12 && h.bits == 4;
      break;
    case DIB_BITFIELDS:
      supported = h.size != 12 && (h.bits == 16 || h.bits == 32);
      break;
    default:
      return Refuse(
          why, UNSUPPORTED,
          "a compression other than none, run lengths or bit fields (JPEG or PNG inside)");
  }
  return supported ? true : Refuse(why, DAMAGED, "its compression does not fit its bits per pixel");
}

// Decodes the pixel data of an uncompressed picture; `row_at(y)` is the offset of image row y.
class PixelWriter {
 public:
  explicit PixelWriter(DibImage& image) : image_(image) {}
  void Index(std::int32_t x, std::int32_t y, std::uint8_t index) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) +
                           static_cast<std::size_t>(x);
    image_.indices[at] = index;
    image_.pixels[at] = ColorOf(index);
  }
  std::uint32_t ColorOf(std::uint8_t index) const {
    if (index >= image_.color_table.size()) return 0;  // past a short table: black
    const DibColor& c = image_.color_table[index];
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
  }

 private:
  DibImage& image_;
};

bool ReadUncompressed(const ByteReader& in, std::size_t bits_at, const DibHeader& h,
                      const Channel* channels, DibImage& image, DibRefusal* why) {
  const std::uint64_t stride = (static_cast<std::uint64_t>(image.width) * h.bits + 31) / 32 * 4;
  const std::uint64_t total = stride * static_cast<std::uint64_t>(image.height);
  if (!in.Has(bits_at, total))
    return Refuse(why, DAMAGED, "the pixel data ends before the picture does");
  PixelWriter writer(image);
  for (std::int32_t y = 0; y < image.height; ++y) {
    // Bottom-up files store the last image row first.
    const std::int32_t file_row = image.top_down ? y : image.height - 1 - y;
    const std::size_t row = bits_at + static_cast<std::size_t>(file_row) * stride;
    std::uint32_t* out = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    for (std::int32_t x = 0; x < image.width; ++x) {
      const std::size_t ux = static_cast<std::size_t>(x);
      switch (h.bits) {
        case 1:
          writer.Index(x, y, (in.U8(row + ux / 8) >> (7 - ux % 8)) & 1);
          break;
        case 4:
          writer.Index(x, y, (in.U8(row + ux / 2) >> (ux % 2 == 0 ? 4 : 0)) & 0x0F);
          break;
        case 8:
          writer.Index(x, y, in.U8(row + ux));
          break;
        case 16: {
          const std::uint32_t p = in.U16(row + 2 * ux);
          out[x] = (Expand(channels[0], p) << 16) | (Expand(channels[1], p) << 8) |
                   Expand(channels[2], p);
          break;
        }
        case 24:
          out[x] = (std::uint32_t{in.U8(row + 3 * ux + 2)} << 16) |
                   (std::uint32_t{in.U8(row + 3 * ux + 1)} << 8) | in.U8(row + 3 * ux);
          break;
        case 32: {
          const std::uint32_t p = in.U32(row + 4 * ux);
          out[x] = (Expand(channels[0], p) << 16) | (Expand(channels[1], p) << 8) |
                   Expand(channels[2], p);
          if (!image.alpha.empty())
            image.alpha[static_cast<std::size_t>(y) * image.width + ux] =
                static_cast<std::uint8_t>(p >> 24);
          break;
        }
      }
    }
  }
  return true;
}

// Run-length pictures are always bottom-up. Runs, absolute blocks and moves must stay inside
// the picture, and the data must end with the end-of-picture code; anything else is damage.
// Pixels that no code reaches keep index 0.
bool ReadRunLength(const ByteReader& in, std::size_t at, bool four_bits, DibImage& image,
                   DibRefusal* why) {
  const auto ends = [why] {
    return Refuse(why, DAMAGED, "the run-length data ends before its end code");
  };
  const auto outside = [why] {
    return Refuse(why, DAMAGED, "a run-length code reaches outside the picture");
  };
  PixelWriter writer(image);
  const std::int64_t width = image.width;
  const std::int64_t height = image.height;
  std::int64_t x = 0;
  std::int64_t row = 0;  // counted from the bottom
  auto put = [&](std::uint8_t index) {
    writer.Index(static_cast<std::int32_t>(x), static_cast<std::int32_t>(height - 1 - row), index);
    ++x;
  };
  while (true) {
    if (!in.Has(at, 2)) return ends();
    const std::uint8_t count = in.U8(at);
    const std::uint8_t value = in.U8(at + 1);
    at += 2;
    if (count > 0) {
      if (row >= height || x + count > width) return outside();
      for (int i = 0; i < count; ++i)
        put(four_bits ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value);
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        if (++row > height) return outside();
        break;
      case 1:  // end of picture
        return true;
      case 2: {  // move right and up
        if (!in.Has(at, 2)) return ends();
        x += in.U8(at);
        row += in.U8(at + 1);
        at += 2;
        if (x > width || row > height || (row == height && x > 0)) return outside();
        break;
      }
      default: {  // `value` literal pixels, padded to a 16-bit boundary
        const std::size_t bytes = four_bits ? (value + 1u) / 2u : value;
        if (!in.Has(at, bytes)) return ends();
        if (row >= height || x + value > width) return outside();
        for (std::size_t i = 0; i < value; ++i) {
          const std::uint8_t byte = in.U8(at + (four_bits ? i / 2 : i));
          put(four_bits ? ((i % 2 == 0) ? byte >> 4 : byte & 0x0F) : byte);
        }
        at += bytes + (bytes % 2);
        break;
      }
    }
  }
}

// The 1-bit mask below a cursor or icon picture's colour image, when the bytes hold all of it.
void ReadIconMask(const ByteReader& in, std::size_t mask_at, DibImage& image) {
  const std::uint64_t stride = (static_cast<std::uint64_t>(image.width) + 31) / 32 * 4;
  if (!in.Has(mask_at, stride * static_cast<std::uint64_t>(image.height))) return;
  image.mask.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::int32_t file_row = image.top_down ? y : image.height - 1 - y;
    const std::size_t row = mask_at + static_cast<std::size_t>(file_row) * stride;
    for (std::int32_t x = 0; x < image.width; ++x) {
      const std::size_t ux = static_cast<std::size_t>(x);
      image.mask[static_cast<std::size_t>(y) * image.width + ux] =
          (in.U8(row + ux / 8) >> (7 - ux % 8)) & 1;
    }
  }
}

// The common part of the entry points. `header_at` is where the info header starts;
// `bits_at` the pixel data's offset, or NO_OFFSET for data right after the colour table.
// `icon_max_side` is set for a cursor or icon picture: its header's height counts the mask too,
// and neither side may exceed it.
bool ReadDib(std::span<const std::uint8_t> bytes, std::size_t header_at, std::size_t bits_at,
             std::uint64_t max_pixels, DibImage& image, DibRefusal* why,
             std::optional<std::int32_t> icon_max_side = std::nullopt) {
  const ByteReader in(bytes);
  DibHeader h;
  if (!ReadInfoHeader(in, header_at, h, why) || !SupportedFormat(h, why)) return false;
  if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN)
    return Refuse(why, DAMAGED, "its width or height is 0 or less");
  const bool top_down = h.height < 0;
  std::int64_t height = top_down ? -h.height : h.height;
  const bool run_length = h.compression == DIB_RLE8 || h.compression == DIB_RLE4;
  if (top_down && run_length) return Refuse(why, DAMAGED, "run-length data stored top row first");
  if (icon_max_side) {
    // The mask follows the colour image, which is only found after uncompressed data.
    if (run_length) return Refuse(why, UNSUPPORTED, "a cursor or icon picture in run lengths");
    if (height % 2 != 0) return Refuse(why, DAMAGED, "a cursor or icon picture of odd height");
    height /= 2;
    if (h.width > *icon_max_side || height > *icon_max_side)
      return Refuse(why, UNSUPPORTED, "a cursor or icon picture larger than allowed");
  }
  if (static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(height) > max_pixels)
    return Refuse(why, UNSUPPORTED, "more pixels than a picture may have (32 Mi)");

  // Bit-field masks: from the header, or the fixed defaults of plain 16- and 32-bit pictures.
  Channel channels[3];
  std::size_t table_at = header_at + h.size;
  if (h.compression == DIB_BITFIELDS) {
    for (int i = 0; i < 3; ++i) {
      const std::optional<Channel> channel = ChannelFor(h.masks[i]);
      if (!channel || (h.bits == 16 && h.masks[i] > 0xFFFF))
        return Refuse(why, DAMAGED, "a colour mask that is empty, broken or too wide");
      channels[i] = *channel;
    }
    if ((h.masks[0] & h.masks[1]) || (h.masks[0] & h.masks[2]) || (h.masks[1] & h.masks[2]))
      return Refuse(why, DAMAGED, "colour masks that overlap");
    if (h.size == 40) table_at += 12;
  } else if (h.bits == 16) {
    channels[0] = *ChannelFor(0x7C00);
    channels[1] = *ChannelFor(0x03E0);
    channels[2] = *ChannelFor(0x001F);
  } else if (h.bits == 32) {
    channels[0] = *ChannelFor(0xFF0000);
    channels[1] = *ChannelFor(0x00FF00);
    channels[2] = *ChannelFor(0x0000FF);
  }

  DibImage out;
  out.width = static_cast<std::int32_t>(h.width);
  out.height = static_cast<std::int32_t>(height);
  out.top_down = top_down;
  out.header_size = h.size;
  out.bits_per_pixel = h.bits;
  out.compression = h.compression;

  std::size_t table_end = table_at;
  // The colour table: as many entries as declared (all 2^bits when none are). A table of the
  // full size that would reach into the pixel data is cut to the whole entries before it.
  if (h.bits <= 8) {
    const std::size_t entry = h.size == 12 ? 3 : 4;
    const std::uint32_t full = 1u << h.bits;
    if (h.colors_used > full)
      return Refuse(why, DAMAGED, "more colours in its table than its bits per pixel can pick");
    std::size_t count = h.colors_used != 0 ? h.colors_used : full;
    if (bits_at != NO_OFFSET && h.colors_used == 0 && bits_at >= table_at &&
        (bits_at - table_at) / entry < count)
      count = (bits_at - table_at) / entry;
    if (!in.Has(table_at, count * entry))
      return Refuse(why, DAMAGED, "the bytes end inside the colour table");
    out.color_table.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = table_at + i * entry;
      out.color_table[i] = DibColor{in.U8(at), in.U8(at + 1), in.U8(at + 2), 0};
    }
    table_end = table_at + count * entry;
  } else if (bits_at == NO_OFFSET && h.colors_used > 0) {
    // A packed picture of more than 8 bits may carry a colour table too; its pixels follow it.
    const std::size_t skip = std::size_t{h.colors_used} * 4;
    if (!in.Has(table_at, skip))
      return Refuse(why, DAMAGED, "the bytes end inside the colour table");
    table_end = table_at + skip;
  }
  // The pixel data follows the header, masks and colour table, inside the bytes given.
  if (bits_at == NO_OFFSET) bits_at = table_end;
  if (bits_at < table_end || bits_at >= in.size())
    return Refuse(why, DAMAGED, "the pixel data's offset lies inside the header or past the end");

  const std::size_t pixel_count = static_cast<std::size_t>(out.width) * out.height;
  out.pixels.assign(pixel_count, 0);
  if (h.bits <= 8) out.indices.assign(pixel_count, 0);
  // A cursor's 32-bit pixels keep their fourth byte, unless a colour channel lies in it.
  const bool alpha_free =
      h.compression != DIB_BITFIELDS || ((h.masks[0] | h.masks[1] | h.masks[2]) & 0xFF000000u) == 0;
  if (icon_max_side && h.bits == 32 && alpha_free) out.alpha.assign(pixel_count, 0);
  if (h.compression == DIB_RLE8 || h.compression == DIB_RLE4) {
    if (!ReadRunLength(in, bits_at, h.compression == DIB_RLE4, out, why)) return false;
    // Pixels no code reached show colour table entry 0.
    const std::uint32_t zero = PixelWriter(out).ColorOf(0);
    for (std::size_t i = 0; i < pixel_count; ++i)
      if (out.indices[i] == 0) out.pixels[i] = zero;
  } else if (!ReadUncompressed(in, bits_at, h, channels, out, why)) {
    return false;
  }
  if (icon_max_side) {
    const std::uint64_t stride = (static_cast<std::uint64_t>(out.width) * h.bits + 31) / 32 * 4;
    ReadIconMask(in, bits_at + static_cast<std::size_t>(stride * out.height), out);
  }
  image = std::move(out);
  return true;
}

}  // namespace

bool ReadBmpFile(std::span<const std::uint8_t> file, DibImage& image, std::uint64_t max_pixels,
                 DibRefusal* refusal) {
  image = DibImage{};
  const ByteReader in(file);
  if (!in.Has(0, 2) || in.U8(0) != 'B' || in.U8(1) != 'M')
    return Refuse(refusal, DibRefusal::NotBmp, "it does not begin with \"BM\"");
  if (!in.Has(0, FILE_HEADER_SIZE))
    return Refuse(refusal, DAMAGED, "the bytes end inside the file header");
  return ReadDib(file, FILE_HEADER_SIZE, in.U32(10), max_pixels, image, refusal);
}

bool ReadPackedDib(std::span<const std::uint8_t> dib, DibImage& image, std::uint64_t max_pixels) {
  image = DibImage{};
  return ReadDib(dib, 0, NO_OFFSET, max_pixels, image, nullptr);
}

bool ReadIconDib(std::span<const std::uint8_t> dib, DibImage& image, std::int32_t max_side,
                 std::uint64_t max_pixels) {
  image = DibImage{};
  return ReadDib(dib, 0, NO_OFFSET, max_pixels, image, nullptr, max_side);
}
