/*
 * Supplies the built-in demo scene, turns setting names into values and back, and decides whether
 * a scene description can be built. The scene_check functions each judge one value or group of
 * values and answer with the rest of an error sentence, or with an empty string when it passes.
 * CheckSceneDescription puts the setting's name in front, and for a body its number, and stops at
 * the first problem. Several checks judge values after rounding to single precision, since the
 * bodies are built from floats.
 */
#include "scene/scene_description.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "softbody/body.h"

namespace {
// The order is part of the behaviour: DefaultBodyColour picks by position and the demo takes the
// first three entries, so new colours belong at the end. Even then, body numbers past the old size
// change colour.
constexpr SceneColour PALETTE[] = {
    {0.8f, 0.8f, 0.0f},  // yellow
    {0.8f, 0.4f, 0.0f},  // orange
    {0.0f, 0.4f, 0.0f},  // dark green
    {0.2f, 0.5f, 1.0f},  // blue
    {0.9f, 0.2f, 0.2f},  // red
    {0.6f, 0.3f, 0.9f},  // violet
    {0.0f, 0.7f, 0.7f},  // cyan
    {1.0f, 0.5f, 0.7f},  // pink
};
constexpr std::int64_t PALETTE_SIZE = sizeof PALETTE / sizeof PALETTE[0];

// Six significant digits at most, so two values that differ further on read the same in a message.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// "[X, Y]". Built by appending: GCC 12 at -O3 warns wrongly about a literal + std::string chain.
std::string Pair(double x, double y) {
  std::string text = "[";
  text += Number(x);
  text += ", ";
  text += Number(y);
  text += "]";
  return text;
}
}  // namespace

SceneDescription DemoSceneDescription() {
  SceneDescription scene;
  // Corners, gravity, time step and collision mode, in that order; the grab setting keeps its
  // default.
  scene.world = {-10.0f, -12.0f, 10.0f, 8.0f, -9.81f, 0.01111f, GELVA2D_HORIZONTAL_LINS};
  scene.bodies = {
      {-4.0f, 3.0f, 0.52f, 1.0f, 85.0f, 32, PALETTE[0], true},
      {4.0f, 1.5f, 0.52f, 1.0f, 85.0f, 32, PALETTE[1], false},
      {7.0f, -2.0f, 1.5f, 0.0f, 85.0f, 32, PALETTE[2], false},
  };
  return scene;
}

// The first flagged body wins, whereas BuildScene keeps the last one; CheckSceneDescription allows
// at most one flag, so the two agree on a description that passed.
std::int64_t DraggedBodyOf(const SceneDescription& description) {
  for (std::size_t i = 0; i < description.bodies.size(); ++i)
    if (description.bodies[i].drag) return static_cast<std::int64_t>(i);
  return -1;
}

SceneColour DefaultBodyColour(std::int64_t number) {
  // The remainder takes the sign of NUMBER: 9 gives 1, but -1 gives -1, which the next line moves
  // to 7, the last colour.
  const std::int64_t index = number % PALETTE_SIZE;
  return PALETTE[index < 0 ? index + PALETTE_SIZE : index];
}

// Names must match exactly, case included. The -1 for an unknown name lies outside the range that
// scene_check::CollisionMode accepts.
std::int32_t CollisionModeFromName(const std::string& name) {
  if (name == "quad") return GELVA2D_QUAD;
  if (name == "vertical") return GELVA2D_VERTICAL_LINS;
  if (name == "horizontal") return GELVA2D_HORIZONTAL_LINS;
  return -1;
}

const char* CollisionModeName(std::int32_t mode) {
  switch (mode) {
    case GELVA2D_QUAD:
      return "quad";
    case GELVA2D_VERTICAL_LINS:
      return "vertical";
    case GELVA2D_HORIZONTAL_LINS:
      return "horizontal";
    default:
      return "none";
  }
}

// GRAB is written only on success, so a caller's value survives an unknown name.
bool GrabFromName(const std::string& name, SceneGrab& grab) {
  if (name == "dragged") {
    grab = SceneGrab::Dragged;
    return true;
  }
  if (name == "any") {
    grab = SceneGrab::Any;
    return true;
  }
  return false;
}

const char* GrabName(SceneGrab grab) {
  return grab == SceneGrab::Any ? "any" : "dragged";
}

namespace scene_check {

// The second test catches doubles such as 1e39, which are finite here but do not fit in a float.
std::string Finite(double value) {
  if (!std::isfinite(value)) return "must be a finite number";
  if (std::fabs(value) > std::numeric_limits<float>::max())
    return "must be a number of single precision (at most 3.4e38 in size)";
  return "";
}

// The message spells out the limits, so it has to change together with the two constants.
std::string RingPoints(std::int64_t points) {
  if (points < GELVA2D_MIN_RING_POINTS || points > GELVA2D_MAX_RING_POINTS)
    return "must be from 3 to 128 ring points";
  return "";
}

std::string Radius(double radius) {
  // Above 0 also once rounded to a float: a radius of 1e-50 would build every point on top of
  // the others.
  if (!(static_cast<float>(radius) > 0.0f)) return "must be above 0";
  return "";
}

// NaN passes, because comparing it with 0 is false; Finite has to run first.
std::string NotNegative(double value) {
  return value < 0.0 ? "must not be negative" : "";
}

std::string Colour(double channel) {
  return channel >= 0.0 && channel <= 1.0 ? "" : "must be from 0 to 1";
}

// The lower bound is tested on the rounded float, so 1e-50 counts as 0 and is refused; the negated
// comparison also refuses NaN.
std::string TimeStep(double time_step) {
  if (!(static_cast<float>(time_step) > 0.0f) || time_step > 1.0)
    return "must be above 0 and at most 1 second";
  return "";
}

// Corners that differ only as doubles, such as 1 and 1.00000001, round to the same float and are
// refused, as a world without width or height is.
std::string Corners(double min_x, double min_y, double max_x, double max_y) {
  if (!(static_cast<float>(min_x) < static_cast<float>(max_x)) ||
      !(static_cast<float>(min_y) < static_cast<float>(max_y)))
    return std::string("must lie below and left of max: min ") + Pair(min_x, min_y) + ", max " +
           Pair(max_x, max_y);
  return "";
}

// A centre exactly on an edge counts as inside. NaN would pass all four comparisons, so this too
// relies on Finite having run.
std::string CentreInside(double x, double y, const SceneWorld& world) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  if (fx < world.min_x || fx > world.max_x || fy < world.min_y || fy > world.max_y)
    return Pair(x, y) + " is outside the world";
  return "";
}

std::string CircleInside(double x, double y, double radius, const SceneWorld& world) {
  // The values the body is built from, as single-precision numbers.
  const double fx = static_cast<float>(x), fy = static_cast<float>(y);
  const double r = static_cast<float>(radius);
  const char* beyond[4];
  int sides = 0;
  // Each edge rounded to single precision, as the body's points are: a circle written to touch
  // a wall (centre = wall + radius) touches it.
  const auto edge = [](double value) { return static_cast<float>(value); };
  // The demo's third body has its centre at x = 7 and radius 1.5, so it reaches 8.5 and stays
  // within max_x = 10. A circle wider than the world can add both opposite sides, hence room for
  // four names.
  if (edge(fx - r) < world.min_x) beyond[sides++] = "left";
  if (edge(fx + r) > world.max_x) beyond[sides++] = "right";
  if (edge(fy - r) < world.min_y) beyond[sides++] = "bottom";
  if (edge(fy + r) > world.max_y) beyond[sides++] = "top";
  if (sides == 0) return "";
  std::string text =
      Number(radius) + " around centre " + Pair(x, y) + " sticks out beyond the world's ";
  for (int i = 0; i < sides; ++i) {
    // Three sides read "left, bottom and top": a comma before each middle name, "and" before the
    // last.
    if (i > 0) text += i == sides - 1 ? " and " : ", ";
    text += beyond[i];
  }
  text += sides == 1 ? " side" : " sides";
  text += " (the world is " + Pair(world.min_x, world.min_y) + " to " +
          Pair(world.max_x, world.max_y) + ")";
  return text;
}

const char* const DRAG_WITH_GRAB_ANY =
    "no body is dragged where grab = \"any\": the left button grabs the body under it";

// Relies on the quad mode having the lowest value and the horizontal one the highest, with the
// vertical one between them.
std::string CollisionMode(std::int64_t mode) {
  return mode >= GELVA2D_QUAD && mode <= GELVA2D_HORIZONTAL_LINS ? "" : "must be 0, 1 or 2";
}

}  // namespace scene_check

// The order matters: finiteness comes before the range checks that let NaN through, and the world
// before the bodies that are measured against it.
std::string CheckSceneDescription(const SceneDescription& description) {
  const SceneWorld& w = description.world;
  // The first entry names std::pair so that the type of the whole list can be deduced from it.
  for (const auto& [name, value] : {std::pair{"min", w.min_x},
                                    {"min", w.min_y},
                                    {"max", w.max_x},
                                    {"max", w.max_y},
                                    {"gravity", w.gravity},
                                    {"time_step", w.time_step}}) {
    if (std::string e = scene_check::Finite(value); !e.empty()) return std::string(name) + " " + e;
  }
  if (std::string e = scene_check::TimeStep(w.time_step); !e.empty()) return "time_step " + e;
  if (std::string e = scene_check::Corners(w.min_x, w.min_y, w.max_x, w.max_y); !e.empty())
    return "min " + e;
  if (std::string e = scene_check::CollisionMode(w.collision_mode); !e.empty())
    return "collision " + e;
  if (w.grab != SceneGrab::Dragged && w.grab != SceneGrab::Any)
    return "grab must be SceneGrab::Dragged or SceneGrab::Any";
  if (static_cast<std::int64_t>(description.bodies.size()) > SCENE_MAX_BODIES)
    return "more than " + std::to_string(SCENE_MAX_BODIES) + " bodies";

  std::int64_t dragged = -1;
  for (std::size_t i = 0; i < description.bodies.size(); ++i) {
    const SceneBody& b = description.bodies[i];
    const std::string body = "body " + std::to_string(i) + ": ";
    for (const auto& [name, value] : {std::pair{"centre", b.x},
                                      {"centre", b.y},
                                      {"radius", b.radius},
                                      {"mass", b.mass},
                                      {"pressure", b.pressure},
                                      {"colour", b.colour.r},
                                      {"colour", b.colour.g},
                                      {"colour", b.colour.b}}) {
      if (std::string e = scene_check::Finite(value); !e.empty()) return body + name + " " + e;
    }
    if (std::string e = scene_check::CentreInside(b.x, b.y, w); !e.empty())
      return body + "centre " + e;
    // Must precede CircleInside, which would find a negative radius's left edge to the right of
    // its centre.
    if (std::string e = scene_check::Radius(b.radius); !e.empty()) return body + "radius " + e;
    if (std::string e = scene_check::CircleInside(b.x, b.y, b.radius, w); !e.empty())
      return body + "radius " + e;
    if (std::string e = scene_check::NotNegative(b.mass); !e.empty()) return body + "mass " + e;
    if (std::string e = scene_check::NotNegative(b.pressure); !e.empty())
      return body + "pressure " + e;
    if (std::string e = scene_check::RingPoints(b.points); !e.empty()) return body + "points " + e;
    for (float channel : {b.colour.r, b.colour.g, b.colour.b}) {
      if (std::string e = scene_check::Colour(channel); !e.empty()) return body + "colour " + e;
    }
    // Bodies are numbered from 0, so -1 means that none has been flagged yet; a second flag is
    // reported with the number of the first.
    if (b.drag) {
      if (w.grab == SceneGrab::Any) return body + "drag: " + scene_check::DRAG_WITH_GRAB_ANY;
      if (dragged >= 0)
        return body + "drag: body " + std::to_string(dragged) + " is dragged already";
      dragged = static_cast<std::int64_t>(i);
    }
  }
  return "";
}
