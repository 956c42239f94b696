// The demo: soft bodies in a box (the demo's three, or a scene file's); drag the scene's dragged
// body with the left mouse button, pause, step and reload with the testbed keys, Escape quits.

#include <GL/gl.h>

#include <cstdio>

#include "demo/demo.h"
#include "demo/demo_options.h"
#include "demo/scene_switch.h"
#include "demo/testbed.h"
#include "render/gl_state.h"
#include "render/lighting.h"
#include "render/picking.h"
#include "softbody/mouse_spring.h"
#include "window/frame_loop.h"
#include "window/frame_rate.h"
#include "window/framework_reset.h"
#include "window/framework_state.h"
#include "window/platform/message_box.h"
#include "window/platform/mouse.h"
#include "window/platform/platform_window.h"
#include "window/platform/system_metrics.h"
#include "window/platform/tick_count.h"
#include "window/platform/window_class.h"
#include "window/window_lifecycle.h"

int main(int argc, char** argv) {
  // The scene is read first: a bad file ends the program before anything is asked or opened.
  DemoOptions options;
  if (const std::optional<int> exit_code = TakeDemoOptions(argc, argv, options)) return *exit_code;

  ResetFrameworkState();
  // The mouse spring follows the real mouse, un-projected through the GL matrices.
  MOUSESPRINGUNPROJECT = &GETMOUSEINWORLD;
  GETKEYDOWN = &TestbedKeyDown;
  TESTBED.realtime = options.realtime;
  TESTBED.pause_after = options.frames;
  TESTBED.platform.show_title = [](const char* title) { SetWindowTextA(HWINDOW, title); };
  TESTBED.platform.report = [](const char* message) {
    std::fprintf(stderr, "gelva2d-demo: %s\n", message);
  };
  TESTBED.platform.microseconds_now = [] {
    std::int64_t count = 0, frequency = 1;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return count / frequency * 1000000 + count % frequency * 1000000 / frequency;
  };
  TESTBED.platform.sleep_milliseconds = &Sleep;
  TESTBED.platform.show_hand = [](bool hand) {
    SetCursor(LoadCursorA(nullptr, hand ? IDC_HAND : IDC_ARROW));
  };
#ifndef __EMSCRIPTEN__
  // [ and ] go through a folder of scene files, starting from the installed scenes without one;
  // the page has its own list of scenes and no such folder.
  TESTBED.platform.switch_scene = &SwitchScene;
  SCENESFOLDER = FindInstalledScenes();
#endif

  if (options.screen == ScreenChoice::Ask) {
    // Any answer but No selects full screen.
    const std::int32_t answer =
        MessageBoxA(nullptr, "Settare lo schermo intero?  ", "Video!", MB_YESNO | MB_ICONQUESTION);
    FULLSCREEN = answer != IDNO;
  } else {
    FULLSCREEN = options.screen == ScreenChoice::FullScreen;
  }

  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW(DemoTitle(), 800, 600, 32, FULLSCREEN);

  // Centre the window on the screen.
  const std::int32_t y = GetSystemMetrics(SM_CYSCREEN) / 2 - HEIGHT / 2;
  const std::int32_t x = GetSystemMetrics(SM_CXSCREEN) / 2 - WIDTH / 2;
  POSITIONWINDOW(x, y);

  SETGLTIMER(FPS_TIMER, FPS_INTERVAL);
  OPENGL_INIT(100, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  OPENGL_CREATELIST();
  if (options.state) {
    StartFromState(std::move(*options.state), options.state_file.c_str());
    options.state.reset();
    // --frames counts the frames run from the state on.
    if (options.frames > 0) TESTBED.pause_after = SCENE.frame + options.frames;
  }

  // The frame loop returns on a quit message; it is entered again only while the window lives.
  do {
    glClear(GL_COLOR_BUFFER_BIT);
    SETGLMSGWITHFPS(DCWINDOW, OPENGL_DRAW);
  } while (ACTIVE);

  DELETEOGLWINDOW();
  return 0;
}
