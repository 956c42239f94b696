#include "window/platform/system_metrics.h"

#include "window/platform/x11/internal.h"

std::int32_t GetSystemMetrics(std::int32_t index) {
  Display* display = PlatformDisplay();
  if (display == nullptr) return 0;
  // The frame is what the window manager really puts around our windows: the side border is
  // the frame, and whatever the top adds beyond it is the caption.
  const FrameExtents frame = Platform().frame_extents;
  switch (index) {
    // The screen is the primary monitor, not the root window that holds every monitor.
    case SM_CXSCREEN:
      return PrimaryWidth(Monitors());
    case SM_CYSCREEN:
      return PrimaryHeight(Monitors());
    case SM_CXFRAME:
      return frame.left;
    case SM_CYFRAME:
      return frame.bottom;
    case SM_CYCAPTION:
      return frame.top - frame.bottom;
    default:
      return 0;
  }
}
