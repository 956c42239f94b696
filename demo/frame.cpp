#include <GL/gl.h>

#include "demo/demo.h"
#include "demo/testbed.h"
#include "render/gl_state.h"
#include "render/lighting.h"
#include "window/framework_state.h"

namespace {
constexpr double FAR_PLANE = 100.0;
}  // namespace

void OPENGL_MOUSE2D() {}

void OPENGL_KEYBOARD() {
  ApplyTestbedKeys();
}

void OPENGL_DRAW2D() {
  // The view holds the whole world (wide screens get a wider one, so that the floor stays in
  // sight); the world's outline; then the collisions and each body stepped and drawn, or, while
  // paused, the bodies drawn as they stand.
  DrawSceneFrame(SCENE, WIDTH, HEIGHT, TakeFrameStep());
  ShowWhatThePointerCanGrab();
  // Back to the perspective projection and the default render state.
  OPENGL_INIT(FAR_PLANE, 0, 0, 0, 0);
}

void OPENGL_DRAW() {
  PaceFrame();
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
