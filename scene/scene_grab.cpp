/*
 * Finds what a press lands on and ties the scene's mouse spring to it. FollowGrabButton compares
 * the button with the state kept from its previous call; a new press goes through GrabbableBodyAt
 * and GrabBody, a release through ReleaseGrab. Both meet in Scene::dragged, where -1 means no
 * body.
 */
#include "scene/scene_grab.h"

#include "softbody/mouse_spring.h"
#include "window/framework_state.h"

namespace {
// Twice the signed area of the triangle (a, b, p): above 0 when p lies left of a -> b.
double Side(const TGLVECTOR& a, const TGLVECTOR& b, double x, double y) {
  return (static_cast<double>(b.X) - a.X) * (y - a.Y) -
         (x - a.X) * (static_cast<double>(b.Y) - a.Y);
}
}  // namespace

bool OutlineHolds(const GELVA2D_BODY& body, float x, float y) {
  const int ring = body.NUMPOINTS - 1;
  if (ring < 3) return false;
  const double px = x, py = y;
  int winding = 0;
  for (int i = 1; i <= ring; ++i) {
    const TGLVECTOR& a = body.POINTS[i].POS;
    const TGLVECTOR& b = body.POINTS[i == ring ? 1 : i + 1].POS;
    // The lower end counts and the upper does not, so a corner exactly at py is crossed once: with
    // py = 2, an edge from Y 0 to 2 is skipped and the next, from 2 to 5, counts if the point lies
    // left of it.
    if (a.Y <= py) {
      if (b.Y > py && Side(a, b, px, py) > 0) ++winding;
    } else if (b.Y <= py && Side(a, b, px, py) < 0) {
      --winding;
    }
  }
  return winding != 0;
}

std::int64_t GrabbableBodyAt(const Scene& scene, float x, float y) {
  const std::span<const GELVA2D_POLYGON> bodies = scene.bodies();
  // Drawn in body order: the last one lies on top.
  for (std::int64_t i = static_cast<std::int64_t>(bodies.size()) - 1; i >= 0; --i) {
    const GELVA2D_BODY& body = bodies[static_cast<std::size_t>(i)].BODY;
    if (body.MASS != 0.0f && OutlineHolds(body, x, y)) return i;
  }
  return -1;
}

std::int32_t NearestRingPoint(const GELVA2D_BODY& body, float x, float y) {
  std::int32_t nearest = 1;
  double least = 0.0;
  for (std::int32_t i = 1; i <= body.NUMPOINTS - 1; ++i) {
    const double dx = static_cast<double>(body.POINTS[i].POS.X) - x;
    const double dy = static_cast<double>(body.POINTS[i].POS.Y) - y;
    const double distance = dx * dx + dy * dy;
    // The first point seeds least; after it, the strict < keeps the lower number on a tie.
    if (i == 1 || distance < least) {
      least = distance;
      nearest = i;
    }
  }
  return nearest;
}

void GrabBody(Scene& scene, std::int64_t body, float x, float y) {
  GELVA2D_BODY& grabbed = scene.bodies()[static_cast<std::size_t>(body)].BODY;
  scene.dragged = body;
  grabbed.CLOSEPOINT = NearestRingPoint(grabbed, x, y);
}

void ReleaseGrab(Scene& scene) {
  // The spring has to be switched off while dragged still names the body.
  if (scene.dragged >= 0)
    scene.bodies()[static_cast<std::size_t>(scene.dragged)].BODY.ENABLEMOUSESPRING = false;
  scene.dragged = -1;
}

void FollowGrabButton(Scene& scene) {
  if (scene.description.world.grab != SceneGrab::Any) return;
  const bool held = LEFTMOUSEDOWN;
  if (held && !scene.grab.button_held && MOUSESPRINGUNPROJECT != nullptr) {
    const TGLVECTOR at = MOUSESPRINGUNPROJECT(MOUSESPRING_DEPTH);
    const std::int64_t body = GrabbableBodyAt(scene, at.X, at.Y);
    if (body >= 0) GrabBody(scene, body, at.X, at.Y);
  } else if (!held && scene.grab.button_held) {
    ReleaseGrab(scene);
  }
  // Stored even when nothing was grabbed, so a press on empty ground that later slides over a body
  // does not grab it.
  scene.grab.button_held = held;
}
