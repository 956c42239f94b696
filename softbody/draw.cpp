// Stepping a polygon's body once per frame and drawing it.
#include <GL/gl.h>

#include "render/gl_state.h"
#include "render/primitives.h"
#include "softbody/body.h"
#include "support/checked_int.h"
#include "window/framework_state.h"

namespace {
void FillVertex(const TGLVECTOR& p, float TSIZE) {
  // The texture coordinate follows the world position, so a texture stays put in the world.
  glTexCoord2f(static_cast<float>(static_cast<double>(TSIZE) * p.X),
               static_cast<float>(static_cast<double>(TSIZE) * p.Y));
  glVertex2f(p.X, p.Y);
}
// Everything DRAW draws, once the body has stepped and its mouse spring re-anchored.
void DrawPicture(const GELVA2D_BODY& BODY, float R, float G, float B, float A, float TSIZE,
                 bool DEBUG) {
  const std::int32_t N = BODY.NUMPOINTS;
  // Each ring spring with the two points at the reversed ring indices N - I and N - J. These
  // quads cross themselves in the starting layout and the last one covers nothing; they are
  // drawn as they are all the same.
  GLBEGIN(GL_QUADS);
  for (std::int32_t s = 1; s <= N - 1; ++s) {
    glColor4f(R, G, B, A);
    const GELVA2D_SPRING& spring = BODY.SPRINGS[s];
    FillVertex(BODY.POINTS[spring.I].POS, TSIZE);
    FillVertex(BODY.POINTS[spring.J].POS, TSIZE);
    FillVertex(BODY.POINTS[CheckedSub(N, spring.I)].POS, TSIZE);
    FillVertex(BODY.POINTS[CheckedSub(N, spring.J)].POS, TSIZE);
  }
  GLEND();
  TEXTUREOFF();

  if (DEBUG) {
    glColor4f(0.0f, 0.6f, 0.0f, 1.0f);
    for (std::int32_t i = 1; i <= N - 1; ++i) {
      const TGLVECTOR& p = BODY.POINTS[i].POS;
      POINT(4.0f, p.X, p.Y, 0.0f);
    }
    glLineWidth(2.0f);
    for (std::int32_t i = 1; i <= N - 2; ++i) {
      const TGLVECTOR& a = BODY.POINTS[i].POS;
      const TGLVECTOR& b = BODY.POINTS[i + 1].POS;
      LINE(a.X, a.Y, 0.0f, b.X, b.Y, 0.0f);
    }
    const TGLVECTOR& last = BODY.POINTS[N - 1].POS;
    const TGLVECTOR& first = BODY.POINTS[1].POS;
    LINE(last.X, last.Y, 0.0f, first.X, first.Y, 0.0f);
  }

  // The drag line, whether or not the debug overlay is on.
  if (LEFTMOUSEDOWN && BODY.ENABLEMOUSESPRING) {
    glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    GLBEGIN(GL_LINES);
    glVertex2f(BODY.MOUSE.X, BODY.MOUSE.Y);
    const TGLVECTOR& grabbed = BODY.POINTS[BODY.CLOSEPOINT].POS;
    glVertex2f(grabbed.X, grabbed.Y);
    GLEND();
  }

  TEXTUREON();
  LIGHTINGON();
}
}  // namespace

void GELVA2D_POLYGON::DRAW(float R, float G, float B, float A, float TSIZE, bool DEBUG) {
  LIGHTINGOFF();
  BODY.UPDATE(GELVA2D_DELTA, GELVA2D_EANABLEALLAIR);
  // After the step: the force of this step used the anchor of the previous frame.
  if (GELVA2D_EANABLEMOUSESPRING) BODY.ADDMOUSESPRING();
  DrawPicture(BODY, R, G, B, A, TSIZE, DEBUG);
}

void GELVA2D_POLYGON::DRAWSTEPPED(float R, float G, float B, float A, float TSIZE, bool DEBUG) {
  // The step issues no GL call, so the calls are DRAW's, in DRAW's order.
  LIGHTINGOFF();
  if (GELVA2D_EANABLEMOUSESPRING) BODY.ADDMOUSESPRING();
  DrawPicture(BODY, R, G, B, A, TSIZE, DEBUG);
}

void GELVA2D_POLYGON::DRAWSTILL(float R, float G, float B, float A, float TSIZE, bool DEBUG) const {
  LIGHTINGOFF();
  DrawPicture(BODY, R, G, B, A, TSIZE, DEBUG);
}
