#pragma once
// The screen's pixels as the X server holds them, read back for checks.

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  int r, g, b;
};

class ScreenCapture {
 public:
  // Captures the whole root window of $DISPLAY.
  static ScreenCapture Take();

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb At(int x, int y) const;

  // Centroid, count and bounding box (inclusive) of the pixels within `tolerance` of `colour`
  // inside the rectangle. The box is empty (min above max) when no pixel matches.
  struct Blob {
    int count;
    double x, y;
    int min_x, min_y, max_x, max_y;
  };
  Blob Find(Rgb colour, int tolerance, int x0, int y0, int x1, int y1) const;

  // Writes the capture as a binary PPM (for looking at a failure).
  bool SavePpm(const std::string& path) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;  // 0x00RRGGBB
};
