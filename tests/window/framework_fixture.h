#pragma once
// Each framework test starts from the framework's start values and leaves no window, class,
// timer, message or context behind, so that the tests of one program can run in one process.

#include <gtest/gtest.h>

#include "tests/window/x_test_input.h"
#include "window/frame_rate.h"
#include "window/framework_reset.h"
#include "window/framework_state.h"
#include "window/platform/gl_context.h"
#include "window/platform/mouse.h"
#include "window/platform/platform_state.h"
#include "window/platform/platform_window.h"
#include "window/platform/window_class.h"
#include "window/window_lifecycle.h"

class FrameworkTest : public testing::Test {
 protected:
  void SetUp() override { ResetFrameworkState(); }
  void TearDown() override {
    if (IsWindow(HWINDOW)) DELETEOGLWINDOW();
    DrainMessages();  // the destroy message's quit must not end the next test's loop
    ResetPlatformState();
    ResetFrameworkState();
  }
};
