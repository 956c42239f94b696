/*
 * Configures GL lights from shared colour arrays and places them through one shared position
 * array. Both public routines overwrite that array, so it holds only the position set last,
 * whichever light it was for.
 */
#include "render/lighting.h"

#include <GL/gl.h>

#include "render/primitives.h"

CheckedArray<float, 0, 3, "AMBIENTLIGHT"> AMBIENTLIGHT = {{0.5f, 0.5f, 0.5f, 1.0f}};
CheckedArray<float, 0, 3, "DIFFUSELIGHT"> DIFFUSELIGHT = {{1.0f, 1.0f, 1.0f, 1.0f}};
CheckedArray<float, 0, 3, "SPECULARLIGHT"> SPECULARLIGHT = {{1.0f, 1.0f, 1.0f, 1.0f}};
CheckedArray<float, 0, 3, "LIGHTPOSITION"> LIGHTPOSITION = {{0.0f, 0.0f, 0.0f, 0.0f}};

namespace {
void StoreLightPosition(float x, float y, float z, float w) {
  LIGHTPOSITION[0] = x;
  LIGHTPOSITION[1] = y;
  LIGHTPOSITION[2] = z;
  LIGHTPOSITION[3] = w;
}
}  // namespace

void SETGLLIGHT(std::uint32_t NLIGHT, float L0, float L1, float L2, float L3) {
  glEnable(GL_LIGHTING);
  glLightfv(NLIGHT, GL_AMBIENT, AMBIENTLIGHT.data());
  glLightfv(NLIGHT, GL_DIFFUSE, DIFFUSELIGHT.data());
  glLightfv(NLIGHT, GL_SPECULAR, SPECULARLIGHT.data());
  glEnable(NLIGHT);
  StoreLightPosition(L0, L1, L2, L3);
  glLightfv(NLIGHT, GL_POSITION, LIGHTPOSITION.data());
}

void PUTGLPOINTLIGHT(std::uint32_t NLIGHT, float SIZE, float LX, float LY, float LZ, float LVAL) {
  StoreLightPosition(LX, LY, LZ, LVAL);
  // GL transforms the position by the modelview matrix current at this call, so set the view
  // first. A nonzero fourth component divides the others: (0, 10, 0, 0.1) puts the light at (0,
  // 100, 0).
  glLightfv(NLIGHT, GL_POSITION, LIGHTPOSITION.data());
  // Size zero moves the light without drawing a marker.
  if (SIZE == 0.0f) return;
  glPointSize(SIZE);
  GLBEGIN(GL_POINTS);
  glNormal3f(0.0f, 0.0f, 1.0f);
  // The fourth component only says positional or directional; the marker ignores it.
  GLVERTEX3F(LIGHTPOSITION[0], LIGHTPOSITION[1], LIGHTPOSITION[2]);
  GLEND();
}
