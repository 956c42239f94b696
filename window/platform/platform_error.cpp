// Why the last failing platform call failed: kept apart from the platform's state, so that any
// file of the platform can set it without reaching that state. ResetPlatformState clears it.

#include "window/platform/platform_error.h"

#include <cstdarg>
#include <cstdio>

namespace {

char g_last_error[256];

}  // namespace

const char* PlatformLastError() {
  return g_last_error;
}

void ClearPlatformError() {
  g_last_error[0] = '\0';
}

void SetPlatformError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(g_last_error, sizeof g_last_error, format, arguments);
  va_end(arguments);
}
