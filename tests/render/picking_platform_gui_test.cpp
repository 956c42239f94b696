// Picking linked as the demo links it: the system's GL and the platform layer's own screen
// metrics. On a bare virtual X server no window manager adds a frame, so a framed window picks
// exactly as full screen does.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "render/picking.h"
#include "softbody/view_2d.h"
#include "tests/render/gl_test_window.h"
#include "window/framework_state.h"
#include "window/platform/system_metrics.h"

namespace {

class GlWindow : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(OpenGlTestWindow(800, 600, &error)) << error;
  }
  void TearDown() override { CloseGlTestWindow(); }
};

const auto* const gl_window = ::testing::AddGlobalTestEnvironment(new GlWindow);

TEST(PlatformPicking, WithoutAWindowManagerTheFrameCorrectionIsZero) {
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), 0);
  GELVA2D_IINIT2D(800, 600, 0, 0, 0, 0, 18);
  glLoadIdentity();
  SETOMX = 600;
  SETOMY = 150;
  FULLSCREEN = true;
  const TGLVECTOR full_screen = GETMOUSEINWORLD(1.5f);
  FULLSCREEN = false;
  const TGLVECTOR windowed = GETMOUSEINWORLD(1.5f);
  EXPECT_EQ(windowed.X, full_screen.X);
  EXPECT_EQ(windowed.Y, full_screen.Y);
  EXPECT_NEAR(windowed.X, 9.0, 1e-5);
  EXPECT_NEAR(windowed.Y, 6.75, 1e-5);
}

}  // namespace
