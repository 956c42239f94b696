#pragma once
// Arithmetic in the 80-bit extended precision of the x86 floating-point unit, done with integers,
// so that a machine without it (WebAssembly) computes what an x86-64 machine computes with
// `long double`: a 64-bit significand, round to nearest with ties to even after every
// operation, and the rounding of the result to a float.
//
// Only what building a ring needs: a float times an extended value, plus a float, to a float.

#include <cstdint>

// A finite extended value: (-1)^negative * significand * 2^(exponent - 63), the significand's top
// bit set (0 only for a zero).
struct ExtendedValue {
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;
  bool negative = false;
};

// An extended value as the unit stores it in memory: the significand and the 16 bits of sign
// (top bit) and biased exponent (bias 16383). Finite values only.
ExtendedValue ExtendedFromBits(std::uint64_t significand, std::uint16_t sign_exponent);

// float(RADIUS * S + X), each step rounded as the unit rounds it. S is finite and not zero;
// RADIUS and X may be anything, infinities and NaNs included, with the unit's results.
float ExtendedMultiplyAdd(float radius, const ExtendedValue& s, float x);
