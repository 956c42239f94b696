/*
 * Sets clear colour, viewport and projection in the current GL context.
 */
#include "softbody/view_2d.h"

#include <GL/gl.h>
#include <GL/glu.h>

void GELVA2D_IINIT2D(std::int32_t WIDTH, std::int32_t HEIGHT, float A, float R, float G, float B,
                     float ZOOM) {
  glClearColor(R, G, B, A);
  glViewport(0, 0, WIDTH, HEIGHT);
  glMatrixMode(GL_PROJECTION);
  // gluOrtho2D multiplies the current matrix, so without this reset repeated calls would compound.
  glLoadIdentity();
  // The product is formed before the division.
  const double half_height = static_cast<double>(ZOOM) * HEIGHT / WIDTH;
  gluOrtho2D(-static_cast<double>(ZOOM), ZOOM, -half_height, half_height);
  glMatrixMode(GL_MODELVIEW);
}
