#pragma once
// The demo's scene and per-frame procedures.

#include "scene/scene.h"
#include "scene/scene_description.h"
#include "scene/scene_draw.h"

// The running scene: the demo's three bodies (yellow, dragged by the mouse; orange; the immovable
// dark green one) unless a scene file was given.
extern Scene SCENE;
// What OPENGL_CREATELIST builds: the demo's world, unless the program set a scene file's.
extern SceneDescription SCENEDESCRIPTION;
// The scene file SCENEDESCRIPTION came from, read again by the reload key; null for the demo's
// own world.
extern const char* SCENEFILE;

// Builds the world and its bodies.
void OPENGL_CREATELIST();
// The place for texture set-up; the demo loads no texture.
void OPENGL_TEXTURE();
// One frame: the 2D scene, then the light placed under the perspective view.
void OPENGL_DRAW();
// The world's outline, collisions, and each body stepped and drawn (drawn still while paused).
void OPENGL_DRAW2D();
// Per-frame mouse handling; the demo needs none (the mouse spring reads the mouse itself).
void OPENGL_MOUSE2D();
// Per-frame keyboard handling: the keys pressed since the last frame (see demo/testbed.h).
void OPENGL_KEYBOARD();
