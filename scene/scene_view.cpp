#include "scene/scene_view.h"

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

SceneView ViewOfWorld(const SceneWorld& world, std::int32_t width, std::int32_t height) {
  const float zoom = demo_view::FittedZoom(width, height);
  if (width <= 0 || height <= 0) return {zoom, 0.0f, 0.0f, true};
  // The half-height GELVA2D_IINIT2D gives this zoom.
  const double half_height = static_cast<double>(zoom) * height / width;
  if (world.min_x >= -zoom && world.max_x <= zoom && world.min_y >= -half_height &&
      world.max_y <= half_height)
    return {zoom, 0.0f, 0.0f, true};

  constexpr double MARGIN = 1.1;  // a twentieth of the size on each side
  const double need_x = (static_cast<double>(world.max_x) - world.min_x) / 2 * MARGIN;
  const double need_y = (static_cast<double>(world.max_y) - world.min_y) / 2 * MARGIN;
  const double fitted = std::max(need_x, need_y * width / height);
  return {static_cast<float>(fitted),
          static_cast<float>((static_cast<double>(world.min_x) + world.max_x) / 2),
          static_cast<float>((static_cast<double>(world.min_y) + world.max_y) / 2), false};
}
