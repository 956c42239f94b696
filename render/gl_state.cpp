/*
 * Sets fixed-function GL state on the current context, which must exist before any call here. The
 * set-up routine lays down the viewport, projection and defaults, and the small switches then
 * change single settings that last until another call changes them.
 */
#include "render/gl_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "window/framework_state.h"

// Set WIDTH and HEIGHT first, as viewport and aspect are read from them. It ends with an identity
// modelview matrix selected, so a caller can translate and rotate at once.
void OPENGL_INIT(double DEPTH, double A, double R, double G, double B) {
  glClearColor(static_cast<float>(R), static_cast<float>(G), static_cast<float>(B),
               static_cast<float>(A));
  glViewport(0, 0, WIDTH, HEIGHT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A floating-point quotient: 800 x 600 gives 4/3, not 1. A zero HEIGHT gives an infinite
  // aspect and a degenerate projection, without any stop.
  const double aspect = static_cast<double>(WIDTH) / static_cast<double>(HEIGHT);
  gluPerspective(45.0, aspect, 0.1, DEPTH);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearDepth(DEPTH);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // With blending enabled under the function below, alpha 0.5 makes untextured, unlit white add
  // half its brightness to the pixel.
  glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
  // Additive blending is selected but left disabled: callers enable GL_BLEND themselves.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_AUTO_NORMAL);
  // Rescales transformed normals to unit length, so scaling in the modelview matrix does not
  // distort the lighting.
  glEnable(GL_NORMALIZE);
}

void TWOSIDEON() {
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
}
void TWOSIDEOFF() {
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
}
void LIGHTINGON() {
  glEnable(GL_LIGHTING);
}
void LIGHTINGOFF() {
  glDisable(GL_LIGHTING);
}
void TEXTUREON() {
  glEnable(GL_TEXTURE_2D);
}
void TEXTUREOFF() {
  glDisable(GL_TEXTURE_2D);
}

void SETGLREFRACTIVE() {
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
}

void SETGLFILL() {
  glPolygonMode(GL_BACK, GL_FILL);
  glPolygonMode(GL_FRONT, GL_FILL);
}

void SETGLLINE(float SIZE) {
  glLineWidth(SIZE);
  glPolygonMode(GL_BACK, GL_LINE);
  glPolygonMode(GL_FRONT, GL_LINE);
}
