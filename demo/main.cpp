// The demo: three soft bodies in a box; drag the yellow one with the left mouse button,
// Escape quits.

#include <GL/gl.h>

#include "demo/demo.h"
#include "render/gl_state.h"
#include "render/lighting.h"
#include "render/picking.h"
#include "softbody/mouse_spring.h"
#include "window/frame_loop.h"
#include "window/frame_rate.h"
#include "window/framework_reset.h"
#include "window/framework_state.h"
#include "window/platform/message_box.h"
#include "window/platform/system_metrics.h"
#include "window/window_lifecycle.h"

int main() {
  ResetFrameworkState();
  // The mouse spring follows the real mouse, un-projected through the GL matrices.
  MOUSESPRINGUNPROJECT = &GETMOUSEINWORLD;

  // Any answer but No selects full screen.
  const std::int32_t answer =
      MessageBoxA(nullptr, "Settare lo schermo intero?  ", "Video!", MB_YESNO | MB_ICONQUESTION);
  FULLSCREEN = answer != IDNO;

  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("Corvane Gelva 2D demo", 800, 600, 32, FULLSCREEN);

  // Centre the window on the screen.
  const std::int32_t y = GetSystemMetrics(SM_CYSCREEN) / 2 - HEIGHT / 2;
  const std::int32_t x = GetSystemMetrics(SM_CXSCREEN) / 2 - WIDTH / 2;
  POSITIONWINDOW(x, y);

  SETGLTIMER(FPS_TIMER, FPS_INTERVAL);
  OPENGL_INIT(100, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  OPENGL_CREATELIST();

  // The frame loop returns on a quit message; it is entered again only while the window lives.
  do {
    glClear(GL_COLOR_BUFFER_BIT);
    SETGLMSGWITHFPS(DCWINDOW, OPENGL_DRAW);
  } while (ACTIVE);

  DELETEOGLWINDOW();
  return 0;
}
