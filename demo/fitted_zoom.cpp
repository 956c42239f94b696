#include "demo/fitted_zoom.h"

#include <algorithm>

namespace demo_view {
namespace {
constexpr double MIN_HALF_WIDTH = 18.0;
constexpr double MIN_HALF_HEIGHT = 13.5;
}  // namespace

float FittedZoom(std::int32_t width, std::int32_t height) {
  if (height <= 0) return static_cast<float>(MIN_HALF_WIDTH);
  // Product first, then the division, in double: a 4:3 size gives exactly 18, so such windows
  // get the very projection they always had.
  const double for_height = MIN_HALF_HEIGHT * width / height;
  return static_cast<float>(std::max(MIN_HALF_WIDTH, for_height));
}

}  // namespace demo_view
