/*
 * Turns the frames counted since the last report into a rate, adjusts the multiplier and shows the
 * rate in the window title. FRAMERATEREPORT runs the three functions above it in that order, on
 * globals it shares with the frame loop, which adds to FPSCOUNT.
 */
#include "window/frame_rate.h"

#include <cmath>
#include <cstdio>

#include "support/checked_int.h"
#include "window/platform/platform_window.h"

std::int32_t FPSCOUNT = 0;
std::int32_t FORCEFPS = 1;
std::int32_t ADDFORCEFPS = 0;
bool VIEWFPS = false;
std::int32_t ELAPSEDTIME = 0;
std::int32_t GETFRAMESRATE = 0;

std::int32_t ReportedFrameRate(std::int32_t force_fps, std::int32_t frame_count) {
  // 300 frames with a multiplier of 1 give 300000, which the division turns into 60.
  const std::int32_t product = CheckedMul(CheckedMul(force_fps, 1000), frame_count);
  // The divisor is the fixed five-second period, whatever interval the timer was given.
  return static_cast<std::int32_t>(std::lrint(static_cast<double>(product) / 5000.0));
}

std::int32_t AdjustedForceFps(std::int32_t force_fps, std::int32_t add_force_fps,
                              std::int32_t rate) {
  if (add_force_fps <= 1) return force_fps;
  if (rate < add_force_fps) return CheckedAdd(force_fps, 1);
  if (rate > add_force_fps) return CheckedSub(force_fps, 1);
  return force_fps;
}

void FormatFrameRateTitle(char* out, std::size_t capacity, const char* title, std::int32_t rate) {
  std::snprintf(out, capacity, "%s - FPS [%d]", title != nullptr ? title : "", rate);
}

void FRAMERATEREPORT() {
  // From here until it is zeroed below, FPSCOUNT holds the rate, not a count; the new multiplier
  // first affects the next report.
  FPSCOUNT = ReportedFrameRate(FORCEFPS, FPSCOUNT);
  FORCEFPS = AdjustedForceFps(FORCEFPS, ADDFORCEFPS, FPSCOUNT);
  // A fixed buffer: the report runs every period and allocates nothing.
  char title[512];
  FormatFrameRateTitle(title, sizeof title, SETTITLENAME, FPSCOUNT);
  SetWindowTextA(HWINDOW, title);
  FPSCOUNT = 0;
}
