// The projections one demo frame sets, traced through the recording GL: 4:3 windows and screens
// keep the 36-unit-wide view, wider screens get a wider one so that the whole world shows.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "demo/demo.h"
#include "render/picking.h"
#include "softbody/mouse_spring.h"
#include "tests/render/fake_system_metrics.h"
#include "tests/render/gl_fixture.h"
#include "window/framework_state.h"

namespace {

struct FrameCase {
  const char* name;
  std::int32_t width, height;
  bool full_screen;
  // gluOrtho2D's left, right, bottom, top.
  std::array<double, 4> ortho;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}

class DemoFrameProjection : public RecordingGlTest,
                            public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DemoFrameProjection, OneFrameSetsThisView) {
  const FrameCase& c = GetParam();
  WIDTH = c.width;
  HEIGHT = c.height;
  FULLSCREEN = c.full_screen;
  fake_system_metrics::Set(0, 0);
  // The demo's un-projection, installed as the demo installs it at start-up.
  MOUSESPRINGUNPROJECT = &GETMOUSEINWORLD;
  OPENGL_CREATELIST();
  recording_gl::Reset();

  OPENGL_DRAW();
  MOUSESPRINGUNPROJECT = nullptr;

  const auto ortho = recording_gl::CallsNamed("gluOrtho2D");
  ASSERT_EQ(ortho.size(), 1u);
  // Compared to the bit: a 4:3 frame issues exactly the calls it always did.
  EXPECT_EQ(ortho[0].args, std::vector<double>(c.ortho.begin(), c.ortho.end()));
  const auto viewport = recording_gl::CallsNamed("glViewport");
  ASSERT_EQ(viewport.size(), 2u);  // the 2D view, then the perspective put back
  for (const auto& call : viewport)
    EXPECT_EQ(call.args, (std::vector<double>{0, 0, double(c.width), double(c.height)}));
  const auto perspective = recording_gl::CallsNamed("gluPerspective");
  ASSERT_EQ(perspective.size(), 1u);
  EXPECT_EQ(perspective[0].args,
            (std::vector<double>{45.0, double(c.width) / c.height, 0.1, 100.0}));
}

// The half-height of the view is the zoom times HEIGHT / WIDTH, product first.
constexpr double HALF_HEIGHT_1280X1024 = 18.0 * 1024 / 1280;
constexpr double ZOOM_1920X1200 = static_cast<double>(21.6f);
constexpr double HALF_HEIGHT_1920X1200 = ZOOM_1920X1200 * 1200 / 1920;

INSTANTIATE_TEST_SUITE_P(
    Sizes, DemoFrameProjection,
    ::testing::Values(
        // As always: 36 units across, 27 high.
        FrameCase{"Windowed800x600", 800, 600, false, {-18, 18, -13.5, 13.5}},
        FrameCase{"FullScreen1600x1200", 1600, 1200, true, {-18, 18, -13.5, 13.5}},
        FrameCase{"FullScreen1024x768", 1024, 768, true, {-18, 18, -13.5, 13.5}},
        // Taller than 4:3: still 36 across, the height follows the screen.
        FrameCase{"FullScreen1280x1024",
                  1280,
                  1024,
                  true,
                  {-18, 18, -HALF_HEIGHT_1280X1024, HALF_HEIGHT_1280X1024}},
        // Wider than 4:3: 27 high, the width follows the screen.
        FrameCase{"FullScreen1920x1080", 1920, 1080, true, {-24, 24, -13.5, 13.5}},
        FrameCase{"FullScreen1920x1200",
                  1920,
                  1200,
                  true,
                  {-ZOOM_1920X1200, ZOOM_1920X1200, -HALF_HEIGHT_1920X1200, HALF_HEIGHT_1920X1200}},
        FrameCase{"FullScreen2560x1080", 2560, 1080, true, {-32, 32, -13.5, 13.5}},
        // A window with no height keeps the zoom finite: 18.
        FrameCase{"ZeroHeight", 800, 0, false, {-18, 18, 0, 0}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

}  // namespace
