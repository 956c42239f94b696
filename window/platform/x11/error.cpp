// X protocol errors: kept as the last reason, and caught around the calls that can fail.

#include <cstdio>

#include "window/platform/platform_error.h"
#include "window/platform/x11/internal.h"

namespace {

void KeepReason(Display* display, const char* what, int error_code) {
  char text[128] = "";
  XGetErrorText(display, error_code, text, sizeof text);
  SetPlatformError("%s: %s", what, text);
}

}  // namespace

int KeepXError(Display* display, XErrorEvent* event) {
  X11State& x11 = X11();
  if (x11.trapping) {
    if (x11.trapped_error == Success) x11.trapped_error = event->error_code;
  } else {
    char what[48];
    std::snprintf(what, sizeof what, "X request %d", static_cast<int>(event->request_code));
    KeepReason(display, what, event->error_code);
  }
  return 0;
}

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);  // errors of earlier requests are not this trap's
  X11().trapped_error = Success;
  X11().trapping = true;
}

XErrorTrap::~XErrorTrap() {
  X11().trapping = false;
}

bool XErrorTrap::Failed(const char* what) {
  XSync(display_, False);
  const int error = X11().trapped_error;
  X11().trapped_error = Success;
  if (error == Success) return false;
  KeepReason(display_, what, error);
  return true;
}
