#pragma once
// A world and its bodies as a scene file or a program describes them, before anything is built:
// plain values, checked against the same limits whether they come from a file or from code.

#include <cstdint>
#include <string>
#include <vector>

// More bodies than this are refused: about 9.5 KiB of body records each, so a scene at the limit
// needs some 470 MiB.
constexpr std::int64_t SCENE_MAX_BODIES = 50000;

struct SceneColour {
  float r, g, b;  // each from 0 to 1
};

// Which body the left mouse button pulls.
enum class SceneGrab : std::int32_t {
  Dragged,  // the body with drag set, wherever the press is (the demo's way)
  Any,      // the body under the press, by its ring point nearest the pointer
};

struct SceneWorld {
  float min_x, min_y;  // lower-left corner
  float max_x, max_y;  // upper-right corner
  float gravity;       // vertical
  float time_step = 0.01111f;
  std::int32_t collision_mode = 2;  // 0 quad, 1 vertical, 2 horizontal
  SceneGrab grab = SceneGrab::Dragged;
};

struct SceneBody {
  float x, y;  // centre
  float radius;
  float mass;  // 0: immovable
  float pressure;
  std::int32_t points;  // ring points
  SceneColour colour;
  bool drag = false;  // the body the left mouse button drags
};

struct SceneDescription {
  SceneWorld world;
  std::vector<SceneBody> bodies;  // numbered from 0 in this order
};

// The demo's world: three bodies of 32 points, the yellow one dragged, the green one immovable.
SceneDescription DemoSceneDescription();

// The number of the body with drag set, or -1 when there is none.
std::int64_t DraggedBodyOf(const SceneDescription& description);

// The colour of body NUMBER when its description names none: a palette of eight, in turn.
SceneColour DefaultBodyColour(std::int64_t number);

// Collision modes by their scene-file names; -1 for a name that is none of them.
std::int32_t CollisionModeFromName(const std::string& name);
const char* CollisionModeName(std::int32_t mode);

// Grab settings by their scene-file names, "dragged" and "any"; false for another name.
bool GrabFromName(const std::string& name, SceneGrab& grab);
const char* GrabName(SceneGrab grab);

// The checks a value must pass, shared by the file reader and the code that builds scenes from
// other values. Each answers an empty string, or what is wrong in words a user reads.
namespace scene_check {
std::string Finite(double value);  // also: representable as a float
std::string RingPoints(std::int64_t points);
std::string Radius(double radius);
std::string NotNegative(double value);  // mass, pressure
std::string Colour(double channel);
std::string TimeStep(double time_step);
std::string Corners(double min_x, double min_y, double max_x, double max_y);
std::string CentreInside(double x, double y, const SceneWorld& world);
// Whether a body's circle lies inside the world (touching its edges is inside): empty, or the
// radius and what is wrong, "3 around centre [0, 0] sticks out beyond the world's left and
// bottom sides (the world is [-2, -2] to [10, 8])", for the caller to put after "radius ".
// A ring is built on its circle, so a circle across a wall would be torn by the wall's clamp.
std::string CircleInside(double x, double y, double radius, const SceneWorld& world);
std::string CollisionMode(std::int64_t mode);
// Why drag is refused in a world where any body can be grabbed.
extern const char* const DRAG_WITH_GRAB_ANY;
}  // namespace scene_check

// Checks a description made in code: every value, the corners, every body's circle inside the
// world, at most one dragged body and none where any body can be grabbed, at most SCENE_MAX_BODIES
// bodies. Empty when it is sound, otherwise the first thing wrong, naming the body ("body 3: radius
// must be above 0").
std::string CheckSceneDescription(const SceneDescription& description);
