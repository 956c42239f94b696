#pragma once
// The frame loop's timing state and the frame-rate report it drives through the timer.

#include <cstddef>
#include <cstdint>

#include "window/framework_state.h"
#include "window/platform/types.h"

constexpr UINT FPS_TIMER = 1;        // identifier of the frame-rate timer
constexpr UINT FPS_INTERVAL = 5000;  // its period in milliseconds

extern std::int32_t FPSCOUNT;       // frames since the last report
extern std::int32_t FORCEFPS;       // multiplier applied to the reported rate
extern std::int32_t ADDFORCEFPS;    // target rate for adjusting FORCEFPS; off while 1 or less
extern bool VIEWFPS;                // the report runs only while true
extern std::int32_t ELAPSEDTIME;    // smoothed milliseconds since the loop was entered
extern std::int32_t GETFRAMESRATE;  // smoothed milliseconds per frame

// Frames counted over one fixed five-second period as a rate: force x 1000 x count in 32-bit
// integers, then divided by 5000 and rounded to nearest.
std::int32_t ReportedFrameRate(std::int32_t force_fps, std::int32_t frame_count);
// The multiplier after a report of `rate`: one step towards the target, never more.
std::int32_t AdjustedForceFps(std::int32_t force_fps, std::int32_t add_force_fps,
                              std::int32_t rate);
// "<title> - FPS [<rate>]" into `out` (truncated to fit); an absent title counts as empty.
void FormatFrameRateTitle(char* out, std::size_t capacity, const char* title, std::int32_t rate);

// The report run on each tick of FPS_TIMER: rate, multiplier, window title, count restarted.
void FRAMERATEREPORT();
