#pragma once
// Writes cursor files from ARGB pictures: icon directories (.cur, .ico) whose images are
// device-independent bitmaps of 1, 4, 8, 24 or 32 bits or PNG, and animated .ani files whose
// frames are such files. An encoder of our own, for the tests and the example's sample cursors;
// it shares no code with the reader.

#include <cstdint>
#include <vector>

enum class CursorPictureFormat { kBits1, kBits4, kBits8, kBits24, kBits32, kPng };

struct CursorPicture {
  std::int32_t width = 0, height = 0, hot_x = 0, hot_y = 0;
  std::vector<std::uint32_t> argb;  // top row first, 0xAARRGGBB, straight alpha
  CursorPictureFormat format = CursorPictureFormat::kBits32;
  // Optional, width * height: non-zero where the cursor inverts the screen (mask bit 1 over a
  // white colour). Bitmap formats only; such a pixel's `argb` must have alpha 0.
  std::vector<std::uint8_t> invert;
};

// A .cur file (icon_type false, type 2, hot spots in the entries) or an .ico file (type 1).
// Low depths: a colour table made from the picture's opaque colours (an error -- an empty
// vector -- if they do not fit); alpha 0 -> mask bit 1 over black; 24 bits and lower need
// alpha 0 or 255. 32 bits: the pixels as given, with mask bit 1 where alpha is 0. Also an empty
// vector for a picture whose sizes and pixels disagree, or a side outside 1..65535.
std::vector<std::uint8_t> WriteCursorDirectory(const std::vector<CursorPicture>& pictures,
                                               bool icon_type = false);

struct AnimatedCursorOptions {
  std::uint32_t default_jiffies = 10;
  std::vector<std::uint32_t> rates;     // empty: no "rate" chunk
  std::vector<std::uint32_t> sequence;  // empty: no "seq " chunk (and flag bit 1 clear)
};

// An .ani file whose frames are the given whole .cur files. Its step count is the sequence's
// length, or the frame count without a sequence; the chunks are written as given, even when
// they disagree with each other.
std::vector<std::uint8_t> WriteAnimatedCursor(const std::vector<std::vector<std::uint8_t>>& frames,
                                              const AnimatedCursorOptions& options);
