#include "support/fatal.h"

#include <cstdio>
#include <cstdlib>

void FatalIndexOutOfRange(const char* array_name, long long index, long long low, long long high) {
  std::fprintf(stderr, "fatal: index %lld out of range %lld..%lld in array %s\n", index, low, high,
               array_name);
  std::fflush(stderr);
  std::abort();
}

void FatalValueOutOfRange(const char* what, long long value, long long low, long long high) {
  std::fprintf(stderr, "fatal: %s is %lld, outside %lld..%lld\n", what, value, low, high);
  std::fflush(stderr);
  std::abort();
}

void FatalIntegerOverflow(const char* operation, long long a, long long b) {
  std::fprintf(stderr, "fatal: integer overflow in %lld %s %lld\n", a, operation, b);
  std::fflush(stderr);
  std::abort();
}
