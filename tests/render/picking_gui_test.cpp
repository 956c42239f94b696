// Picking and GL state on a real GL context (Mesa's software renderer on a virtual X server):
// real matrices, real un-projection, state read back from GL.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/gl_state.h"
#include "render/lighting.h"
#include "render/picking.h"
#include "softbody/view_2d.h"
#include "tests/render/fake_system_metrics.h"
#include "tests/render/gl_test_window.h"
#include "window/framework_state.h"

namespace {

constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;
// Half the width of the view in world units: x runs from -18 to 18, and y from -13.5 to 13.5, as
// 18 * 600 / 800 = 13.5.
constexpr float ZOOM = 18.0f;

// One 800 x 600 window with a current GL context for the whole program.
class GlWindow : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    // A fatal failure here keeps GoogleTest from running the tests, which would have no context to
    // work with.
    ASSERT_TRUE(OpenGlTestWindow(WINDOW_WIDTH, WINDOW_HEIGHT, &error)) << error;
  }
  void TearDown() override { CloseGlTestWindow(); }
};

// Registers during static initialisation, before the tests run. GoogleTest owns and deletes the
// environment; the variable exists only to make the call happen.
const auto* const gl_window = ::testing::AddGlobalTestEnvironment(new GlWindow);

// The GL context is shared by the tests, so SetUp builds the view afresh for each one, whatever
// projection the test before it left behind.
class RealGl : public ::testing::Test {
 protected:
  void SetUp() override {
    WIDTH = WINDOW_WIDTH;
    HEIGHT = WINDOW_HEIGHT;
    FULLSCREEN = true;
    // Zero metrics, so a test that wants a frame correction has to ask for it.
    fake_system_metrics::Set(0, 0);
    // The demo's 2D view with an identity modelview.
    GELVA2D_IINIT2D(WIDTH, HEIGHT, 0, 0, 0, 0, ZOOM);
    glLoadIdentity();
  }
  void TearDown() override {
    FULLSCREEN = false;
    SETOMX = 0;
    SETOMY = 0;
  }
};

// World Y of a bottom-up window row in the 2D view: 27 world units over 600 rows.
double WorldYOfWindowRow(double row) {
  // Maps rows 0 to 600 onto -1 to 1, then scales by half the view's height: row 300 gives 0, and
  // row 269 gives -31 * 27 / 600 = -1.395.
  return (row / WINDOW_HEIGHT * 2.0 - 1.0) * 13.5;
}

TEST_F(RealGl, CentrePixelIsTheWorldOriginInFullScreen) {
  const TGLVECTOR world = SCREENTOWORLD(400, 300, 0.5f);
  EXPECT_NEAR(world.X, 0.0, 1e-5);
  EXPECT_NEAR(world.Y, 0.0, 1e-5);
}

// Client row 300 becomes window row 600 - 300 - 31 = 269, the row that client row 331 gives in
// full screen, as 600 - 331 = 269.
TEST_F(RealGl, WindowedPickingIsShiftedByTheFrameCorrection) {
  FULLSCREEN = false;
  fake_system_metrics::Set(23, 4);  // c = 23 + 2 * 4 = 31
  const TGLVECTOR world = SCREENTOWORLD(400, 300, 0.5f);
  EXPECT_NEAR(world.X, 0.0, 1e-5);
  EXPECT_NEAR(world.Y, WorldYOfWindowRow(300 - 31), 1e-5);
  EXPECT_LT(world.Y, 0.0f) << "the pointer is below the centre of the viewport";
  // The same world point as the client row 31 further down in full screen.
  FULLSCREEN = true;
  EXPECT_NEAR(SCREENTOWORLD(400, 331, 0.5f).Y, world.Y, 1e-5);
}

// The Y axis turns over on the way: client row 0 is window row 600, the top edge at 13.5. X keeps
// its direction.
TEST_F(RealGl, CornersOfTheClientAreaMapToTheEdgesOfTheView) {
  const TGLVECTOR top_left = SCREENTOWORLD(0, 0, 0.5f);
  EXPECT_NEAR(top_left.X, -18.0, 1e-5);
  EXPECT_NEAR(top_left.Y, 13.5, 1e-5);
  const TGLVECTOR bottom_right = SCREENTOWORLD(800, 600, 0.5f);
  EXPECT_NEAR(bottom_right.X, 18.0, 1e-5);
  EXPECT_NEAR(bottom_right.Y, -13.5, 1e-5);
}

// With an orthographic projection the line through a pixel runs parallel to Z, so X and Y must not
// move at all, even at depths beyond the far plane. Column 123 gives -18 + 5.535 = -12.465, and
// row 456 gives window row 144 and Y = -7.02.
TEST_F(RealGl, DepthChangesOnlyZInTheOrthographicView) {
  SETOMX = 123;
  SETOMY = 456;
  const TGLVECTOR reference = GETMOUSEINWORLD(0.0f);
  EXPECT_NEAR(reference.X, -18.0 + 123.0 / 800 * 36, 1e-4);
  EXPECT_NEAR(reference.Y, WorldYOfWindowRow(600 - 456), 1e-4);
  for (float depth : {1.5f, 20.0f, 100.0f}) {
    const TGLVECTOR world = GETMOUSEINWORLD(depth);
    EXPECT_EQ(world.X, reference.X) << depth;
    EXPECT_EQ(world.Y, reference.Y) << depth;
    EXPECT_NE(world.Z, reference.Z) << depth;
  }
}

TEST_F(RealGl, OpenglInitSetsAspectFarPlaneAndDefaultState) {
  OPENGL_INIT(100, 0, 0, 0, 0);
  GLdouble projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  // gluPerspective: [0] = f / aspect, [5] = f, [10] = (far + near) / (near - far).
  EXPECT_NEAR(projection[5] / projection[0], 4.0 / 3.0, 1e-6);
  // The field of view is 45 degrees from top to bottom, so f is the cotangent of half of it.
  EXPECT_NEAR(projection[5], 1.0 / std::tan(22.5 * M_PI / 180.0), 1e-6);
  EXPECT_NEAR(projection[10], (100.0 + 0.1) / (0.1 - 100.0), 1e-6);

  GLdouble clear_depth = 0;
  glGetDoublev(GL_DEPTH_CLEAR_VALUE, &clear_depth);
  // GL clamps the clear depth to the range 0 to 1, so the 100 that OPENGL_INIT passes reads back
  // as 1.
  EXPECT_EQ(clear_depth, 1.0);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[0], 1.0f);
  EXPECT_EQ(colour[3], 0.5f);
  GLint blend_src = 0, blend_dst = 0;
  glGetIntegerv(GL_BLEND_SRC, &blend_src);
  glGetIntegerv(GL_BLEND_DST, &blend_dst);
  EXPECT_EQ(blend_src, GL_SRC_ALPHA);
  EXPECT_EQ(blend_dst, GL_ONE);
  // OPENGL_INIT chooses the blend function but leaves blending off; code that wants it must enable
  // it.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLint matrix_mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &matrix_mode);
  // Later translations and rotations rely on the modelview matrix being the current one.
  EXPECT_EQ(matrix_mode, GL_MODELVIEW);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RealGl, LineThenFillLeavesBothFacesFilledAndTheLineWidth) {
  SETGLLINE(1.0f);
  SETGLFILL();
  // GL returns two values for this query, the front mode and then the back mode.
  GLint modes[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_FILL);
  EXPECT_EQ(modes[1], GL_FILL);
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1.0f);
}

TEST_F(RealGl, SetLightGivesTheLightItsColoursAndPosition) {
  glMatrixMode(GL_MODELVIEW);
  // GL transforms a light's position by the modelview matrix at the time of the call, so an
  // identity matrix lets the values read back unchanged.
  glLoadIdentity();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  GLfloat ambient[4], position[4];
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  EXPECT_EQ(ambient[0], 0.5f);
  EXPECT_EQ(ambient[3], 1.0f);
  EXPECT_EQ(position[3], 0.1f);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  // Lighting would stay on in the shared context for the tests that follow.
  glDisable(GL_LIGHTING);
}

}  // namespace
