/*
 * Checks the GL calls that the state helpers issue, as an ordered log of names and arguments
 * rather than by a drawn result. The start-up helper takes its viewport and aspect from the
 * globals WIDTH and HEIGHT, so its tests set both before calling it. The small switch helpers
 * share one parameterised test, fed by a table that pairs each helper with its expected calls.
 */
#include "render/gl_state.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/render/gl_fixture.h"
#include "tests/support/case_name.h"
#include "window/framework_state.h"

namespace {

class GlStateTest : public RecordingGlTest {};

// The first argument, 100, serves twice, as far plane and as clear depth. The second is the clear
// colour's alpha, so (0.25, 0.5, 0.75, 1.0) reaches glClearColor as (0.5, 0.75, 1.0, 0.25). The
// whole log is compared, so an added, dropped or moved call fails.
TEST_F(GlStateTest, OpenglInitIssuesTheDefaultStateInOrder) {
  WIDTH = 800;
  HEIGHT = 600;
  OPENGL_INIT(100, 0.25, 0.5, 0.75, 1.0);
  EXPECT_EQ(recording_gl::Calls(), (Calls{{"glClearColor", {0.5, 0.75, 1.0, 0.25}},
                                          {"glViewport", {0, 0, 800, 600}},
                                          {"glMatrixMode", {GL_PROJECTION}},
                                          {"glLoadIdentity", {}},
                                          {"gluPerspective", {45.0, 800.0 / 600.0, 0.1, 100.0}},
                                          {"glMatrixMode", {GL_MODELVIEW}},
                                          {"glLoadIdentity", {}},
                                          {"glClearDepth", {100.0}},
                                          {"glEnable", {GL_DEPTH_TEST}},
                                          {"glDepthFunc", {GL_LEQUAL}},
                                          {"glColor4f", {1, 1, 1, 0.5}},
                                          {"glBlendFunc", {GL_SRC_ALPHA, GL_ONE}},
                                          {"glLightModeli", {GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE}},
                                          {"glHint", {GL_LINE_SMOOTH_HINT, GL_NICEST}},
                                          {"glHint", {GL_POLYGON_SMOOTH_HINT, GL_NICEST}},
                                          {"glHint", {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST}},
                                          {"glEnable", {GL_AUTO_NORMAL}},
                                          {"glEnable", {GL_NORMALIZE}}}));
}

// Fractions such as 0.1 differ between float and double, so the exact comparison shows the
// rounding; 0.25 or 0.5 would hide it.
TEST_F(GlStateTest, OpenglInitRoundsTheClearColourToSingle) {
  WIDTH = 800;
  HEIGHT = 600;
  OPENGL_INIT(1, 0.1, 0.2, 0.3, 0.4);
  EXPECT_EQ(recording_gl::Calls().front(),
            (recording_gl::Call{"glClearColor", {0.2f, 0.3f, 0.4f, 0.1f}}));
}

// 1024 / 768 in integers would be 1, not 1.333.
TEST_F(GlStateTest, OpenglInitAspectIsAFloatingPointQuotient) {
  WIDTH = 1024;
  HEIGHT = 768;
  OPENGL_INIT(100, 0, 0, 0, 0);
  const auto perspective = recording_gl::CallsNamed("gluPerspective");
  ASSERT_EQ(perspective.size(), 1u);
  EXPECT_DOUBLE_EQ(perspective[0].args[1], 1024.0 / 768.0);
  // The fixture does not reset the window size, so the test puts 800 x 600 back itself.
  WIDTH = 800;
  HEIGHT = 600;
}

struct SwitchCase {
  const char* name;
  // A plain function pointer: a helper that takes an argument needs a lambda without captures, as
  // the Line case does for its width.
  void (*run)();
  Calls expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.name;
}

class SwitchTest : public RecordingGlTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, IssuesItsCallsUnconditionally) {
  // Twice in a row: nothing is remembered between calls.
  GetParam().run();
  GetParam().run();
  // A copy, because the parameter is const and shared; the second half is inserted from the
  // parameter, not from the vector that is growing.
  Calls twice = GetParam().expected;
  twice.insert(twice.end(), GetParam().expected.begin(), GetParam().expected.end());
  EXPECT_EQ(recording_gl::Calls(), twice);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    ::testing::Values(
        SwitchCase{"TwoSideOn", TWOSIDEON, {{"glLightModeli", {GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE}}}},
        SwitchCase{
            "TwoSideOff", TWOSIDEOFF, {{"glLightModeli", {GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE}}}},
        SwitchCase{"LightingOn", LIGHTINGON, {{"glEnable", {GL_LIGHTING}}}},
        SwitchCase{"LightingOff", LIGHTINGOFF, {{"glDisable", {GL_LIGHTING}}}},
        SwitchCase{"TextureOn", TEXTUREON, {{"glEnable", {GL_TEXTURE_2D}}}},
        SwitchCase{"TextureOff", TEXTUREOFF, {{"glDisable", {GL_TEXTURE_2D}}}},
        SwitchCase{
            "Refractive",
            SETGLREFRACTIVE,
            {{"glEnable", {GL_CULL_FACE}}, {"glCullFace", {GL_BACK}}, {"glFrontFace", {GL_CCW}}}},
        SwitchCase{"Fill",
                   SETGLFILL,
                   {{"glPolygonMode", {GL_BACK, GL_FILL}}, {"glPolygonMode", {GL_FRONT, GL_FILL}}}},
        SwitchCase{"Line",
                   [] { SETGLLINE(2.5f); },
                   {{"glLineWidth", {2.5}},
                    {"glPolygonMode", {GL_BACK, GL_LINE}},
                    {"glPolygonMode", {GL_FRONT, GL_LINE}}}}),
    CaseName{});

}  // namespace
