// A small program the fatal-path and exit-code tests run as a child process. Its first argument
// says what to do:
//   run             open the window as an application does, run the frame loop while ACTIVE,
//                   delete the window and end normally;
//   register-taken  take the class name "GLWindow" first, so that registration fails;
//   too-large       ask for a window X cannot have (40000 x 40000), with a status bar;
//   plain           just open the window (on a server without GLX initialisation fails).
// Each failure must end the program inside CREATEOGLWINDOW; returning from it exits with 2.

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "window/frame_loop.h"
#include "window/frame_rate.h"
#include "window/framework_state.h"
#include "window/platform/message_queue.h"
#include "window/platform/window_class.h"
#include "window/window_lifecycle.h"

namespace {

void DrawNothing() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

LRESULT OtherProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "run";
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  if (std::strcmp(mode, "run") == 0) {
    CREATEOGLWINDOW("probe", 800, 600, 32, false);
    POSITIONWINDOW(100, 100);
    SETGLTIMER(FPS_TIMER, FPS_INTERVAL);
    do {
      glClear(GL_COLOR_BUFFER_BIT);
      SETGLMSGWITHFPS(DCWINDOW, DrawNothing);
    } while (ACTIVE);
    DELETEOGLWINDOW();
    return 0;
  }
  if (std::strcmp(mode, "register-taken") == 0) {
    WNDCLASSA taken{};
    taken.lpfnWndProc = OtherProcedure;
    taken.lpszClassName = "GLWindow";
    if (RegisterClassA(&taken) == 0) return 3;
    CREATEOGLWINDOW("probe", 800, 600, 32, false);
  } else if (std::strcmp(mode, "too-large") == 0) {
    SHOWSTATUSBAR = true;
    CREATEOGLWINDOW("probe", 40000, 40000, 32, false);
  } else {
    CREATEOGLWINDOW("probe", 800, 600, 32, false);
  }
  std::puts("CREATEOGLWINDOW returned");
  return 2;
}
