// The browser build's fixed-function subset keeps the matrices the desktop's GL keeps for the
// same calls, and un-projects as its GLU does, so that the page's view and picking are the
// desktop's: checked against Mesa on the virtual X server.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <random>
#include <string>

#include "tests/render/gl_test_window.h"
#include "window/platform/web/gl/fixed_function.h"

namespace {

class AgainstMesa : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(OpenGlTestWindow(64, 64, &error)) << error;
    fixed_gl::Reset(nullptr, nullptr);
  }
  void TearDown() override { CloseGlTestWindow(); }

  // Both GLs' matrix WHICH; Mesa's first.
  static void ExpectSameMatrix(GLenum which, const char* after) {
    double mesa[16], ours[16];
    glGetDoublev(which, mesa);
    fixed_gl::GetMatrix(which, ours);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(mesa[i], ours[i]) << "element " << i << " after " << after;
  }
};

TEST_F(AgainstMesa, ViewsAndTransformsGiveTheSameMatrices) {
  struct View {
    const char* name;
    double left, right, bottom, top;
  };
  // The demo's view, a 799-pixel-wide window's, a wide screen's and a world away from the origin.
  const View views[] = {{"demo", -18, 18, -13.5, 13.5},
                        {"799 wide", -18, 18, -18.0 * 600 / 799, 18.0 * 600 / 799},
                        {"wide screen", -24, 24, -13.5, 13.5},
                        {"away", -40.25, 101.5, -7.125, 63.75}};
  for (const View& v : views) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(v.left, v.right, v.bottom, v.top);
    fixed_gl::MatrixMode(GL_PROJECTION);
    fixed_gl::LoadIdentity();
    fixed_gl::Ortho2D(v.left, v.right, v.bottom, v.top);
    ExpectSameMatrix(GL_PROJECTION_MATRIX, v.name);
  }
  // The perspective the demo's frame ends with, for a 4:3 and a wide window.
  for (const double aspect : {800.0 / 600.0, 1920.0 / 1080.0, 799.0 / 600.0}) {
    glLoadIdentity();
    gluPerspective(45.0, aspect, 0.1, 100.0);
    fixed_gl::LoadIdentity();
    fixed_gl::Perspective(45.0, aspect, 0.1, 100.0);
    ExpectSameMatrix(GL_PROJECTION_MATRIX, "gluPerspective");
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -30);
  glRotatef(0, 1, 0, 0);
  glTranslatef(-1000.25f, 1.5f, 0);
  fixed_gl::MatrixMode(GL_MODELVIEW);
  fixed_gl::LoadIdentity();
  fixed_gl::Translate(0, 0, -30);
  fixed_gl::Rotate(0, 1, 0, 0);
  fixed_gl::Translate(-1000.25f, 1.5f, 0);
  ExpectSameMatrix(GL_MODELVIEW_MATRIX, "translations and a rotation by 0");
}

TEST_F(AgainstMesa, UnProjectingGivesGLUsPoints) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(-18, 18, -13.5, 13.5);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(-3.5f, 2.25f, 0);
  double model[16], projection[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  const GLint viewport[4] = {0, 0, 800, 600};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(-50, 850), y(-50, 650), z(0, 1);
  for (int i = 0; i < 200; ++i) {
    const double wx = x(random), wy = y(random), wz = z(random);
    double mesa[3], ours[3];
    ASSERT_EQ(gluUnProject(wx, wy, wz, model, projection, viewport, &mesa[0], &mesa[1], &mesa[2]),
              GL_TRUE);
    ASSERT_TRUE(fixed_gl::UnProject(wx, wy, wz, model, projection, viewport, &ours[0], &ours[1],
                                    &ours[2]));
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(ours[k], mesa[k], 1e-12 * std::max(1.0, std::fabs(mesa[k])))
          << "window point " << wx << ", " << wy << ", " << wz;
  }
  // A singular matrix un-projects nothing, in both.
  const double zero[16] = {};
  double a, b, c;
  EXPECT_EQ(gluUnProject(1, 1, 0.5, zero, projection, viewport, &a, &b, &c), GL_FALSE);
  EXPECT_FALSE(fixed_gl::UnProject(1, 1, 0.5, zero, projection, viewport, &a, &b, &c));
}

}  // namespace
