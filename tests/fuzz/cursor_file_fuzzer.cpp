// libFuzzer target: any bytes through the cursor-file reader. A file that decodes must keep
// every promise of the header (sizes within the limits, pixel counts, hot spots inside, steps
// naming frames that exist), NearestCursorSize must pick a nearest size, and one that does not
// must leave the file empty.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "window/platform/files/cursor_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::int64_t Distance(const CursorImage& image, std::int32_t preferred) {
  const std::int64_t side = image.width > image.height ? image.width : image.height;
  return side > preferred ? side - preferred : preferred - side;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CursorFile file;
  if (!ReadCursorFile(std::span(data, size), file)) {
    Check(!file.animated && !file.icon_type && file.frames.empty() && file.steps.empty());
    return 0;
  }
  Check(!file.frames.empty() && file.frames.size() <= CURSOR_MAX_FRAMES);
  if (file.animated) {
    Check(!file.icon_type && !file.steps.empty() && file.steps.size() <= CURSOR_MAX_STEPS);
    for (const CursorStep& step : file.steps) {
      Check(step.frame < file.frames.size());
      Check(CursorStepMilliseconds(step.jiffies) >= 17);
    }
  } else {
    Check(file.frames.size() == 1 && file.steps.empty());
  }
  // The preferred size comes from the input too, so that the fuzzer steers it.
  const std::int32_t preferred = size >= 1 ? data[size - 1] : 32;
  std::uint64_t pixels = 0;
  for (const CursorFrame& frame : file.frames) {
    Check(!frame.sizes.empty());
    for (const CursorImage& image : frame.sizes) {
      Check(image.width >= 1 && image.width <= CURSOR_MAX_SIDE);
      Check(image.height >= 1 && image.height <= CURSOR_MAX_SIDE);
      Check(image.argb.size() == static_cast<std::size_t>(image.width) * image.height);
      Check(image.hot_x >= 0 && image.hot_x < image.width);
      Check(image.hot_y >= 0 && image.hot_y < image.height);
      if (file.icon_type) Check(image.hot_x == image.width / 2 && image.hot_y == image.height / 2);
      pixels += image.argb.size();
    }
    const std::size_t nearest = NearestCursorSize(frame, preferred);
    Check(nearest < frame.sizes.size());
    for (const CursorImage& image : frame.sizes)
      Check(Distance(frame.sizes[nearest], preferred) <= Distance(image, preferred));
  }
  Check(pixels <= CURSOR_MAX_TOTAL_PIXELS);
  return 0;
}
