#include "window/platform/platform_error.h"

#include <cstdarg>
#include <cstdio>

#include "window/platform/platform_state.h"

const char* PlatformLastError() {
  return Platform().last_error;
}

void ClearPlatformError() {
  Platform().last_error[0] = '\0';
}

void SetPlatformError(const char* format, ...) {
  char* reason = Platform().last_error;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(reason, sizeof Platform().last_error, format, arguments);
  va_end(arguments);
}
