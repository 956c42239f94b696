// The screen metrics of the off-screen picture program, which has no screen and no window
// frame: the "screen" is the picture itself and nothing surrounds it, so screen-to-world
// picking needs no frame correction there.

#include "window/framework_state.h"
#include "window/platform/system_metrics.h"

std::int32_t GetSystemMetrics(std::int32_t index) {
  switch (index) {
    case SM_CXSCREEN:
      return WIDTH;
    case SM_CYSCREEN:
      return HEIGHT;
    default:
      return 0;
  }
}
