#include "render/picking.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "window/framework_state.h"
#include "window/platform/system_metrics.h"

namespace {
// Rows of the viewport above the client area: caption plus the top and bottom sizing borders.
// Queried anew on every call, since the window may have changed since the last one.
double FrameCorrection() {
  if (FULLSCREEN) return 0.0;
  return static_cast<double>(GetSystemMetrics(SM_CYCAPTION)) +
         2.0 * static_cast<double>(GetSystemMetrics(SM_CYFRAME));
}
}  // namespace

TGLVECTOR SCREENTOWORLD(float X, float Y, float Z) {
  GLint VIEWPORT[4];
  GLdouble MVMAT[16];
  GLdouble PJMAT[16];
  glGetIntegerv(GL_VIEWPORT, VIEWPORT);
  glGetDoublev(GL_MODELVIEW_MATRIX, MVMAT);
  glGetDoublev(GL_PROJECTION_MATRIX, PJMAT);
  const double WINX = X;
  // Top-down client rows to GL's bottom-up window rows; the viewport's own y origin is not
  // used and no extra pixel is taken off.
  const double WINY = static_cast<double>(VIEWPORT[3]) - static_cast<double>(Y) - FrameCorrection();
  const double WINZ = Z;
  // A singular matrix leaves these untouched, so the result is then the origin.
  GLdouble OBJX = 0.0, OBJY = 0.0, OBJZ = 0.0;
  gluUnProject(WINX, WINY, WINZ, MVMAT, PJMAT, VIEWPORT, &OBJX, &OBJY, &OBJZ);
  return GLVECTOR(OBJX, OBJY, OBJZ);
}

TGLVECTOR GETMOUSEINWORLD(float DEPTH) {
  const float window_depth = static_cast<float>(0.99 + static_cast<double>(DEPTH) / 2000.0);
  return SCREENTOWORLD(static_cast<float>(SETOMX), static_cast<float>(SETOMY), window_depth);
}
