#pragma once
// The desktop's monitors and the platform's screen coordinates. X places every monitor somewhere
// in one root window whose size is all of them together; the screen the framework knows is the
// primary monitor, with that monitor's top-left corner at (0, 0) and the other monitors beside it
// (left of it or above it at negative coordinates). Every screen position the platform hands out
// or takes goes through the layout below. Free of X, so that its rules are tested without a
// server; x11/monitors.cpp fills it from the server.

#include <cstdint>
#include <span>
#include <vector>

#include "window/platform/types.h"

// Shared between the platform's .cpp files (and its tests) only: not exported.
#pragma GCC visibility push(hidden)

// A monitor as the server reports it: a rectangle of the root window, and whether the server
// calls it the primary one.
struct RootMonitor {
  std::int32_t x, y, width, height;
  bool primary;
};

// Where the layout came from: the server's list of monitors (RandR 1.5), its Xinerama heads, or
// neither (the whole root window is one monitor).
enum class MonitorSource { kRandR, kXinerama, kWholeScreen };

struct MonitorLayout {
  MonitorSource source = MonitorSource::kWholeScreen;
  // The primary monitor's top-left corner in root-window coordinates: the screen's origin.
  std::int32_t origin_x = 0, origin_y = 0;
  // Every monitor in screen coordinates, the primary one first (its top-left corner is (0, 0)).
  std::vector<RECT> monitors;
};

// The layout from what the server reports. RandR's monitors are used unless Xinerama knows more
// heads (a nested server of several screens lists only its first one as a RandR monitor); its
// primary monitor is the one it flags, else the first listed. Xinerama flags none: its primary
// head is its first. When neither reports a monitor, the whole root window of `screen_width` x
// `screen_height` is the one monitor. Monitors without area are left out.
MonitorLayout MakeMonitorLayout(std::span<const RootMonitor> randr,
                                std::span<const RootMonitor> xinerama, std::int32_t screen_width,
                                std::int32_t screen_height);

// The primary monitor: the size of the screen as the framework knows it.
std::int32_t PrimaryWidth(const MonitorLayout& layout);
std::int32_t PrimaryHeight(const MonitorLayout& layout);

// Root-window coordinates to screen coordinates and back.
TPOINT ScreenFromRoot(const MonitorLayout& layout, std::int32_t x, std::int32_t y);
TPOINT RootFromScreen(const MonitorLayout& layout, std::int32_t x, std::int32_t y);

// The monitor (in screen coordinates) that holds `point`, or the one nearest to it; the first
// listed of equals, so the primary one wins a tie.
RECT MonitorAt(const MonitorLayout& layout, TPOINT point);

#pragma GCC visibility pop
