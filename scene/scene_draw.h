#pragma once
// Drawing a scene with GL while it steps: its 2D view, the world's outline, and every body in its
// colour, for programs that draw (the demo, the off-screen pictures, a program of your own with a
// GL context current).

#include <cstdint>

#include "geometry/vector.h"
#include "scene/scene.h"

// The world's corners, fetched every frame to draw its outline.
extern TGLVECTOR WP1;
extern TGLVECTOR WP2;

// One textured, two-side-lit quadrilateral with its face normal, drawn P2, P1, P3, P4.
void QUAD(float X1, float Y1, float Z1, float X2, float Y2, float Z2, float X3, float Y3, float Z3,
          float X4, float Y4, float Z4);

// The 2D view of SCENE over a WIDTH x HEIGHT viewport (see ViewOfWorld): clear colour black,
// GELVA2D_IINIT2D, and a translation of the modelview matrix when the view is moved off the
// origin. The modelview matrix is expected to be the identity.
void SetSceneView(const Scene& scene, std::int32_t width, std::int32_t height);

// The world's rectangle as an outline of width 1, in the current colour; leaves polygons filled
// and texturing on.
void DrawWorldOutline();

// One frame of SCENE (StepScene), each body drawn in its colour right after its step, the dragged
// one with its mouse spring re-anchored through the installed un-projection.
void StepAndDrawScene(Scene& scene);

// Every body of SCENE drawn as it stands, nothing stepped (a paused world).
void DrawSceneStill(const Scene& scene);

// A whole 2D frame: the view, the outline, and the bodies stepped and drawn (or, with STEP false,
// drawn still).
void DrawSceneFrame(Scene& scene, std::int32_t width, std::int32_t height, bool step = true);
