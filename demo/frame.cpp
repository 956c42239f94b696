#include <GL/gl.h>

#include "demo/demo.h"
#include "demo/fitted_zoom.h"
#include "render/gl_state.h"
#include "render/lighting.h"
#include "softbody/collision.h"
#include "softbody/view_2d.h"
#include "window/framework_state.h"

namespace {
constexpr float TEXTURE_SCALE = 0.25f;
constexpr double FAR_PLANE = 100.0;
}  // namespace

void OPENGL_MOUSE2D() {}
void OPENGL_KEYBOARD() {}

void OPENGL_DRAW2D() {
  // Wide screens get a wider view, so that the floor stays in sight.
  GELVA2D_IINIT2D(WIDTH, HEIGHT, 0, 0, 0, 0, demo_view::FittedZoom(WIDTH, HEIGHT));
  GELVA2D_GETWORLD(WP1, WP2);
  TEXTUREOFF();
  SETGLLINE(1.0f);
  // The world's rectangle, drawn as an outline: lower-left, lower-right, upper-left, upper-right.
  QUAD(WP1.X, WP1.Y, 0, WP2.X, WP1.Y, 0, WP1.X, WP2.Y, 0, WP2.X, WP2.Y, 0);
  SETGLFILL();
  TEXTUREON();

  GELVA2D_UPDATE(demo_scene::TIME_STEP);
  // Collisions are resolved on the positions of the previous frame, before any body steps.
  GELVA2D_ADDCOLLISION(POLY[0], POLY[1], GELVA2D_HORIZONTAL_LINS);
  GELVA2D_ADDCOLLISION(POLY[0], POLY[2], GELVA2D_HORIZONTAL_LINS);
  GELVA2D_ADDCOLLISION(POLY[1], POLY[2], GELVA2D_HORIZONTAL_LINS);

  // Only the first body can be dragged.
  GELVA2D_MOUSESPRINGON();
  POLY[0].DRAW(0.8f, 0.8f, 0.0f, 1.0f, TEXTURE_SCALE, false);
  GELVA2D_MOUSESPRINGOFF();
  POLY[1].DRAW(0.8f, 0.4f, 0.0f, 1.0f, TEXTURE_SCALE, false);
  POLY[2].DRAW(0.0f, 0.4f, 0.0f, 1.0f, TEXTURE_SCALE, false);

  // Back to the perspective projection and the default render state.
  OPENGL_INIT(FAR_PLANE, 0, 0, 0, 0);
}

void OPENGL_DRAW() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  OPENGL_DRAW2D();
  OPENGL_MOUSE2D();
  OPENGL_KEYBOARD();
  // Only places light 0 under the translated view; nothing is drawn after this.
  glTranslatef(0, 0, -30);
  glRotatef(0, 1, 0, 0);
  PUTGLPOINTLIGHT(GL_LIGHT0, 0.0f, 0.0f, 10.0f, 0.0f, 0.1f);
}
