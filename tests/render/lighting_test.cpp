/*
 * Checks how the light helpers turn the global colour and position tables into GL calls. Setting a
 * light enables lighting, sends the three colours, enables the light and sends its position;
 * placing a point light sends the position and, for a nonzero size, draws a point there. Both
 * leave the position in LIGHTPOSITION, which the tests compare along with the log.
 */
#include "render/lighting.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "render/vertex_recording.h"
#include "tests/render/gl_fixture.h"

namespace {

using recording_gl::Call;

class LightingTest : public RecordingGlTest {
 protected:
  // The tables are globals that outlive a test, so the ambient colour and position return to their
  // starting values here. The base class call then clears the vertex switches.
  void TearDown() override {
    AMBIENTLIGHT = {{0.5f, 0.5f, 0.5f, 1.0f}};
    LIGHTPOSITION = {{0.0f, 0.0f, 0.0f, 0.0f}};
    RecordingGlTest::TearDown();
  }
};

// Exact comparison is right here: the values are floats stored without arithmetic.
void ExpectLightPosition(float x, float y, float z, float w) {
  EXPECT_EQ(LIGHTPOSITION[0], x);
  EXPECT_EQ(LIGHTPOSITION[1], y);
  EXPECT_EQ(LIGHTPOSITION[2], z);
  EXPECT_EQ(LIGHTPOSITION[3], w);
}

// The tests below put the table back as they found it, so this holds in any order.
TEST(LightTableTest, StartsWithTheFrameworkColoursAndNoPosition) {
  const float ambient[] = {0.5f, 0.5f, 0.5f, 1.0f};
  for (int i = 0; i <= 3; ++i) {
    EXPECT_EQ(AMBIENTLIGHT[i], ambient[i]) << i;
    EXPECT_EQ(DIFFUSELIGHT[i], 1.0f) << i;
    EXPECT_EQ(SPECULARLIGHT[i], 1.0f) << i;
    EXPECT_EQ(LIGHTPOSITION[i], 0.0f) << i;
  }
}

TEST_F(LightingTest, SetLightGivesColoursThenPosition) {
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  EXPECT_EQ(recording_gl::Calls(), (Calls{{"glEnable", {GL_LIGHTING}},
                                          {"glLightfv", {GL_LIGHT0, GL_AMBIENT, 0.5, 0.5, 0.5, 1}},
                                          {"glLightfv", {GL_LIGHT0, GL_DIFFUSE, 1, 1, 1, 1}},
                                          {"glLightfv", {GL_LIGHT0, GL_SPECULAR, 1, 1, 1, 1}},
                                          {"glEnable", {GL_LIGHT0}},
                                          {"glLightfv", {GL_LIGHT0, GL_POSITION, 0, 0, 0, 0.1f}}}));
  const auto& calls = recording_gl::Calls();
  // GL must be handed the tables' own storage. Entries 0 and 4 are the glEnable calls, hence the
  // gap in the indices.
  EXPECT_EQ(calls[1].pointer, AMBIENTLIGHT.data());
  EXPECT_EQ(calls[2].pointer, DIFFUSELIGHT.data());
  EXPECT_EQ(calls[3].pointer, SPECULARLIGHT.data());
  EXPECT_EQ(calls[5].pointer, LIGHTPOSITION.data());
  ExpectLightPosition(0, 0, 0, 0.1f);
}

TEST_F(LightingTest, AmbientColourCountsOnlyAtTheNextSetLight) {
  // Red is changed before the call and green after it, so the log must show 0.25 for red but still
  // 0.5 for green.
  AMBIENTLIGHT[0] = 0.25f;
  SETGLLIGHT(GL_LIGHT1, 1, 2, 3, 4);
  AMBIENTLIGHT[1] = 0.75f;
  const auto lights = recording_gl::CallsNamed("glLightfv");
  EXPECT_EQ(lights[0], (Call{"glLightfv", {GL_LIGHT1, GL_AMBIENT, 0.25, 0.5, 0.5, 1}}));
  EXPECT_EQ(recording_gl::Calls().size(), 6u) << "changing the table afterwards issues nothing";
}

TEST_F(LightingTest, PointLightOfSizeZeroOnlyMovesTheLight) {
  // The size is the second argument, ahead of the position. With 0 there is no marker, and neither
  // the colours nor the enables are sent again.
  PUTGLPOINTLIGHT(GL_LIGHT0, 0, 0, 10, 0, 0.1f);
  EXPECT_EQ(recording_gl::Calls(),
            (Calls{{"glLightfv", {GL_LIGHT0, GL_POSITION, 0, 10, 0, 0.1f}}}));
  EXPECT_EQ(recording_gl::Calls()[0].pointer, LIGHTPOSITION.data());
  ExpectLightPosition(0, 10, 0, 0.1f);
}

TEST_F(LightingTest, PointLightWithASizeMarksThePosition) {
  // The marker takes only x, y and z; w, here 0, goes to the light's position alone.
  PUTGLPOINTLIGHT(GL_LIGHT2, 0.1f, 1, 2, 3, 0);
  EXPECT_EQ(recording_gl::Calls(), (Calls{{"glLightfv", {GL_LIGHT2, GL_POSITION, 1, 2, 3, 0}},
                                          {"glPointSize", {0.1f}},
                                          {"glBegin", {GL_POINTS}},
                                          {"glNormal3f", {0, 0, 1}},
                                          {"glVertex3f", {1, 2, 3}},
                                          {"glEnd", {}}}));
  ExpectLightPosition(1, 2, 3, 0);
}

TEST_F(LightingTest, PointLightMarkerObeysTheRemoveSwitch) {
  // The switch drops glBegin, glVertex3f and glEnd, while the light still moves and the point size
  // and normal are still issued. The base TearDown turns the switch off again.
  GLVERT3FREMOVE = true;
  PUTGLPOINTLIGHT(GL_LIGHT0, 2, 1, 2, 3, 1);
  EXPECT_EQ(recording_gl::Calls(), (Calls{{"glLightfv", {GL_LIGHT0, GL_POSITION, 1, 2, 3, 1}},
                                          {"glPointSize", {2}},
                                          {"glNormal3f", {0, 0, 1}}}));
}

}  // namespace
