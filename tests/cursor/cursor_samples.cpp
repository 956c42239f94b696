#include "tests/cursor/cursor_samples.h"

#include <algorithm>
#include <random>

namespace {

using Format = CursorPictureFormat;

// The colours a picture of `format` may use besides black and white, which a colour table
// needs for transparent and inverting pixels.
std::vector<std::uint32_t> PaletteFor(Format format, std::mt19937& rng) {
  std::size_t count = 0;
  switch (format) {
    case Format::kBits1:
      count = 0;
      break;
    case Format::kBits4:
      count = 14;
      break;
    case Format::kBits8:
      count = 254;
      break;
    default:
      count = 1000;
      break;
  }
  std::vector<std::uint32_t> colours = {0x000000, 0xFFFFFF};
  for (std::size_t i = 0; i < count; ++i) colours.push_back(rng() & 0xFFFFFF);
  return colours;
}

CursorImage Expected(const CursorPicture& picture, bool icon) {
  return ExpectedCursorImage(picture, icon);
}

CursorFrame FrameOf(const std::vector<CursorPicture>& pictures, bool icon) {
  CursorFrame frame;
  for (const CursorPicture& p : pictures) frame.sizes.push_back(Expected(p, icon));
  return frame;
}

CursorSample Directory(std::string name, std::vector<CursorPicture> pictures, bool icon,
                       PillowCheck pillow) {
  CursorSample sample;
  sample.name = std::move(name);
  sample.extension = icon ? ".ico" : ".cur";
  sample.bytes = WriteCursorDirectory(pictures, icon);
  sample.expected.icon_type = icon;
  sample.expected.frames.push_back(FrameOf(pictures, icon));
  sample.pillow = pillow;
  return sample;
}

CursorPicture Hot(CursorPicture picture, std::int32_t x, std::int32_t y) {
  picture.hot_x = x;
  picture.hot_y = y;
  return picture;
}

// An animation of `frames` (each a list of sizes) with the steps it is meant to play.
CursorSample Animation(std::string name, const std::vector<std::vector<CursorPicture>>& frames,
                       const AnimatedCursorOptions& options, const std::vector<CursorStep>& steps) {
  CursorSample sample;
  sample.name = std::move(name);
  sample.extension = ".ani";
  std::vector<std::vector<std::uint8_t>> files;
  for (const std::vector<CursorPicture>& frame : frames) {
    files.push_back(WriteCursorDirectory(frame));
    sample.expected.frames.push_back(FrameOf(frame, false));
  }
  sample.bytes = WriteAnimatedCursor(files, options);
  sample.expected.animated = true;
  sample.expected.steps = steps;
  return sample;
}

AnimatedCursorOptions Options(std::uint32_t default_jiffies, std::vector<std::uint32_t> rates,
                              std::vector<std::uint32_t> sequence) {
  AnimatedCursorOptions options;
  options.default_jiffies = default_jiffies;
  options.rates = std::move(rates);
  options.sequence = std::move(sequence);
  return options;
}

}  // namespace

void SetLittleEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// Inserts a chunk right after the "anih" chunk (which starts at 12 and holds 36 bytes) and
// mends the RIFF size.
std::vector<std::uint8_t> InsertAniChunk(std::vector<std::uint8_t> ani, const char (&tag)[5],
                                         const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> chunk(tag, tag + 4);
  chunk.resize(8);
  SetLittleEndian32(chunk, 4, static_cast<std::uint32_t>(data.size()));
  chunk.insert(chunk.end(), data.begin(), data.end());
  if (data.size() % 2 != 0) chunk.push_back(0);
  ani.insert(ani.begin() + 12 + 8 + 36, chunk.begin(), chunk.end());
  SetLittleEndian32(ani, 4, static_cast<std::uint32_t>(ani.size() - 8));
  return ani;
}

std::uint32_t LittleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
  return value;
}

CursorPicture DrawCursorPicture(std::int32_t width, std::int32_t height, Format format,
                                std::uint32_t seed, bool inverted, bool partial_alpha) {
  std::mt19937 rng(seed);
  const std::vector<std::uint32_t> colours = PaletteFor(format, rng);
  CursorPicture picture;
  picture.width = width;
  picture.height = height;
  picture.format = format;
  picture.argb.resize(static_cast<std::size_t>(width) * height);
  if (inverted) picture.invert.assign(picture.argb.size(), 0);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      std::uint32_t& pixel = picture.argb[i];
      const std::uint32_t colour = colours[rng() % colours.size()];
      if (partial_alpha) {
        // Every alpha value appears, 0 and 255 included.
        pixel = ((static_cast<std::uint32_t>(i * 7 + seed) % 256) << 24) | colour;
      } else if ((x + 3 * y + seed) % 7 == 0) {
        pixel = 0;  // transparent
      } else if (inverted && (5 * x + y) % 11 == 0) {
        pixel = 0;
        picture.invert[i] = 1;
      } else {
        pixel = 0xFF000000u | colour;
      }
    }
  }
  return picture;
}

CursorImage ExpectedCursorImage(const CursorPicture& picture, bool icon) {
  CursorImage image;
  image.width = picture.width;
  image.height = picture.height;
  if (icon) {
    image.hot_x = picture.width / 2;
    image.hot_y = picture.height / 2;
  } else {
    image.hot_x = std::clamp(picture.hot_x, 0, picture.width - 1);
    image.hot_y = std::clamp(picture.hot_y, 0, picture.height - 1);
  }
  image.argb = picture.argb;
  for (std::size_t i = 0; i < picture.invert.size(); ++i)
    if (picture.invert[i]) image.argb[i] = 0xFF000000u;
  return image;
}

std::vector<CursorSample> CursorSamples() {
  std::vector<CursorSample> samples;
  auto draw = [](std::int32_t width, std::int32_t height, Format format, std::uint32_t seed,
                 bool inverted = false, bool partial_alpha = false) {
    return DrawCursorPicture(width, height, format, seed, inverted, partial_alpha);
  };
  const auto none = PillowCheck::kNone;
  const auto colour = PillowCheck::kColour;
  const auto rgba = PillowCheck::kColourAlpha;

  // One picture of each depth.
  samples.push_back(
      Directory("cur_1bit", {Hot(draw(16, 16, Format::kBits1, 1), 3, 4)}, false, colour));
  samples.push_back(
      Directory("cur_4bit", {Hot(draw(32, 32, Format::kBits4, 2), 0, 0)}, false, colour));
  samples.push_back(
      Directory("cur_8bit", {Hot(draw(32, 32, Format::kBits8, 3), 31, 31)}, false, colour));
  samples.push_back(
      Directory("cur_24bit", {Hot(draw(24, 40, Format::kBits24, 4), 10, 20)}, false, colour));
  samples.push_back(Directory("cur_32bit_opaque_or_clear",
                              {Hot(draw(32, 32, Format::kBits32, 5), 16, 2)}, false, colour));
  samples.push_back(Directory("cur_32bit_partial_alpha",
                              {Hot(draw(48, 48, Format::kBits32, 6, false, true), 7, 9)}, false,
                              colour));
  // Pillow 9.4 reads a .cur's pictures as bitmaps only, not PNG.
  samples.push_back(
      Directory("cur_png", {Hot(draw(48, 40, Format::kPng, 7, false, true), 1, 2)}, false, none));
  // Odd widths pad every row, of the colours and of the mask.
  samples.push_back(Directory("cur_odd_widths",
                              {draw(1, 1, Format::kBits1, 8), draw(5, 3, Format::kBits4, 9),
                               draw(33, 7, Format::kBits8, 10), draw(3, 5, Format::kBits24, 11)},
                              false, colour));

  // Pixels that invert the screen read as opaque black. Pillow shows them white (the colour
  // image alone), so only our own reading is checked.
  samples.push_back(
      Directory("cur_inverted_1bit", {draw(16, 16, Format::kBits1, 12, true)}, false, none));
  samples.push_back(
      Directory("cur_inverted_4bit", {draw(16, 16, Format::kBits4, 13, true)}, false, none));
  samples.push_back(
      Directory("cur_inverted_24bit", {draw(32, 32, Format::kBits24, 14, true)}, false, none));

  // A 32-bit picture whose alpha bytes are all 0 takes its transparency from its mask. Pillow
  // applies the alpha bytes and shows it empty.
  {
    CursorPicture picture = draw(16, 16, Format::kBits32, 15);
    CursorSample sample = Directory("cur_32bit_zero_alpha_uses_mask", {picture}, false, none);
    const std::size_t pixels_at = 6 + 16 + 40;
    for (std::size_t i = 0; i < picture.argb.size(); ++i)
      sample.bytes.at(pixels_at + 4 * i + 3) = 0;
    samples.push_back(std::move(sample));
  }

  // The directory entry's sizes and colour count may lie: the picture's own header counts.
  {
    CursorSample sample = Directory("cur_entry_sizes_lie",
                                    {Hot(draw(20, 12, Format::kBits8, 26), 19, 11)}, false, colour);
    sample.bytes.at(6) = 200;
    sample.bytes.at(7) = 3;
    sample.bytes.at(8) = 5;
    samples.push_back(std::move(sample));
  }

  // Several sizes in one file, the largest of 256 (a directory entry says 0). Pillow reads the
  // 48-pixel one: it takes the largest by the entries' bytes.
  samples.push_back(Directory(
      "cur_several_sizes",
      {Hot(draw(16, 16, Format::kPng, 16, false, true), 1, 1),
       Hot(draw(32, 32, Format::kBits8, 17), 2, 2), Hot(draw(48, 48, Format::kBits32, 18), 3, 3),
       Hot(draw(256, 256, Format::kBits4, 19), 255, 0)},
      false, colour));

  // Icons: the hot spot is the picture's centre, whatever the entry holds.
  samples.push_back(
      Directory("ico_several_sizes",
                {draw(16, 16, Format::kBits4, 20), draw(32, 32, Format::kBits8, 21),
                 draw(15, 9, Format::kBits24, 22), draw(48, 48, Format::kBits32, 23, false, true),
                 draw(64, 64, Format::kPng, 24, false, true)},
                true, rgba));
  samples.push_back(Directory("ico_1bit", {draw(32, 32, Format::kBits1, 25)}, true, rgba));

  // Animations.
  const std::vector<CursorPicture> a = {Hot(draw(32, 32, Format::kBits32, 30, false, true), 4, 5)};
  const std::vector<CursorPicture> b = {Hot(draw(32, 32, Format::kBits8, 31), 6, 7),
                                        Hot(draw(16, 16, Format::kBits4, 32), 1, 0)};
  const std::vector<CursorPicture> c = {Hot(draw(31, 17, Format::kPng, 33, false, true), 30, 16)};
  samples.push_back(
      Animation("ani_plain", {a, b, c}, Options(7, {}, {}), {{0, 7}, {1, 7}, {2, 7}}));
  samples.push_back(
      Animation("ani_rates", {a, b, c}, Options(7, {5, 0, 20}, {}), {{0, 5}, {1, 0}, {2, 20}}));
  samples.push_back(Animation("ani_sequence", {a, b, c}, Options(4, {}, {2, 2, 0, 1, 0}),
                              {{2, 4}, {2, 4}, {0, 4}, {1, 4}, {0, 4}}));
  samples.push_back(Animation("ani_sequence_and_rates", {a, b},
                              Options(9, {1, 2, 3, 60}, {1, 0, 1, 1}),
                              {{1, 1}, {0, 2}, {1, 3}, {1, 60}}));
  // Chunks the reader does not use are skipped, an odd-sized one with its pad byte.
  {
    CursorSample sample = Animation("ani_with_info_list", {b, a}, {}, {{0, 10}, {1, 10}});
    const std::vector<std::uint8_t> info = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M',
                                            3,   0,   0,   0,   'a', 'b', 0};
    sample.bytes = InsertAniChunk(InsertAniChunk(sample.bytes, "LIST", info), "junk", {1, 2, 3});
    samples.push_back(std::move(sample));
  }
  // Fewer steps than frames, without a sequence: the last frames are not shown.
  {
    CursorSample sample =
        Animation("ani_fewer_steps_than_frames", {a, b, c}, {}, {{0, 10}, {1, 10}});
    SetLittleEndian32(sample.bytes, 12 + 8 + 8, 2);  // the header's step count
    samples.push_back(std::move(sample));
  }
  return samples;
}
