#include "softbody/extended_arithmetic.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

using u128 = unsigned __int128;

// The float's value as an extended value (exact: 24 bits fit in 64).
ExtendedValue FromFloat(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  ExtendedValue v;
  v.negative = (bits >> 31) != 0;
  const std::int32_t biased = static_cast<std::int32_t>((bits >> 23) & 0xFF);
  std::uint64_t fraction = bits & 0x7FFFFF;
  if (biased == 0) {
    if (fraction == 0) return v;  // a zero keeps its sign
    // Subnormal: fraction * 2^-149.
    const int shift = std::countl_zero(fraction);
    v.significand = fraction << shift;
    v.exponent = -149 + 63 - shift;
    return v;
  }
  v.significand = (fraction | 0x800000) << 40;
  v.exponent = biased - 127;
  return v;
}

int HighestBit(u128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  if (high != 0) return 127 - std::countl_zero(high);
  return 63 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// The value WIDE * 2^SCALE (WIDE not zero) rounded to a 64-bit significand, ties to even.
ExtendedValue RoundToExtended(u128 wide, std::int32_t scale, bool negative) {
  ExtendedValue v;
  v.negative = negative;
  const int top = HighestBit(wide);
  v.exponent = scale + top;
  if (top <= 63) {
    v.significand = static_cast<std::uint64_t>(wide) << (63 - top);
    return v;
  }
  const int drop = top - 63;
  const u128 kept = wide >> drop;
  const u128 rest = wide - (kept << drop);
  const u128 half = u128{1} << (drop - 1);
  u128 rounded = kept;
  if (rest > half || (rest == half && (kept & 1) != 0)) ++rounded;
  if ((rounded >> 64) != 0) {  // rounded up to the next power of two
    rounded >>= 1;
    ++v.exponent;
  }
  v.significand = static_cast<std::uint64_t>(rounded);
  return v;
}

ExtendedValue Multiply(const ExtendedValue& a, const ExtendedValue& b) {
  const bool negative = a.negative != b.negative;
  if (a.significand == 0 || b.significand == 0) return ExtendedValue{0, 0, negative};
  const u128 product = static_cast<u128>(a.significand) * b.significand;
  // Each significand is m * 2^(e - 63): the product is product * 2^(ea + eb - 126).
  return RoundToExtended(product, a.exponent + b.exponent - 126, negative);
}

ExtendedValue Add(const ExtendedValue& a, const ExtendedValue& b) {
  if (a.significand == 0 && b.significand == 0)
    return ExtendedValue{0, 0, a.negative && b.negative};  // -0 only from -0 + -0
  if (a.significand == 0) return b;
  if (b.significand == 0) return a;
  // The larger magnitude first.
  const bool a_larger = a.exponent > b.exponent ||
                        (a.exponent == b.exponent && a.significand >= b.significand);
  const ExtendedValue& big = a_larger ? a : b;
  const ExtendedValue& small = a_larger ? b : a;
  // Both as 128-bit numbers with 62 guard bits below the big one's significand: the small one
  // shifted right by the exponent difference, its lost bits kept as one sticky bit.
  constexpr int kGuard = 62;
  const u128 big_wide = static_cast<u128>(big.significand) << kGuard;
  const std::int64_t difference = static_cast<std::int64_t>(big.exponent) - small.exponent;
  u128 small_wide = static_cast<u128>(small.significand) << kGuard;
  if (difference >= 127) {
    small_wide = 1;  // only the sticky bit is left
  } else if (difference > 0) {
    const u128 shifted = small_wide >> difference;
    const bool lost = (shifted << difference) != small_wide;
    small_wide = shifted | (lost ? 1 : 0);
  }
  const std::int32_t scale = big.exponent - 63 - kGuard;
  if (big.negative == small.negative) {
    return RoundToExtended(big_wide + small_wide, scale, big.negative);
  }
  const u128 difference_wide = big_wide - small_wide;
  if (difference_wide == 0) return ExtendedValue{0, 0, false};  // x - x is +0
  return RoundToExtended(difference_wide, scale, big.negative);
}

// The extended value rounded to a float, ties to even, with subnormals and overflow to infinity.
float ToFloat(const ExtendedValue& v) {
  std::uint32_t sign = v.negative ? 0x80000000u : 0u;
  float result;
  if (v.significand == 0) {
    std::memcpy(&result, &sign, sizeof result);
    return result;
  }
  // The float keeps 24 bits for normal values, fewer below 2^-126.
  std::int32_t exponent = v.exponent;
  int keep = 24;
  if (exponent < -126) keep = 24 - (-126 - exponent);
  std::uint32_t bits;
  if (keep <= 0) {
    // Below half the smallest subnormal, or at it (ties to even give 0), or above it.
    const bool above_half = keep == 0 && v.significand > (std::uint64_t{1} << 63);
    bits = sign | (above_half ? 1u : 0u);
    std::memcpy(&result, &bits, sizeof result);
    return result;
  }
  const int drop = 64 - keep;
  std::uint64_t kept = v.significand >> drop;
  const std::uint64_t rest = v.significand & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  if (keep < 24) {
    // Subnormal (or rounded up into the smallest normal, which the same bits encode).
    bits = sign | static_cast<std::uint32_t>(kept);
  } else {
    if ((kept >> 24) != 0) {
      kept >>= 1;
      ++exponent;
    }
    if (exponent > 127) {
      bits = sign | 0x7F800000u;
    } else {
      bits = sign | static_cast<std::uint32_t>(exponent + 127) << 23 |
             static_cast<std::uint32_t>(kept & 0x7FFFFF);
    }
  }
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

// The unit's answer to an invalid operation (infinity minus infinity, infinity times zero): its
// default NaN, which has the sign bit set.
float DefaultNaN() {
  const std::uint32_t bits = 0xFFC00000u;
  float result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

// A NaN operand comes through quiet, its payload kept as far as a float holds it.
float Quiet(float nan) {
  std::uint32_t bits;
  std::memcpy(&bits, &nan, sizeof bits);
  bits |= 0x00400000u;
  float result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

}  // namespace

ExtendedValue ExtendedFromBits(std::uint64_t significand, std::uint16_t sign_exponent) {
  ExtendedValue v;
  v.negative = (sign_exponent & 0x8000) != 0;
  v.significand = significand;
  v.exponent = static_cast<std::int32_t>(sign_exponent & 0x7FFF) - 16383;
  if (significand == 0) v.exponent = 0;
  return v;
}

float ExtendedMultiplyAdd(float radius, const ExtendedValue& s, float x) {
  // Infinities and NaNs, as the unit treats them (S is finite and not zero).
  if (std::isnan(radius)) return Quiet(radius);
  if (std::isinf(radius)) {
    const bool product_negative = std::signbit(radius) != s.negative;
    if (std::isnan(x)) return Quiet(x);
    if (std::isinf(x) && std::signbit(x) != product_negative) return DefaultNaN();
    return product_negative ? -INFINITY : INFINITY;
  }
  if (std::isnan(x)) return Quiet(x);
  if (std::isinf(x)) return x;
  // A finite product stays finite in extended precision: a float times a value below 2 in
  // magnitude (a sine or a cosine).
  return ToFloat(Add(Multiply(FromFloat(radius), s), FromFloat(x)));
}
