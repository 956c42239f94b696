#pragma once
// A world that blows up. A body without mass is held together by its springs alone (no wall
// stops it), and with pressure inside, a time step longer than they can follow tears it apart:
// its numbers grow without bound within a few hundred frames and end as infinities and NaN, which
// the collisions carry to every body that touches it, and a drawing program shows an empty box.
// The scene notes the first frame at which a body's points are no longer finite, so that the
// programs can say so once, with the body, the frame and the likely cause.

#include <cstdint>
#include <string>

#include "scene/scene_description.h"
#include "softbody/body.h"

// The longest time step at which every body keeps finite numbers, whatever its ring size and
// pressure (docs/scenes.md has the measurements). A body with mass is held by the world's walls;
// a massless one only by its springs, and with pressure inside, steps longer than this can tear
// it apart: its numbers grow without bound, and the collisions carry them to the others.
constexpr double LONGEST_STABLE_TIME_STEP = 0.0115;

struct SceneBlowUp {
  long long frame = 0;     // the frame at which it happened; 0 while the world holds
  std::int64_t body = -1;  // the lowest-numbered body whose points stopped being finite then
};

// Whether every number of the body's points 1 to NUMPOINTS (position, velocity, force) is
// finite. One pass of integer tests over the records. A scene's frame does not need it: each
// body's step watches its numbers as it stores them (softbody/watched_step.h).
bool BodyIsFinite(const GELVA2D_BODY& body);

// What the programs say, after their own name: "the world blew up at frame 47: the points of
// body 3 are no longer finite; likely cause: ...". Empty while the world holds.
std::string DescribeBlowUp(const SceneDescription& description, const SceneBlowUp& blow_up);
