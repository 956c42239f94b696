#include "scene/blow_up.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// A single-precision number is an infinity or a NaN when its exponent bits are all set.
constexpr std::uint32_t EXPONENT_BITS = 0x7F800000u;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
}  // namespace

bool BodyIsFinite(const GELVA2D_BODY& body) {
  static_assert(sizeof(GELVA2D_POINT) % sizeof(std::uint32_t) == 0);
  const int count = std::clamp(body.NUMPOINTS, 0, decltype(body.POINTS)::COUNT);
  // The points' numbers as one run of 32-bit words, tested four at a time in a vector register
  // (GCC's and Clang's vector types, plain code where a target has no vectors) with no branch
  // per word: the test costs far less than the step that came before it.
  using Words = std::uint32_t __attribute__((vector_size(16)));
  constexpr std::size_t LANES = sizeof(Words) / sizeof(std::uint32_t);
  const auto* bytes = reinterpret_cast<const unsigned char*>(body.POINTS.data());
  const std::size_t words =
      static_cast<std::size_t>(count) * (sizeof(GELVA2D_POINT) / sizeof(std::uint32_t));
  Words exponent;
  for (std::size_t lane = 0; lane < LANES; ++lane) exponent[lane] = EXPONENT_BITS;
  Words non_finite{};
  std::size_t w = 0;
  for (; w + LANES <= words; w += LANES) {
    Words bits;
    std::memcpy(&bits, bytes + w * sizeof(std::uint32_t), sizeof bits);
    non_finite |= reinterpret_cast<Words>((bits & exponent) == exponent);
  }
  std::uint32_t any = 0;
  for (std::size_t lane = 0; lane < LANES; ++lane) any |= non_finite[lane];
  for (; w < words; ++w) {
    std::uint32_t bits;
    std::memcpy(&bits, bytes + w * sizeof bits, sizeof bits);
    any |= static_cast<std::uint32_t>((bits & EXPONENT_BITS) == EXPONENT_BITS);
  }
  return any == 0;
}

std::string DescribeBlowUp(const SceneDescription& description, const SceneBlowUp& blow_up) {
  if (blow_up.frame == 0 || blow_up.body < 0 ||
      blow_up.body >= static_cast<std::int64_t>(description.bodies.size()))
    return "";
  const SceneBody& body = description.bodies[static_cast<std::size_t>(blow_up.body)];
  const float time_step = description.world.time_step;
  // As a scene file's time_step = 0.0115 is held: a float.
  const bool too_long = time_step > static_cast<float>(LONGEST_STABLE_TIME_STEP);
  const std::string step = Number(time_step) + " s";
  std::string text = "the world blew up at frame " + std::to_string(blow_up.frame) +
                     ": the points of body " + std::to_string(blow_up.body) +
                     " are no longer finite; likely cause: ";
  const std::string pressure = "its pressure of " + Number(body.pressure) + " on " +
                               std::to_string(body.points) + " ring points";
  if (body.mass == 0.0f) {
    // Nothing but its springs holds a massless body together: no wall stops it.
    text += "it has no mass, so no wall holds it, and " + pressure +
            " is more than its springs hold at a time step of " + step;
    text += too_long ? " (steps up to " + Number(LONGEST_STABLE_TIME_STEP) +
                           " s hold every such body: time_step in [world])"
                     : " (lower the pressure, or time_step in [world])";
  } else if (too_long) {
    text += "a time step of " + step + ", longer than the model holds (steps up to " +
            Number(LONGEST_STABLE_TIME_STEP) + " s hold every body: time_step in [world])";
  } else {
    text += pressure + " is more than its springs hold at a time step of " + step +
            " (lower the pressure, or time_step in [world])";
  }
  return text;
}
