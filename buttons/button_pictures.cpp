// gelva2d-button-pictures DIR: draws the pictures of the buttons example into DIR, nine 24-bit
// BMP files: round_, star_ and arrow_ followed by N (normal), H (hover) or P (pressed) and
// ".BMP". Everything outside a button's outline is magenta, the key colour of button shapes.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "buttons/folder_argument.h"
#include "buttons/polygon.h"
#include "support/output_file.h"

namespace {

// Side of each square picture in pixels. The corners in Star and kArrow and the circle in main are
// written out for 72 and do not follow this constant, so a new size needs new coordinates too.
constexpr int kSize = 72;
constexpr std::uint32_t kMagenta = 0xFF00FF;

// Ten corners, 36 degrees apart, alternate between radius 34 (tips) and 14 (notches). The angle
// starts at -90 degrees and y grows downwards, so the first tip is at the top, at (36, 3).
std::vector<Point> Star() {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const double radius = i % 2 == 0 ? 34.0 : 14.0;
    points.push_back({36 + radius * std::cos(angle), 37 + radius * std::sin(angle)});
  }
  return points;
}

// Seven corners symmetrical about y = 36: a shaft from x = 4 to 38, then a head that narrows to
// its tip at x = 68.
const std::vector<Point> kArrow = {{4, 26},  {38, 26}, {38, 8}, {68, 36},
                                   {38, 64}, {38, 46}, {4, 46}};

using Outline = std::function<bool(double, double)>;

// Moves each 8-bit channel from `rgb` towards `other` by `amount`, which must stay within 0..1 or
// a channel would spill into its neighbour. Mix(0x2F6FD0, 0xFFFFFF, 0.45) takes red from 47 to 47
// + 208 * 0.45 = 140.6, rounded to 141, and gives 0x8DB0E5 in all.
std::uint32_t Mix(std::uint32_t rgb, std::uint32_t other, double amount) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double a = (rgb >> shift) & 0xFF, b = (other >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * amount)) << shift;
  }
  return out;
}

// One picture: the outline filled with a vertical shade of `base`, a dark rim, and for the
// pressed state the shade turned upside down, as if pushed in.
std::vector<std::uint32_t> Draw(const Outline& inside, std::uint32_t base, char state) {
  std::vector<std::uint32_t> pixels(kSize * kSize, kMagenta);
  // The state changes the base before any pixel is drawn, so the rim and the shade both follow it.
  if (state == 'H') base = Mix(base, 0xFFFFFF, 0.45);
  if (state == 'P') base = Mix(base, 0x000000, 0.35);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Tested at the pixel's centre, in or out with nothing between: a blended edge would leave
      // tints of magenta that no longer equal the key colour.
      const double cx = x + 0.5, cy = y + 0.5;
      if (!inside(cx, cy)) continue;
      // An inside pixel belongs to the rim when a point two pixels left, right, above or below it
      // is outside.
      const bool rim =
          !inside(cx - 2, cy) || !inside(cx + 2, cy) || !inside(cx, cy - 2) || !inside(cx, cy + 2);
      // Runs from 0 in the top row to 71/72 in the bottom one, so the fill darkens downwards by
      // almost 0.4.
      double shade = static_cast<double>(y) / kSize;
      if (state == 'P') shade = 1 - shade;
      pixels[y * kSize + x] = rim ? Mix(base, 0x000000, 0.6) : Mix(base, 0x000000, 0.4 * shade);
    }
  return pixels;
}

// Low byte first, the order BMP headers use.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Returns an empty string or a message.
std::string WriteBmp(const std::string& path, const std::vector<std::uint32_t>& pixels) {
  // BMP rows fill whole groups of four bytes. 72 * 3 = 216 already does, so the padding loop below
  // adds nothing at this size.
  const std::uint32_t stride = (kSize * 3 + 3) & ~3u;
  std::vector<std::uint8_t> out = {'B', 'M'};
  // File size: 14 bytes of file header, 40 of info header and the rows, here 54 + 216 * 72 =
  // 15606.
  Put32(out, 54 + stride * kSize);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, kSize);
  Put32(out, kSize);
  // Two 16-bit fields in one write: 1 plane in the low half, 24 bits per pixel in the high half.
  Put32(out, 1 | (24 << 16));
  // The last six header fields; all are 0 except the second, the size of the pixel data.
  for (int i = 0; i < 6; ++i) Put32(out, i == 1 ? stride * kSize : 0);
  for (int y = kSize - 1; y >= 0; --y) {  // bottom row first
    for (int x = 0; x < kSize; ++x) {
      const std::uint32_t rgb = pixels[y * kSize + x];
      // Blue, green, red is the byte order of a 24-bit BMP.
      out.push_back(static_cast<std::uint8_t>(rgb));
      out.push_back(static_cast<std::uint8_t>(rgb >> 8));
      out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    }
    for (std::uint32_t pad = kSize * 3; pad < stride; ++pad) out.push_back(0);
  }
  return WriteWholeOutputFile(path, out.data(), out.size());
}

}  // namespace

const char* const USAGE =
    "Usage: gelva2d-button-pictures DIR\n"
    "\n"
    "Draws the pictures of the buttons example (gelva2d-buttons) into the folder DIR, which\n"
    "must exist: nine 24-bit BMP files, round_, star_ and arrow_ followed by N (normal),\n"
    "H (hover) or P (pressed) and \".BMP\". Everything outside a button's outline is magenta,\n"
    "the key colour of button shapes. The build runs it; the pictures are installed to\n"
    "share/gelva2d/buttons.\n"
    "\n"
    "Options:\n"
    "  --help     show this text\n"
    "  --version  show the program's name and version\n"
    "\n"
    "Exit status: 0 when every picture is written, 1 when one cannot be, 2 for bad\n"
    "arguments.\n";

int main(int argc, char** argv) {
  std::string folder;
  if (const std::optional<int> exit_code =
          TakeFolderArgument(argc, argv, "gelva2d-button-pictures", USAGE, folder))
    return *exit_code;
  // Must outlive `buttons`, whose star outline holds a reference to it.
  const std::vector<Point> star = Star();
  struct Button {
    const char* prefix;
    Outline inside;
    std::uint32_t color;
  };
  const Button buttons[] = {
      {"round_", [](double x, double y) { return std::hypot(x - 36, y - 36) <= 33; }, 0x2F6FD0},
      {"star_", [&star](double x, double y) { return InPolygon(star, x, y); }, 0xE0B020},
      {"arrow_", [](double x, double y) { return InPolygon(kArrow, x, y); }, 0x30A050},
  };
  for (const Button& button : buttons)
    for (const char state : {'N', 'H', 'P'}) {
      const std::string path = folder + "/" + button.prefix + state + ".BMP";
      const std::string error = WriteBmp(path, Draw(button.inside, button.color, state));
      // The first failure ends the run; pictures written before it stay in the folder.
      if (!error.empty()) {
        std::fprintf(stderr, "gelva2d-button-pictures: %s\n", error.c_str());
        return 1;
      }
    }
  return 0;
}
