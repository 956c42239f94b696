// One soft body in a window: drag it with the left mouse button, Escape quits.

#include <GL/gl.h>
#include <gelva2d/render/gl_state.h>
#include <gelva2d/softbody/body.h>
#include <gelva2d/softbody/view_2d.h>
#include <gelva2d/window/frame_loop.h>
#include <gelva2d/window/framework_state.h>
#include <gelva2d/window/window_lifecycle.h>

namespace {

constexpr float TIME_STEP = 0.01111f;  // seconds per frame
constexpr float ZOOM = 12.0f;          // world units from the centre to the left and right edges

GELVA2D_POLYGON BALL;  // bodies must start zero-filled: a global is

void DrawFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  GELVA2D_IINIT2D(WIDTH, HEIGHT, 0, 0, 0, 0, ZOOM);
  GELVA2D_UPDATE(TIME_STEP);
  // With the mouse spring on, the body's step follows the held left button.
  GELVA2D_MOUSESPRINGON();
  BALL.DRAW(0.2f, 0.6f, 1.0f, 1.0f, 0.25f, false);
  GELVA2D_MOUSESPRINGOFF();
}

}  // namespace

int main() {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("One soft body", 640, 480, 32, false);
  OPENGL_INIT(100, 0, 0, 0, 0);

  GELVA2D_IINITWORLD(-10.0f, -7.0f, 10.0f, 7.0f, -9.81f);
  BALL.SETPOLYGON(0.0f, 2.0f, 0.5f, 1.0f, 85.0f, 24);

  // The frame loop returns on a quit message (Escape or a closed window).
  do {
    SETGLMSGWITHFPS(DCWINDOW, DrawFrame);
  } while (ACTIVE);
  DELETEOGLWINDOW();
  return 0;
}
