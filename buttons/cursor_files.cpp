// gelva2d-cursor-files DIR: draws the sample cursor and icon files of the buttons example into
// DIR: pointer.cur (an arrow at 24, 32 and 48 pixels, hot spot at its tip), spinner.ani (eight
// frames of a ring of dots going round, hot spot in the middle) and emblem.ico (a badge with
// three soft bodies at 16, 32 and 48 pixels). Shown with
//   gelva2d-buttons --cursor DIR/spinner.ani --icon DIR/emblem.ico

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "buttons/cursor_writer.h"
#include "buttons/folder_argument.h"
#include "buttons/polygon.h"
#include "support/output_file.h"

namespace {

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::fmax(0.0, std::fmin(1.0, t));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToOutline(const std::vector<Point>& polygon, Point p) {
  double nearest = 1e9;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    nearest = std::fmin(nearest, DistanceToSegment(p, polygon[j], polygon[i]));
  return nearest;
}

// The colour a point of the picture takes (0 alpha outside), sampled 4 x 4 times per pixel and
// averaged, so that edges are smooth.
using Painter = std::function<std::uint32_t(double x, double y)>;

std::vector<std::uint32_t> Render(int size, const Painter& paint) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double a = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const std::uint32_t c = paint(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
          const double alpha = (c >> 24) / 255.0;
          a += alpha;
          r += alpha * ((c >> 16) & 0xFF);
          g += alpha * ((c >> 8) & 0xFF);
          b += alpha * (c & 0xFF);
        }
      }
      std::uint32_t out = 0;
      if (a > 0) {
        out = static_cast<std::uint32_t>(std::lround(a / 16 * 255)) << 24 |
              static_cast<std::uint32_t>(std::lround(r / a)) << 16 |
              static_cast<std::uint32_t>(std::lround(g / a)) << 8 |
              static_cast<std::uint32_t>(std::lround(b / a));
      }
      pixels[static_cast<std::size_t>(y) * size + x] = out;
    }
  }
  return pixels;
}

// An arrow drawn on a 32-unit grid, scaled to `size`: yellow with a dark rim, tip at (1, 1).
CursorPicture Pointer(int size) {
  const double unit = size / 32.0;
  std::vector<Point> arrow = {{1, 1}, {1, 24}, {7, 19}, {11, 28}, {15, 26}, {11, 18}, {19, 18}};
  for (Point& p : arrow) p = {p.x * unit, p.y * unit};
  CursorPicture picture;
  picture.width = picture.height = size;
  picture.hot_x = picture.hot_y = static_cast<std::int32_t>(std::lround(unit));
  picture.argb = Render(size, [&](double x, double y) -> std::uint32_t {
    if (!InPolygon(arrow, x, y)) return 0;
    return DistanceToOutline(arrow, {x, y}) < 1.4 * unit ? 0xFF202020 : 0xFFF0C020;
  });
  return picture;
}

// Frame `frame` of eight: a ring of eight dots, the leading one bright and those behind it
// fading.
CursorPicture SpinnerFrame(int frame) {
  constexpr int kSize = 32;
  CursorPicture picture;
  picture.width = picture.height = kSize;
  picture.hot_x = picture.hot_y = kSize / 2;
  picture.argb = Render(kSize, [frame](double x, double y) -> std::uint32_t {
    for (int dot = 0; dot < 8; ++dot) {
      const double angle = dot * M_PI / 4 - M_PI / 2;
      const double cx = 16 + 11 * std::cos(angle), cy = 16 + 11 * std::sin(angle);
      if (std::hypot(x - cx, y - cy) > 3.5) continue;
      const int behind = (frame - dot + 8) % 8;
      const auto alpha = static_cast<std::uint32_t>(255 - behind * 28);
      return alpha << 24 | 0x3070E0;
    }
    return 0;
  });
  return picture;
}

// A round blue badge with three soft bodies (yellow, red, green) resting on its floor.
CursorPicture Emblem(int size) {
  const double unit = size / 48.0;
  CursorPicture picture;
  picture.width = picture.height = size;
  picture.argb = Render(size, [unit](double x, double y) -> std::uint32_t {
    const double u = x / unit, v = y / unit;
    const double from_centre = std::hypot(u - 24, v - 24);
    if (from_centre > 23) return 0;
    if (from_centre > 21) return 0xFF102040;
    const Point bodies[] = {{14, 31}, {25, 20}, {34, 32}};
    const std::uint32_t colours[] = {0xFFF0D020, 0xFFE03030, 0xFF30C050};
    for (int i = 0; i < 3; ++i)
      if (std::hypot(u - bodies[i].x, v - bodies[i].y) < 6.5) return colours[i];
    return v > 38 ? 0xFF6080A0 : 0xFF2050C0;
  });
  return picture;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) {
    std::fprintf(stderr, "gelva2d-cursor-files: nothing to write for %s\n", path.c_str());
    return false;
  }
  const std::string error = WriteWholeOutputFile(path, bytes.data(), bytes.size());
  if (!error.empty()) std::fprintf(stderr, "gelva2d-cursor-files: %s\n", error.c_str());
  return error.empty();
}

}  // namespace

const char* const USAGE =
    "Usage: gelva2d-cursor-files DIR\n"
    "\n"
    "Draws the sample cursor and icon files of the buttons example into the folder DIR,\n"
    "which must exist: pointer.cur (an arrow at 24, 32 and 48 pixels, hot spot at its tip),\n"
    "spinner.ani (eight frames of a ring of dots going round) and emblem.ico (a badge with\n"
    "three soft bodies at 16, 32 and 48 pixels), for\n"
    "gelva2d-buttons --cursor DIR/spinner.ani --icon DIR/emblem.ico. The build runs it; the\n"
    "files are installed to share/gelva2d/cursors.\n"
    "\n"
    "Options:\n"
    "  --help     show this text\n"
    "  --version  show the program's name and version\n"
    "\n"
    "Exit status: 0 when every file is written, 1 when one cannot be, 2 for bad arguments.\n";

int main(int argc, char** argv) {
  std::string dir;
  if (const std::optional<int> exit_code =
          TakeFolderArgument(argc, argv, "gelva2d-cursor-files", USAGE, dir))
    return *exit_code;
  bool ok = WriteFile(dir + "/pointer.cur",
                      WriteCursorDirectory({Pointer(24), Pointer(32), Pointer(48)}));

  std::vector<std::vector<std::uint8_t>> frames;
  for (int frame = 0; frame < 8; ++frame)
    frames.push_back(WriteCursorDirectory({SpinnerFrame(frame)}));
  AnimatedCursorOptions spin;
  spin.default_jiffies = 6;
  // Round once quickly, pausing a little on the top dot.
  spin.sequence = {0, 1, 2, 3, 4, 5, 6, 7};
  spin.rates = {12, 5, 5, 5, 5, 5, 5, 5};
  ok = WriteFile(dir + "/spinner.ani", WriteAnimatedCursor(frames, spin)) && ok;

  ok = WriteFile(dir + "/emblem.ico", WriteCursorDirectory({Emblem(16), Emblem(32), Emblem(48)},
                                                           /*icon_type=*/true)) &&
       ok;
  return ok ? 0 : 1;
}
