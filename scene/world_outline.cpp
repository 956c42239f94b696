// The world's outline: one quadrilateral drawn through the framework's edge helper.
#include <GL/gl.h>

#include "geometry/face_normal.h"
#include "render/gl_state.h"
#include "render/primitives.h"
#include "scene/scene_draw.h"

void QUAD(float X1, float Y1, float Z1, float X2, float Y2, float Z2, float X3, float Y3, float Z3,
          float X4, float Y4, float Z4) {
  TWOSIDEON();
  // Culling is off so that the quad shows whichever way its corners wind. It is enabled again
  // below whatever its state was before the call, so callers must not count on it staying off.
  glDisable(GL_CULL_FACE);
  GLBEGIN(GL_QUADS);
  FINDNORMAL(X2, Y2, Z2, X1, Y1, Z1, X3, Y3, Z3);
  glNormal3f(static_cast<float>(FNORMAL[1]), static_cast<float>(FNORMAL[2]),
             static_cast<float>(FNORMAL[3]));
  LINEFREE(1, 1, 0, 1, X2, Y2, Z2, X1, Y1, Z1, true);
  LINEFREE(0, 0, 1, 0, X3, Y3, Z3, X4, Y4, Z4, true);
  GLEND();
  glEnable(GL_CULL_FACE);
  TWOSIDEOFF();
}
