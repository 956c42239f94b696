#pragma once
// 32-bit signed integer arithmetic that stops the program on overflow instead of wrapping.

#include <cstdint>

#include "support/fatal.h"

inline std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_add_overflow(a, b, &r)) [[unlikely]]
    FatalIntegerOverflow("+", a, b);
  return r;
}

inline std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) [[unlikely]]
    FatalIntegerOverflow("-", a, b);
  return r;
}

inline std::int32_t CheckedMul(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) [[unlikely]]
    FatalIntegerOverflow("*", a, b);
  return r;
}

// Integer division truncating toward zero; division by zero and INT32_MIN / -1 are stopped.
inline std::int32_t CheckedDiv(std::int32_t a, std::int32_t b) {
  if (b == 0 || (a == INT32_MIN && b == -1)) [[unlikely]]
    FatalIntegerOverflow("div", a, b);
  return a / b;
}
