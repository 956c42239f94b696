#pragma once
// Grabbing any body with the left mouse button, in a world whose grab is "any" (the testbed's
// way; the demo's own world drags one body wherever the press is). A press inside a body's
// outline grabs that body by its ring point nearest the pointer; where outlines overlap, the body
// drawn last (the highest-numbered) wins; a body of mass 0 does not move and is never grabbed; a
// press outside every grabbable body grabs nothing; the release lets go. From the press on, the
// grabbed body is the scene's dragged body and is pulled exactly as one is: the same mouse
// spring, the same grey line, the same numbers.
//
// The grab is part of the scene's data (Scene::dragged, Scene::grab), so that every program that
// steps a scene (the demo, gelva2d-sim --drag, the Python module, a web page) grabs alike.

#include <cstdint>

#include "scene/scene.h"
#include "softbody/body.h"

// Whether (X, Y) lies inside the outline of BODY's ring, points 1 to NUMPOINTS - 1 in order
// (non-zero winding, so that a ring that folds over itself still holds what it covers).
bool OutlineHolds(const GELVA2D_BODY& body, float x, float y);

// The body a press at (X, Y) grabs: the highest-numbered body of mass other than 0 whose outline
// holds the point, or -1.
std::int64_t GrabbableBodyAt(const Scene& scene, float x, float y);

// The ring point (1 to NUMPOINTS - 1) nearest (X, Y), the lowest-numbered among equals.
std::int32_t NearestRingPoint(const GELVA2D_BODY& body, float x, float y);

// Grabs BODY by its ring point nearest (X, Y): it becomes the scene's dragged body, that point
// its mouse spring's chosen point (CLOSEPOINT).
void GrabBody(Scene& scene, std::int64_t body, float x, float y);

// Lets the grabbed body go: the scene has no dragged body again, and the body's mouse spring is
// made inactive, so that a later grab of another body with the button held does not pull it.
void ReleaseGrab(Scene& scene);

// What StepScene does first in a world whose grab is "any": the left button (LEFTMOUSEDOWN)
// pressed since the last frame grabs what lies under the mouse, at the world position of the
// installed un-projection (MOUSESPRINGUNPROJECT); released, it lets go. Nothing in other worlds.
void FollowGrabButton(Scene& scene);
