#pragma once
// Each framework test starts from the framework's initial state and leaves no window, class or
// context behind, so that the tests of one program can run in one process.

#include <gtest/gtest.h>

#include "tests/window/x_test_input.h"
#include "window/frame_rate.h"
#include "window/framework_state.h"
#include "window/platform/gl_context.h"
#include "window/platform/mouse.h"
#include "window/platform/platform_window.h"
#include "window/platform/window_class.h"
#include "window/window_lifecycle.h"

class FrameworkTest : public testing::Test {
 protected:
  void SetUp() override { ResetFrameworkState(); }
  void TearDown() override {
    if (IsWindow(HWINDOW)) DELETEOGLWINDOW();
    ReleaseCapture();
    UnregisterClassA("GLWindow", nullptr);
    DrainMessages();  // the destroy message's quit must not end the next test's loop
    ResetFrameworkState();
  }

  static void ResetFrameworkState() {
    HWINDOW = nullptr;
    DCWINDOW = nullptr;
    RCWINDOW = nullptr;
    HSTATUS = nullptr;
    AWND = nullptr;
    WIDTH = HEIGHT = BITS = 0;
    FULLSCREEN = ACTIVE = false;
    SHOWSTATUSBAR = false;
    MAXSTATUSITEM = 0;
    SETKEY = {};
    SETMX = SETMY = SETOMX = SETOMY = 0;
    LEFTMOUSEDOWN = LEFTMOUSEDOWN2 = RIGHTMOUSEDOWN = RIGHTMOUSEDOWN2 = false;
    MOUSEFREE = false;
    XCOORD = YCOORD = ZCOORD = 0;
    XROT = YROT = XROT2 = YROT2 = DEPTH = DEPTH2 = 0.0f;
    MSPEED = 0;
    FPSCOUNT = 0;
    FORCEFPS = 1;
    ADDFORCEFPS = 0;
    VIEWFPS = false;
    ELAPSEDTIME = GETFRAMESRATE = 0;
  }
};
