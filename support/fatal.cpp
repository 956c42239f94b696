/*
 * Formats a message to standard error and aborts; the helpers below only choose the wording and
 * pass it to Fatal.
 */
#include "support/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void Fatal(const char* format, ...) {
  std::fputs("fatal: ", stderr);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
  // abort need not flush streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

void FatalIndexOutOfRange(const char* array_name, long long index, long long low, long long high) {
  // The name comes first as a parameter but last in the format.
  Fatal("index %lld out of range %lld..%lld in array %s", index, low, high, array_name);
}

void FatalValueOutOfRange(const char* what, long long value, long long low, long long high) {
  Fatal("%s is %lld, outside %lld..%lld", what, value, low, high);
}

void FatalIntegerOverflow(const char* operation, long long a, long long b) {
  Fatal("integer overflow in %lld %s %lld", a, operation, b);
}
