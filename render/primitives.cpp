#include "render/primitives.h"

#include <GL/gl.h>

#include "geometry/rotation.h"
#include "render/vertex_recording.h"

namespace {

// Records the vertex in slot C and returns where it is drawn:
// R(rotation) * (pre-rotation shift + scale * input + translation).
TGLVECTOR RecordAndTransform(int C, float X, float Y, float Z) {
  TGLVERTEX3F& table = GLBASEVERTEX3F;
  table.GLVERT3FOFFSET[C] = {X, Y, Z};
  TGLVECTOR& s = table.GLVERT3FTMPSCALE[C];
  if (s.X == 0.0f && s.Y == 0.0f && s.Z == 0.0f) s = {1.0f, 1.0f, 1.0f};
  const TGLVECTOR& t = table.GLVERT3FTMP[C];
  TGLVECTOR& v = table.GLVERT3F[C];
  v.X = static_cast<float>(static_cast<double>(s.X) * X + t.X);
  v.Y = static_cast<float>(static_cast<double>(s.Y) * Y + t.Y);
  v.Z = static_cast<float>(static_cast<double>(s.Z) * Z + t.Z);
  const TGLVECTOR& shift = table.GLVERT3FTMPPOSROT[C];
  const TGLVECTOR q = {static_cast<float>(static_cast<double>(shift.X) + v.X),
                       static_cast<float>(static_cast<double>(shift.Y) + v.Y),
                       static_cast<float>(static_cast<double>(shift.Z) + v.Z)};
  v = MATRIXVECROT(q, MATRIXEULERRAD(table.GLVERT3FTMPROTATE[C]));
  return v;
}

}  // namespace

void GLBEGIN(std::uint32_t MODE) {
  if (!GLVERT3FREMOVE) glBegin(MODE);
  GLBASEVERTEX3F.GLVERT3FMAX = GLBASEVERTEX3F.GLVERT3FSETNUM;
}

void GLVERTEX3F(float X, float Y, float Z) {
  if (!GLVERT3FENABLEEDIT) {
    if (!GLVERT3FREMOVE) glVertex3f(X, Y, Z);
    return;
  }
  TGLVERTEX3F& table = GLBASEVERTEX3F;
  // Counts on until the ceiling, then further vertices share the last slot. count < max
  // makes the increment safe from overflow.
  if (table.GLVERT3FCOUNT < table.GLVERT3FMAX) ++table.GLVERT3FCOUNT;
  const int C = table.GLVERT3FCOUNT;
  // A slot outside the table (GLVERT3FSETNUM left at 0, or above 10000) is refused: nothing
  // is recorded and the vertex is drawn at its own position, so the primitive keeps its shape.
  const bool in_table = C >= 1 && C <= GLVERT3F_SLOTS;
  const TGLVECTOR drawn = in_table ? RecordAndTransform(C, X, Y, Z) : TGLVECTOR{X, Y, Z};
  if (!GLVERT3FREMOVE) glVertex3f(drawn.X, drawn.Y, drawn.Z);
}

void GLEND() {
  if (!GLVERT3FREMOVE) glEnd();
}

void POINT(float SIZE, float X, float Y, float Z) {
  glPointSize(SIZE);
  GLBEGIN(GL_POINTS);
  glNormal3f(0.0f, 0.0f, 1.0f);
  GLVERTEX3F(X, Y, Z);
  GLEND();
}

void LINE(float X1, float Y1, float Z1, float X2, float Y2, float Z2) {
  GLBEGIN(GL_LINES);
  GLVERTEX3F(X1, Y1, Z1);
  GLVERTEX3F(X2, Y2, Z2);
  GLEND();
}

void LINEFREE(float TX1, float TY1, float TX2, float TY2, float X1, float Y1, float Z1, float X2,
              float Y2, float Z2, bool TEXTURE) {
  if (TEXTURE) glTexCoord2f(TX1, TY1);
  GLVERTEX3F(X1, Y1, Z1);
  if (TEXTURE) glTexCoord2f(TX2, TY2);
  GLVERTEX3F(X2, Y2, Z2);
}
