/*
 * Stands in for the system's GetSystemMetrics with two settable heights; each call adds to a
 * counter that Set clears, and an index other than those two yields 0.
 */
#include "tests/render/fake_system_metrics.h"

#include "window/platform/system_metrics.h"

namespace {
std::int32_t caption = 0;
std::int32_t frame = 0;
int queries = 0;
}  // namespace

namespace fake_system_metrics {
void Set(std::int32_t caption_height, std::int32_t frame_height) {
  caption = caption_height;
  frame = frame_height;
  queries = 0;
}
int QueryCount() {
  return queries;
}
}  // namespace fake_system_metrics

std::int32_t GetSystemMetrics(std::int32_t index) {
  ++queries;
  if (index == SM_CYCAPTION) return caption;
  if (index == SM_CYFRAME) return frame;
  return 0;
}
