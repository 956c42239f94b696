#pragma once
// Reads cursor files into plain ARGB pictures, without the window system: the icon-directory
// container (.cur, and .ico accepted as well) with one or more images stored as
// device-independent bitmaps or PNG, and the animated RIFF "ACON" container (.ani) whose frames
// are such files. It reads only the bytes it is given, checks every count, offset and size before
// it allocates, and answers false for anything damaged or unknown.
//
// Transparency: a 32-bit picture with any non-zero alpha byte takes its alpha from its pixels
// (its 1-bit mask is ignored and may be missing). Every other picture needs its mask: a pixel
// whose mask bit is 0 is opaque in its own colour; a mask bit 1 over black is fully transparent
// (0x00000000); a mask bit 1 over any other colour, a pixel the screen would invert, reads as
// opaque black (0xFF000000), since X cursors cannot invert. A picture's size is taken from its
// own data (the DIB header, or the PNG header), never from the directory entry.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One picture of a cursor at one size.
struct CursorImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The pixel that points, from the top-left corner; one outside the picture is moved to the
  // nearest pixel inside it.
  std::int32_t hot_x = 0;
  std::int32_t hot_y = 0;
  // width * height pixels, top row first, 0xAARRGGBB with straight (not premultiplied) alpha.
  std::vector<std::uint32_t> argb;
};

// One frame: every size the file holds for it, in the file's order.
struct CursorFrame {
  std::vector<CursorImage> sizes;
};

// One step of an animation: the frame shown and for how long, in jiffies of 1/60 s.
struct CursorStep {
  std::uint32_t frame = 0;
  std::uint32_t jiffies = 0;
};

struct CursorFile {
  bool animated = false;  // an .ani file
  // An icon directory (type 1): its hot spots are the pictures' centres (width / 2, height / 2).
  // Always false for an .ani file, whose frames may be either kind (an icon frame's hot spots
  // are its centres all the same).
  bool icon_type = false;
  std::vector<CursorFrame> frames;
  // Animated files only: the steps in the order they play, each naming a frame that exists.
  // Without a "seq " chunk, step i shows frame i: more steps than frames is an error, fewer
  // leave the last frames unshown. Without a "rate" chunk every step lasts the header's
  // default. A "seq " chunk counts only when the header's flag says there is one (and is then
  // required).
  std::vector<CursorStep> steps;
};

// Limits on what a file may make the reader allocate.
constexpr std::int32_t CURSOR_MAX_SIDE = 1024;  // widest or tallest picture, in pixels
constexpr std::uint64_t CURSOR_MAX_TOTAL_PIXELS = std::uint64_t{1} << 24;  // over all pictures
constexpr std::uint32_t CURSOR_MAX_FRAMES = 4096;
constexpr std::uint32_t CURSOR_MAX_STEPS = 65536;

// Decodes a .cur, .ico or .ani file, whichever the bytes are. False, with `file` left empty,
// for anything truncated, inconsistent, unsupported or over the limits above.
bool ReadCursorFile(std::span<const std::uint8_t> bytes, CursorFile& file);

// The index in `frame.sizes` of the picture whose size is nearest `preferred` pixels (the larger
// side compared; on a tie the larger picture, then the first in the file). 0 for an empty frame.
std::size_t NearestCursorSize(const CursorFrame& frame, std::int32_t preferred);

// Milliseconds for a step of `jiffies` (1/60 s), rounded to nearest. A step of 0 jiffies counts
// as one, so that an animation never spins; a step too long for 32 bits of milliseconds gives
// the largest value.
std::uint32_t CursorStepMilliseconds(std::uint32_t jiffies);
