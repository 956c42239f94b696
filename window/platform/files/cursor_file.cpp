/*
 * Decodes cursor bytes into ARGB pictures. ReadCursorFile looks at the first four bytes and hands
 * a RIFF file to ReadAnimated and anything else to ReadDirectory, which ReadAnimated also calls
 * for each of its frames. ReadDirectory passes each picture to the PNG or the DIB reader. One
 * PixelBudget travels by reference through all of them, so the pixel limit covers the whole file
 * and not each picture. Results are built in a local CursorFile and moved to the caller only on
 * success.
 */
#include "window/platform/files/cursor_file.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "window/platform/files/byte_reader_internal.h"
#include "window/platform/files/dib_reader.h"

namespace {

constexpr std::size_t DIRECTORY_HEADER_SIZE = 6;
constexpr std::size_t DIRECTORY_ENTRY_SIZE = 16;
constexpr std::uint16_t TYPE_ICON = 1;
constexpr std::uint16_t TYPE_CURSOR = 2;
constexpr std::size_t ANI_HEADER_SIZE = 36;
constexpr std::uint32_t ANI_FLAG_FRAMES_ARE_FILES = 1;
constexpr std::uint32_t ANI_FLAG_SEQUENCE = 2;
constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The pixels every picture of one file may still take, against CURSOR_MAX_TOTAL_PIXELS.
struct PixelBudget {
  std::uint64_t left = CURSOR_MAX_TOTAL_PIXELS;
  bool Take(std::uint64_t width, std::uint64_t height) {
    // A refused picture takes nothing from the budget. Sixteen pictures of 1024 x 1024 use it up
    // exactly.
    if (width * height > left) return false;
    left -= width * height;
    return true;
  }
};

// Frees libpng's reading state on every path out.
class PngImage {
 public:
  // libpng requires the version to be set and the other fields to be zero before reading begins;
  // the member's braces do the zeroing.
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image image{};
};

bool ReadPngPicture(std::span<const std::uint8_t> bytes, PixelBudget& budget,
                    CursorImage& picture) {
  PngImage png;
  // This step reads only the header, so the size can be checked and charged before memory for the
  // pixels is allocated.
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) return false;
  const std::uint32_t width = png.image.width;
  const std::uint32_t height = png.image.height;
  if (width == 0 || height == 0 || width > CURSOR_MAX_SIDE || height > CURSOR_MAX_SIDE ||
      !budget.Take(width, height))
    return false;
  // Straight 8-bit alpha, blue first in memory.
  png.image.format = PNG_FORMAT_BGRA;
  // PNG_IMAGE_SIZE depends on the format, so the format has to be set before the buffer is sized.
  std::vector<std::uint8_t> bgra(PNG_IMAGE_SIZE(png.image));
  if (!png_image_finish_read(&png.image, nullptr, bgra.data(), 0, nullptr)) return false;
  picture.width = static_cast<std::int32_t>(width);
  picture.height = static_cast<std::int32_t>(height);
  picture.argb.resize(std::size_t{width} * height);
  for (std::size_t i = 0; i < picture.argb.size(); ++i) {
    const std::uint8_t* p = bgra.data() + 4 * i;
    // The bytes 10 20 30 FF (hex) in memory become 0xFF302010.
    picture.argb[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) |
                      (std::uint32_t{p[1]} << 8) | p[0];
  }
  return true;
}

bool ReadDibPicture(std::span<const std::uint8_t> bytes, PixelBudget& budget,
                    CursorImage& picture) {
  DibImage dib;
  if (!ReadIconDib(bytes, dib, CURSOR_MAX_SIDE, budget.left)) return false;
  // Charged here so that the file's later pictures get only what remains.
  if (!budget.Take(static_cast<std::uint64_t>(dib.width), static_cast<std::uint64_t>(dib.height)))
    return false;
  // An alpha channel that is zero throughout counts as absent; taken literally, it would make the
  // whole picture invisible.
  const bool own_alpha =
      std::any_of(dib.alpha.begin(), dib.alpha.end(), [](std::uint8_t a) { return a != 0; });
  // With neither alpha nor mask, nothing tells which pixels are opaque.
  if (!own_alpha && dib.mask.empty()) return false;
  picture.width = dib.width;
  picture.height = dib.height;
  picture.argb.resize(dib.pixels.size());
  for (std::size_t i = 0; i < dib.pixels.size(); ++i) {
    // The top byte must be clear here: the alpha is ORed into it, and the test for black compares
    // the whole value with 0.
    const std::uint32_t rgb = dib.pixels[i];
    if (own_alpha)
      picture.argb[i] = (std::uint32_t{dib.alpha[i]} << 24) | rgb;
    else if (dib.mask[i] == 0)
      picture.argb[i] = 0xFF000000u | rgb;
    else if (rgb == 0)
      picture.argb[i] = 0;  // the screen shows through
    else
      picture.argb[i] = 0xFF000000u;  // the screen would be inverted: black instead
  }
  return true;
}

// Moves a hot spot coordinate inside the picture: 40 in a width of 32 becomes 31. The size must be
// at least 1, since std::clamp needs its bounds in order.
std::int32_t Clamp(std::int32_t value, std::int32_t size) {
  return std::clamp(value, 0, size - 1);
}

// An icon directory: a .cur file, an .ico file, or one frame of an .ani file.
bool ReadDirectory(std::span<const std::uint8_t> bytes, PixelBudget& budget, CursorFrame& frame,
                   bool& icon_type) {
  const ByteReader in(bytes);
  if (!in.Has(0, DIRECTORY_HEADER_SIZE) || in.U16(0) != 0) return false;
  const std::uint16_t type = in.U16(2);
  const std::size_t count = in.U16(4);
  if ((type != TYPE_ICON && type != TYPE_CURSOR) || count == 0) return false;
  // The count has 16 bits, so this is at most 6 + 65535 * 16 = 1048566 and cannot overflow.
  const std::size_t directory_end = DIRECTORY_HEADER_SIZE + count * DIRECTORY_ENTRY_SIZE;
  // Checked before the resize, so a large count costs memory only when the file really holds that
  // many entries.
  if (!in.Has(0, directory_end)) return false;
  frame.sizes.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = DIRECTORY_HEADER_SIZE + i * DIRECTORY_ENTRY_SIZE;
    const std::uint32_t size = in.U32(entry + 8);
    const std::uint32_t offset = in.U32(entry + 12);
    // Picture data may not overlap the directory, but two entries may share the same data; each is
    // then decoded and charged separately.
    if (offset < directory_end || !in.Has(offset, size)) return false;
    const std::span<const std::uint8_t> data = in.Sub(offset, size);
    CursorImage& picture = frame.sizes[i];
    const bool png = data.size() >= sizeof PNG_SIGNATURE &&
                     std::memcmp(data.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0;
    if (!(png ? ReadPngPicture(data, budget, picture) : ReadDibPicture(data, budget, picture)))
      return false;
    // Only cursor entries keep a hot spot in these two fields; icon entries use them for colour
    // planes and bit depth.
    if (type == TYPE_CURSOR) {
      picture.hot_x = Clamp(in.U16(entry + 4), picture.width);
      picture.hot_y = Clamp(in.U16(entry + 6), picture.height);
    } else {
      picture.hot_x = picture.width / 2;
      picture.hot_y = picture.height / 2;
    }
  }
  icon_type = type == TYPE_ICON;
  return true;
}

// Walks the chunks of a RIFF list body: `visit(id_offset, data)` for each, false when a chunk's
// size reaches past the body's end or `visit` answers false. A missing pad byte after the last
// chunk is no damage.
template <typename Visit>
bool WalkChunks(const ByteReader& in, std::size_t at, std::size_t end, Visit visit) {
  // The caller ensures that the end lies within the reader's bytes. Sizes are compared with what
  // remains, not added to the position first, so a huge size cannot wrap around.
  while (at < end) {
    if (end - at < 8) return false;
    const std::size_t size = in.U32(at + 4);
    if (size > end - at - 8) return false;
    if (!visit(at, in.Sub(at + 8, size))) return false;
    // Chunks start on even offsets: one at 12 with 5 data bytes is followed by one at 26. Without
    // the final pad byte the position ends one past the end, which also stops the loop.
    at += 8 + size + (size & 1);
  }
  return true;
}

// Works in three passes: collect the chunks, whatever their order, then check the header and build
// the steps, then decode the frames.
bool ReadAnimated(std::span<const std::uint8_t> bytes, PixelBudget& budget, CursorFile& file) {
  const ByteReader in(bytes);
  if (!in.Has(0, 12) || !in.Tag(0, "RIFF") || !in.Tag(8, "ACON")) return false;
  const std::size_t riff_size = in.U32(4);
  // The RIFF size counts from byte 8 and includes the four bytes of "ACON", so a size of 100 ends
  // the body at 108. Bytes after that are ignored.
  if (riff_size < 4 || riff_size > in.size() - 8) return false;

  std::optional<std::span<const std::uint8_t>> header, rates, sequence, frames;
  auto once = [](std::optional<std::span<const std::uint8_t>>& slot,
                 std::span<const std::uint8_t> data) {
    if (slot) return false;  // a second one of a chunk that may occur once
    slot = data;
    return true;
  };
  const bool walked = WalkChunks(in, 12, 8 + riff_size, [&](std::size_t at, auto data) {
    if (in.Tag(at, "anih")) return once(header, data);
    if (in.Tag(at, "rate")) return once(rates, data);
    if (in.Tag(at, "seq ")) return once(sequence, data);
    if (in.Tag(at, "LIST") && data.size() >= 4 && std::memcmp(data.data(), "fram", 4) == 0)
      return once(frames, data);
    return true;  // other chunks (titles, authors) do not matter
  });
  // The rate and sequence chunks are optional; these two are not.
  if (!walked || !header || !frames) return false;

  const ByteReader anih(*header);
  if (anih.size() != ANI_HEADER_SIZE || anih.U32(0) != ANI_HEADER_SIZE) return false;
  const std::uint32_t frame_count = anih.U32(4);
  const std::uint32_t step_count = anih.U32(8);
  const std::uint32_t default_jiffies = anih.U32(28);
  const std::uint32_t flags = anih.U32(32);
  if ((flags & ANI_FLAG_FRAMES_ARE_FILES) == 0) return false;  // raw pictures: not supported
  if (frame_count == 0 || frame_count > CURSOR_MAX_FRAMES || step_count == 0 ||
      step_count > CURSOR_MAX_STEPS)
    return false;
  const bool sequenced = (flags & ANI_FLAG_SEQUENCE) != 0;
  // Both tables hold one 32-bit value per step, and the exact size check here and below is what
  // allows the unchecked U32 reads in the loop.
  if (sequenced && (!sequence || sequence->size() != std::size_t{step_count} * 4)) return false;
  if (!sequenced && step_count > frame_count) return false;
  if (rates && rates->size() != std::size_t{step_count} * 4) return false;

  CursorFile out;
  out.animated = true;
  out.steps.resize(step_count);
  for (std::uint32_t i = 0; i < step_count; ++i) {
    CursorStep& step = out.steps[i];
    step.frame = sequenced ? ByteReader(*sequence).U32(4 * std::size_t{i}) : i;
    // Checked against the header's count; the comparison after decoding makes sure that as many
    // frames really exist.
    if (step.frame >= frame_count) return false;
    step.jiffies = rates ? ByteReader(*rates).U32(4 * std::size_t{i}) : default_jiffies;
  }

  const ByteReader list(*frames);
  out.frames.reserve(frame_count);
  // Starts at 4 to skip the list's own "fram" tag.
  const bool read = WalkChunks(list, 4, list.size(), [&](std::size_t at, auto data) {
    if (!list.Tag(at, "icon")) return true;
    if (out.frames.size() == frame_count) return false;  // more frames than the header says
    // A frame is a whole cursor or icon file; an animation inside one is refused.
    bool icon_type = false;
    out.frames.emplace_back();
    return ReadDirectory(data, budget, out.frames.back(), icon_type);
  });
  if (!read || out.frames.size() != frame_count) return false;
  file = std::move(out);
  return true;
}

}  // namespace

bool ReadCursorFile(std::span<const std::uint8_t> bytes, CursorFile& file) {
  // Emptied first, so each failing return below leaves the caller with an empty file.
  file = CursorFile{};
  PixelBudget budget;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
    return ReadAnimated(bytes, budget, file);
  CursorFile out;
  out.frames.emplace_back();
  if (!ReadDirectory(bytes, budget, out.frames.back(), out.icon_type)) return false;
  file = std::move(out);
  return true;
}

std::size_t NearestCursorSize(const CursorFrame& frame, std::int32_t preferred) {
  std::size_t best = 0;
  std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
  std::int32_t best_side = 0;
  for (std::size_t i = 0; i < frame.sizes.size(); ++i) {
    const std::int32_t side = std::max(frame.sizes[i].width, frame.sizes[i].height);
    const std::int64_t distance =
        side > preferred ? std::int64_t{side} - preferred : std::int64_t{preferred} - side;
    // With 32 preferred, sides 24 and 40 are both 8 away and 40 wins. An equal side does not
    // replace the earlier picture.
    if (distance < best_distance || (distance == best_distance && side > best_side)) {
      best = i;
      best_distance = distance;
      best_side = side;
    }
  }
  return best;
}

std::uint32_t CursorStepMilliseconds(std::uint32_t jiffies) {
  const std::uint64_t counted = std::max<std::uint32_t>(jiffies, 1);
  // Adding 30, half the divisor, rounds to nearest: 1 jiffy gives 1030 / 60 = 17. The product
  // needs 64 bits for large counts.
  const std::uint64_t milliseconds = (counted * 1000 + 30) / 60;
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(milliseconds, std::numeric_limits<std::uint32_t>::max()));
}
