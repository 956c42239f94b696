// Which window position SCREENTOWORLD un-projects, checked against the recording GL, whose
// gluUnProject hands the window position back as the result unless told otherwise.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "render/picking.h"
#include "tests/render/fake_system_metrics.h"
#include "tests/render/gl_fixture.h"
#include "tests/support/case_name.h"
#include "window/framework_state.h"

namespace {

using recording_gl::Call;

// Gives each test an 800 x 600 viewport and known window metrics, and starts it in windowed mode
// unless it sets FULLSCREEN itself.
class PickingCallsTest : public RecordingGlTest {
 protected:
  void SetUp() override {
    RecordingGlTest::SetUp();
    recording_gl::SetViewport(0, 0, 800, 600);
    fake_system_metrics::Set(23, 4);  // frame correction 23 + 2 * 4 = 31
  }
  // Mode and mouse position are program globals, so a test that sets them would otherwise affect
  // the next.
  void TearDown() override {
    FULLSCREEN = false;
    SETOMX = 0;
    SETOMY = 0;
    RecordingGlTest::TearDown();
  }
};

// Rows count down from the top and GL's count up from the bottom, so row 20 becomes 600 - 20 =
// 580. Full screen adds no frame correction.
TEST_F(PickingCallsTest, QueriesViewportAndMatricesThenUnProjects) {
  FULLSCREEN = true;
  SCREENTOWORLD(10, 20, 0.5f);
  EXPECT_EQ(recording_gl::Calls(), (Calls{{"glGetIntegerv", {GL_VIEWPORT}},
                                          {"glGetDoublev", {GL_MODELVIEW_MATRIX}},
                                          {"glGetDoublev", {GL_PROJECTION_MATRIX}},
                                          {"gluUnProject", {10, 580, 0.5, 0, 0, 800, 600}}}));
}

// One pointer position and the bottom-up row it should give, which in windowed mode is also
// lowered by the 31-pixel frame correction.
struct FlipCase {
  const char* name;
  bool fullscreen;
  float x, y;
  double expected_window_y;
};

void PrintTo(const FlipCase& c, std::ostream* os) {
  *os << c.name;
}

class FlipTest : public PickingCallsTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, ClientRowBecomesViewportHeightMinusRowMinusFrame) {
  FULLSCREEN = GetParam().fullscreen;
  // The viewport's own origin plays no part in the flip.
  recording_gl::SetViewport(5, 7, 800, 600);
  // The depth 0.25 has an exact float value, so Z can be compared without a tolerance.
  const TGLVECTOR world = SCREENTOWORLD(GetParam().x, GetParam().y, 0.25f);
  EXPECT_EQ(world.X, GetParam().x) << "X gets no correction";
  EXPECT_EQ(world.Y, GetParam().expected_window_y);
  EXPECT_EQ(world.Z, 0.25f);
}

// The last case lies outside the viewport: 600 - 650 - 31 = -81, which shows that the row is not
// clamped.
INSTANTIATE_TEST_SUITE_P(Rows, FlipTest,
                         ::testing::Values(FlipCase{"FullScreenCentre", true, 400, 300, 300},
                                           FlipCase{"FullScreenTopRow", true, 0, 0, 600},
                                           FlipCase{"WindowedCentre", false, 400, 300, 300 - 31},
                                           FlipCase{"WindowedTopRow", false, 799, 0, 600 - 31},
                                           FlipCase{"WindowedBelowTheViewport", false, 3, 650,
                                                    -50 - 31}),
                         CaseName{});

// New metrics between two calls change the correction from 31 to 0 + 2 * 10 = 20, so a cached
// value would fail. Set also clears the counter, so the 2 covers the second call alone: one query
// for the caption and one for the border.
TEST_F(PickingCallsTest, FrameCorrectionIsQueriedOnEveryWindowedCall) {
  EXPECT_EQ(SCREENTOWORLD(0, 100, 0).Y, 600 - 100 - 31);
  fake_system_metrics::Set(0, 10);
  EXPECT_EQ(SCREENTOWORLD(0, 100, 0).Y, 600 - 100 - 20);
  EXPECT_EQ(fake_system_metrics::QueryCount(), 2);
}

TEST_F(PickingCallsTest, FullScreenNeedsNoMetrics) {
  FULLSCREEN = true;
  SCREENTOWORLD(0, 100, 0);
  EXPECT_EQ(fake_system_metrics::QueryCount(), 0);
}

// The recording GL returns these doubles whatever position it is given, so the arguments of
// SCREENTOWORLD do not matter here.
TEST_F(PickingCallsTest, ResultIsRoundedToSingle) {
  recording_gl::SetUnProjectResult(0.1, -1e-3, 1.0 / 3.0);
  const TGLVECTOR world = SCREENTOWORLD(1, 2, 3);
  EXPECT_EQ(world.X, 0.1f);
  EXPECT_EQ(world.Y, -1e-3f);
  EXPECT_EQ(world.Z, 1.0f / 3.0f);
}

// A depth given to GETMOUSEINWORLD and the window depth it should be turned into.
struct MouseDepthCase {
  const char* name;
  float depth;
  float window_depth;
};

void PrintTo(const MouseDepthCase& c, std::ostream* os) {
  *os << c.name;
}

class MouseDepthTest : public PickingCallsTest,
                       public ::testing::WithParamInterface<MouseDepthCase> {};

// Full screen keeps the frame correction out, so Y is just the flipped mouse row, 600 - 45 = 555.
TEST_P(MouseDepthTest, MouseIsUnProjectedAtTheDerivedWindowDepth) {
  FULLSCREEN = true;
  SETOMX = 123;
  SETOMY = 45;
  const TGLVECTOR world = GETMOUSEINWORLD(GetParam().depth);
  EXPECT_EQ(world.X, 123.0f);
  EXPECT_EQ(world.Y, 600.0f - 45.0f);
  EXPECT_EQ(world.Z, GetParam().window_depth);
}

INSTANTIATE_TEST_SUITE_P(Depths, MouseDepthTest,
                         ::testing::Values(MouseDepthCase{"Surface", 0.0f, 0.99f},
                                           MouseDepthCase{"MouseSpringDepth", 1.5f, 0.990750015f},
                                           MouseDepthCase{"FarPlane", 20.0f, 1.0f},
                                           MouseDepthCase{"BeyondTheFarPlane", 40.0f, 1.01f}),
                         CaseName{});

}  // namespace
