#include "window/platform/system_metrics.h"

#include "window/platform/web/internal.h"

std::int32_t GetSystemMetrics(std::int32_t index) {
  // The screen is the browser's, which a full-screen window fills, or where the page cannot go
  // full screen the stage; the canvas has no caption and no frame.
  switch (index) {
    case SM_CXSCREEN:
      return ScreenWidth();
    case SM_CYSCREEN:
      return ScreenHeight();
    default:
      return 0;
  }
}
