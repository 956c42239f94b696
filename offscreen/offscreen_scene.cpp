#include "offscreen/offscreen_scene.h"

#include <GL/gl.h>

#include "demo/demo.h"
#include "offscreen/egl_offscreen.h"
#include "render/gl_state.h"
#include "render/lighting.h"
#include "window/framework_state.h"

bool OpenOffscreenScene(int width, int height, std::string* error) {
  if (!OpenOffscreenGl(width, height, error)) return false;
  // What the demo's window set-up leaves behind: the size the view and projection use.
  WIDTH = width;
  HEIGHT = height;
  FULLSCREEN = false;
  OPENGL_INIT(100, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  OPENGL_CREATELIST();
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

void CloseOffscreenScene() {
  CloseOffscreenGl();
}
