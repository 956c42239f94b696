/*
 * Checks the 2D view set-up through the GL calls it records: one test pins the whole sequence in
 * order, the other only the height worked out for a tall window.
 */
#include "softbody/view_2d.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/render/gl_fixture.h"

namespace {

class View2d : public RecordingGlTest {};

TEST_F(View2d, OrthographicViewCentredOnTheOriginWithTheWindowsAspect) {
  // The first colour argument is alpha, so 0.25 comes last in glClearColor. Half the width is 18,
  // so half the height is 18 * 600 / 800 = 13.5.
  GELVA2D_IINIT2D(800, 600, 0.25f, 0.5f, 0.75f, 1.0f, 18.0f);
  EXPECT_EQ(recording_gl::Calls(), (Calls{{"glClearColor", {0.5, 0.75, 1.0, 0.25}},
                                          {"glViewport", {0, 0, 800, 600}},
                                          {"glMatrixMode", {GL_PROJECTION}},
                                          {"glLoadIdentity", {}},
                                          {"gluOrtho2D", {-18, 18, -13.5, 13.5}},
                                          {"glMatrixMode", {GL_MODELVIEW}}}));
}

TEST_F(View2d, HeightFollowsAPortraitWindow) {
  GELVA2D_IINIT2D(300, 700, 0, 0, 0, 0, 0.1f);
  const auto ortho = recording_gl::CallsNamed("gluOrtho2D");
  ASSERT_EQ(ortho.size(), 1u);
  // Product first, then the division, in double.
  EXPECT_EQ(ortho[0].args[3], static_cast<double>(0.1f) * 700 / 300);
  EXPECT_EQ(ortho[0].args[2], -ortho[0].args[3]);
  EXPECT_EQ(ortho[0].args[1], static_cast<double>(0.1f));
}

}  // namespace
