#pragma once
// The demo's scene and per-frame procedures.

#include "sim/demo_scene.h"
#include "softbody/body.h"

// The three bodies: yellow (dragged by the mouse), orange, and the immovable dark green one.
extern GELVA2D_POLYGON POLY[demo_scene::BODY_COUNT];
// The world's corners, fetched every frame to draw its outline.
extern TGLVECTOR WP1;
extern TGLVECTOR WP2;

// Builds the world and the three bodies, once.
void OPENGL_CREATELIST();
// The place for texture set-up; the demo loads no texture.
void OPENGL_TEXTURE();
// One frame: the 2D scene, then the light placed under the perspective view.
void OPENGL_DRAW();
// The world's outline, collisions, and each body stepped and drawn.
void OPENGL_DRAW2D();
// Places for per-frame mouse and keyboard handling; the demo needs none.
void OPENGL_MOUSE2D();
void OPENGL_KEYBOARD();
// One textured, two-side-lit quadrilateral with its face normal, drawn P2, P1, P3, P4.
void QUAD(float X1, float Y1, float Z1, float X2, float Y2, float Z2, float X3, float Y3, float Z3,
          float X4, float Y4, float Z4);
