/*
 * Turns the rectangles the server reports into one layout whose origin is the primary monitor's
 * corner, and answers questions about it by arithmetic alone. MakeMonitorLayout filters both
 * reports, settles on one and shifts it by the origin. The two conversions apply that same origin,
 * and MonitorAt searches the shifted rectangles, so the point it gets must already be in screen
 * coordinates.
 */
#include "window/platform/x11/monitor_layout.h"

#include <algorithm>
#include <cstddef>

namespace {

// The monitors that have an area, the primary one first: the one flagged, else the first listed.
std::vector<RootMonitor> Usable(std::span<const RootMonitor> reported) {
  std::vector<RootMonitor> usable;
  for (const RootMonitor& monitor : reported)
    if (monitor.width > 0 && monitor.height > 0) usable.push_back(monitor);
  const auto primary = std::find_if(usable.begin(), usable.end(),
                                    [](const RootMonitor& monitor) { return monitor.primary; });
  // Brings the flagged monitor to the front and keeps the order of the others: A, B, C with C
  // flagged becomes C, A, B.
  if (primary != usable.end()) std::rotate(usable.begin(), primary, primary + 1);
  return usable;
}

// How far `point` lies outside `rect`, squared; 0 inside. Wide, so that no distance overflows.
std::int64_t DistanceSquared(const RECT& rect, TPOINT point) {
  auto outside = [](std::int64_t value, std::int64_t low, std::int64_t high) -> std::int64_t {
    if (value < low) return low - value;
    // The high edge is exclusive: in a range of 0 to 1920, 1919 is inside and 1920 lies 1 outside.
    if (value >= high) return value - high + 1;
    return 0;
  };
  const std::int64_t dx = outside(point.X, rect.left, rect.right);
  const std::int64_t dy = outside(point.Y, rect.top, rect.bottom);
  return dx * dx + dy * dy;
}

}  // namespace

MonitorLayout MakeMonitorLayout(std::span<const RootMonitor> randr,
                                std::span<const RootMonitor> xinerama, std::int32_t screen_width,
                                std::int32_t screen_height) {
  MonitorLayout layout;
  std::vector<RootMonitor> chosen = Usable(randr);
  layout.source = MonitorSource::kRandR;
  const std::vector<RootMonitor> heads = Usable(xinerama);
  // Strictly more, so on equal counts RandR's list stays, and with it the primary flag that
  // Xinerama lacks.
  if (heads.size() > chosen.size()) {
    chosen = heads;
    layout.source = MonitorSource::kXinerama;
  }
  if (chosen.empty()) {
    chosen.push_back(RootMonitor{0, 0, screen_width, screen_height, true});
    layout.source = MonitorSource::kWholeScreen;
  }
  // Usable has put the primary monitor first. With it at root x 1920 and a neighbour at 0, the
  // neighbour's left edge becomes -1920.
  layout.origin_x = chosen.front().x;
  layout.origin_y = chosen.front().y;
  for (const RootMonitor& monitor : chosen) {
    const std::int32_t left = monitor.x - layout.origin_x;
    const std::int32_t top = monitor.y - layout.origin_y;
    layout.monitors.push_back(RECT{left, top, left + monitor.width, top + monitor.height});
  }
  return layout;
}

std::int32_t PrimaryWidth(const MonitorLayout& layout) {
  // The first monitor starts at (0, 0), so its right edge is also its width.
  return layout.monitors.empty() ? 0 : layout.monitors.front().right;
}

std::int32_t PrimaryHeight(const MonitorLayout& layout) {
  return layout.monitors.empty() ? 0 : layout.monitors.front().bottom;
}

TPOINT ScreenFromRoot(const MonitorLayout& layout, std::int32_t x, std::int32_t y) {
  return TPOINT{x - layout.origin_x, y - layout.origin_y};
}

TPOINT RootFromScreen(const MonitorLayout& layout, std::int32_t x, std::int32_t y) {
  return TPOINT{x + layout.origin_x, y + layout.origin_y};
}

RECT MonitorAt(const MonitorLayout& layout, TPOINT point) {
  if (layout.monitors.empty()) return RECT{};
  const RECT* nearest = &layout.monitors.front();
  std::int64_t nearest_distance = DistanceSquared(*nearest, point);
  for (const RECT& monitor : layout.monitors) {
    const std::int64_t distance = DistanceSquared(monitor, point);
    if (distance < nearest_distance) {
      nearest = &monitor;
      nearest_distance = distance;
    }
  }
  return *nearest;
}
