#include "window/platform/system_metrics.h"

#include "window/platform/web/internal.h"

std::int32_t GetSystemMetrics(std::int32_t index) {
  // The screen is the stage, the part of the browser's window the page gives the canvas; the
  // canvas has no caption and no frame.
  switch (index) {
    case SM_CXSCREEN:
      return StageWidth();
    case SM_CYSCREEN:
      return StageHeight();
    default:
      return 0;
  }
}
