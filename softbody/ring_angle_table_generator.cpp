// Writes the sines and cosines of the angles a ring is built at, as this machine's extended
// precision computes them: for RING from 3 to 128 points and I from 1 to RING + 1, the angle
// (2 * pi * I) / RING in `long double` and its sine and cosine, each as the significand and the
// sign-and-exponent bits the x86 unit stores. Machines without that precision (WebAssembly) build
// rings from this table (softbody/ring_point_table.cpp) and get the same points.
//
//   ring_angle_table_generator OUTPUT
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>

#include "softbody/body.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ring_angle_table_generator OUTPUT\n");
    return 2;
  }
  if (std::numeric_limits<long double>::digits != 64) {
    std::fprintf(stderr,
                 "ring_angle_table_generator: long double has %d significand bits here; the "
                 "table is of the x86 unit's 64\n",
                 std::numeric_limits<long double>::digits);
    return 1;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Made by ring_angle_table_generator: sin then cos of (2 * pi * I) / RING,\n"
                    "// for RING 3 to 128 and I 1 to RING + 1, each as five 16-bit words: the\n"
                    "// significand from its low word up, then the sign and exponent.\n");
  for (int ring = GELVA2D_MIN_RING_POINTS; ring <= GELVA2D_MAX_RING_POINTS; ++ring) {
    for (int I = 1; I <= ring + 1; ++I) {
      const long double angle = (2.0L * std::numbers::pi_v<long double> * I) / ring;
      const long double values[2] = {std::sin(angle), std::cos(angle)};
      for (const long double value : values) {
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &value, sizeof value);
        std::uint64_t significand;
        std::uint16_t sign_exponent;
        std::memcpy(&significand, bytes, 8);
        std::memcpy(&sign_exponent, bytes + 8, 2);
        std::fprintf(out, "0x%04x, 0x%04x, 0x%04x, 0x%04x, 0x%04x,\n",
                     static_cast<unsigned>(significand & 0xFFFF),
                     static_cast<unsigned>(significand >> 16 & 0xFFFF),
                     static_cast<unsigned>(significand >> 32 & 0xFFFF),
                     static_cast<unsigned>(significand >> 48), sign_exponent);
      }
    }
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
