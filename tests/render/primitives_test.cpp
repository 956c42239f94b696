/*
 * Checks the drawing helpers by comparing the exact sequence of GL calls they issue, arguments
 * included, instead of any pixels. The edit-mode tests also read GLBASEVERTEX3F, a global table
 * whose slots count from 1. They set GLVERT3FSETNUM first, because GLBEGIN copies it to
 * GLVERT3FMAX, the ceiling for the counter. A GLVERTEX3F call then moves the counter on, keeps the
 * vertex as given in GLVERT3FOFFSET and puts the transformed one, which is also the one drawn, in
 * GLVERT3F.
 */
#include "render/primitives.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "render/vertex_recording.h"
#include "tests/render/gl_fixture.h"
#include "tests/support/case_name.h"

namespace {

using recording_gl::Call;

class PrimitivesTest : public RecordingGlTest {};

// Each component may differ by four units in the last place, so results of float arithmetic need
// not match bit for bit.
void ExpectVector(const TGLVECTOR& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.X, x);
  EXPECT_FLOAT_EQ(v.Y, y);
  EXPECT_FLOAT_EQ(v.Z, z);
}

TEST_F(PrimitivesTest, LineIsOneLinesPrimitiveWithTwoVertices) {
  LINE(0, 0, 0, 1, 2, 3);
  EXPECT_EQ(recording_gl::Calls(), (Calls{{"glBegin", {GL_LINES}},
                                          {"glVertex3f", {0, 0, 0}},
                                          {"glVertex3f", {1, 2, 3}},
                                          {"glEnd", {}}}));
}

// The order matters to GL: glPointSize is not allowed between glBegin and glEnd, and a vertex
// takes the normal that is current when it is issued.
TEST_F(PrimitivesTest, PointSetsSizeAndNormalBeforeItsVertex) {
  POINT(4, 1, 2, 0);
  EXPECT_EQ(recording_gl::Calls(), (Calls{{"glPointSize", {4}},
                                          {"glBegin", {GL_POINTS}},
                                          {"glNormal3f", {0, 0, 1}},
                                          {"glVertex3f", {1, 2, 0}},
                                          {"glEnd", {}}}));
}

// The state calls still go out under GLVERT3FREMOVE: the size and normal from POINT and both
// texture coordinates from LINEFREE, while LINE leaves no trace at all.
TEST_F(PrimitivesTest, RemoveWithholdsOnlyBeginVertexAndEnd) {
  GLVERT3FREMOVE = true;
  POINT(4, 1, 2, 0);
  LINE(0, 0, 0, 1, 2, 3);
  LINEFREE(0.5f, 0.25f, 1, 2, 3, 4, 5, 6, 7, 8, true);
  EXPECT_EQ(recording_gl::Calls(), (Calls{{"glPointSize", {4}},
                                          {"glNormal3f", {0, 0, 1}},
                                          {"glTexCoord2f", {0.5f, 0.25f}},
                                          {"glTexCoord2f", {1, 2}}}));
}

struct LineFreeCase {
  const char* name;
  bool texture;
  Calls expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// dumping its bytes.
void PrintTo(const LineFreeCase& c, std::ostream* os) {
  *os << c.name;
}

class LineFreeTest : public RecordingGlTest, public ::testing::WithParamInterface<LineFreeCase> {};

// The first four arguments are two texture coordinate pairs, the next six are two vertices. With
// no glBegin or glEnd of its own, LINEFREE can add edges to a primitive that the caller has open.
TEST_P(LineFreeTest, EmitsOneEdgeWithoutOpeningAPrimitive) {
  LINEFREE(0.5f, 0.25f, 1, 2, 3, 4, 5, 6, 7, 8, GetParam().texture);
  EXPECT_EQ(recording_gl::Calls(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texture, LineFreeTest,
                         ::testing::Values(LineFreeCase{"WithoutTexture",
                                                        false,
                                                        {{"glVertex3f", {3, 4, 5}},
                                                         {"glVertex3f", {6, 7, 8}}}},
                                           LineFreeCase{"WithTexture",
                                                        true,
                                                        {{"glTexCoord2f", {0.5f, 0.25f}},
                                                         {"glVertex3f", {3, 4, 5}},
                                                         {"glTexCoord2f", {1, 2}},
                                                         {"glVertex3f", {6, 7, 8}}}}),
                         CaseName{});

// The two counts differ, 7 and 3, so that a copy from the wrong field or a reset of the counter
// would show.
TEST_F(PrimitivesTest, BeginCopiesTheSlotCountEvenWhenRemoved) {
  GLBASEVERTEX3F.GLVERT3FSETNUM = 7;
  GLBASEVERTEX3F.GLVERT3FCOUNT = 3;
  GLVERT3FREMOVE = true;
  GLBEGIN(GL_QUADS);
  EXPECT_TRUE(recording_gl::Calls().empty());
  EXPECT_EQ(GLBASEVERTEX3F.GLVERT3FMAX, 7);
  EXPECT_EQ(GLBASEVERTEX3F.GLVERT3FCOUNT, 3) << "GLBEGIN must not reset the counter";
}

// With a ceiling of 2 the counter goes 1, 2, 2, so the third vertex overwrites slot 2. All three
// are still drawn: the ceiling limits what is recorded, not what reaches GL.
TEST_F(PrimitivesTest, EditModeFillsSlotsUpToTheCeilingThenReusesTheLast) {
  GLVERT3FENABLEEDIT = true;
  GLBASEVERTEX3F.GLVERT3FSETNUM = 2;
  GLBEGIN(GL_POINTS);
  GLVERTEX3F(1, 2, 3);
  EXPECT_EQ(GLBASEVERTEX3F.GLVERT3FCOUNT, 1);
  GLVERTEX3F(4, 5, 6);
  EXPECT_EQ(GLBASEVERTEX3F.GLVERT3FCOUNT, 2);
  GLVERTEX3F(7, 8, 9);
  EXPECT_EQ(GLBASEVERTEX3F.GLVERT3FCOUNT, 2);
  GLEND();

  EXPECT_EQ(recording_gl::Calls(), (Calls{{"glBegin", {GL_POINTS}},
                                          {"glVertex3f", {1, 2, 3}},
                                          {"glVertex3f", {4, 5, 6}},
                                          {"glVertex3f", {7, 8, 9}},
                                          {"glEnd", {}}}));
  ExpectVector(GLBASEVERTEX3F.GLVERT3FOFFSET[1], 1, 2, 3);
  ExpectVector(GLBASEVERTEX3F.GLVERT3FOFFSET[2], 7, 8, 9);
  ExpectVector(GLBASEVERTEX3F.GLVERT3F[2], 7, 8, 9);
  // The scale was never set here; an all-zero scale is written back to the table as one when its
  // slot is used.
  ExpectVector(GLBASEVERTEX3F.GLVERT3FTMPSCALE[2], 1, 1, 1);
  // Slot 3 lies past the ceiling and must stay untouched.
  ExpectVector(GLBASEVERTEX3F.GLVERT3FOFFSET[3], 0, 0, 0);
}

// Two lines of two vertices end at slot 4, not back at slot 2, because neither GLBEGIN nor GLEND
// resets the counter.
TEST_F(PrimitivesTest, EditModeCounterRunsOnAcrossPrimitives) {
  GLVERT3FENABLEEDIT = true;
  GLBASEVERTEX3F.GLVERT3FSETNUM = 10;
  LINE(1, 0, 0, 2, 0, 0);
  LINE(3, 0, 0, 4, 0, 0);
  EXPECT_EQ(GLBASEVERTEX3F.GLVERT3FCOUNT, 4);
  ExpectVector(GLBASEVERTEX3F.GLVERT3FOFFSET[4], 4, 0, 0);
}

// The expected point fixes the order scale, translate, rotate: (1, 0, 0) doubles to (2, 0, 0),
// moves to (3, 0, 0) and turns a quarter about z to (0, 3, 0). Rotating before the move would give
// (1, 2, 0).
TEST_F(PrimitivesTest, EditModeScalesTranslatesAndRotatesTheSlot) {
  GLVERT3FENABLEEDIT = true;
  GLBASEVERTEX3F.GLVERT3FSETNUM = 1;
  GLBASEVERTEX3F.GLVERT3FTMPSCALE[1] = {2, 2, 2};
  GLBASEVERTEX3F.GLVERT3FTMP[1] = {1, 0, 0};
  GLBASEVERTEX3F.GLVERT3FTMPROTATE[1] = {0, 0, 90};
  GLBEGIN(GL_POINTS);
  GLVERTEX3F(1, 0, 0);

  const std::vector<Call> vertices = recording_gl::CallsNamed("glVertex3f");
  ASSERT_EQ(vertices.size(), 1u);
  EXPECT_NEAR(vertices[0].args[0], 0.0, 1e-6);
  EXPECT_NEAR(vertices[0].args[1], 3.0, 1e-6);
  EXPECT_NEAR(vertices[0].args[2], 0.0, 1e-6);
  // The offset keeps the vertex as it was passed in, before any of the transforms.
  ExpectVector(GLBASEVERTEX3F.GLVERT3FOFFSET[1], 1, 0, 0);
  EXPECT_FLOAT_EQ(GLBASEVERTEX3F.GLVERT3F[1].Y, 3.0f);
}

TEST_F(PrimitivesTest, EditModeShiftsBeforeRotatingAboutTheOrigin) {
  GLVERT3FENABLEEDIT = true;
  GLBASEVERTEX3F.GLVERT3FSETNUM = 1;
  GLBASEVERTEX3F.GLVERT3FTMPPOSROT[1] = {0, 1, 0};
  GLBASEVERTEX3F.GLVERT3FTMPROTATE[1] = {0, 0, 90};
  GLBEGIN(GL_POINTS);
  GLVERTEX3F(1, 0, 0);
  // (1, 0, 0) + (0, 1, 0) turned a quarter about z.
  EXPECT_NEAR(GLBASEVERTEX3F.GLVERT3F[1].X, -1.0, 1e-6);
  EXPECT_NEAR(GLBASEVERTEX3F.GLVERT3F[1].Y, 1.0, 1e-6);
}

// Only a scale with all three components zero counts as unset. Slot 2 has {0, 5, 0}, so (7, 1, 7)
// collapses to (0, 5, 0) and its zeros are not replaced.
TEST_F(PrimitivesTest, EditModeAllZeroScaleBecomesOneButAPartialScaleIsKept) {
  GLVERT3FENABLEEDIT = true;
  GLBASEVERTEX3F.GLVERT3FSETNUM = 2;
  GLBASEVERTEX3F.GLVERT3FTMPSCALE[2] = {0, 5, 0};
  GLBEGIN(GL_POINTS);
  GLVERTEX3F(3, 4, 5);
  GLVERTEX3F(7, 1, 7);
  ExpectVector(GLBASEVERTEX3F.GLVERT3FTMPSCALE[1], 1, 1, 1);
  ExpectVector(GLBASEVERTEX3F.GLVERT3F[1], 3, 4, 5);
  ExpectVector(GLBASEVERTEX3F.GLVERT3FTMPSCALE[2], 0, 5, 0);
  ExpectVector(GLBASEVERTEX3F.GLVERT3F[2], 0, 5, 0);
  EXPECT_EQ(recording_gl::CallsNamed("glVertex3f").back(), (Call{"glVertex3f", {0, 5, 0}}));
}

// Recording does not depend on drawing: the counter and slots advance as usual while the log stays
// empty.
TEST_F(PrimitivesTest, EditModeRecordsEvenWhenRemoved) {
  GLVERT3FENABLEEDIT = true;
  GLVERT3FREMOVE = true;
  GLBASEVERTEX3F.GLVERT3FSETNUM = 3;
  LINE(1, 2, 3, 4, 5, 6);
  EXPECT_TRUE(recording_gl::Calls().empty());
  EXPECT_EQ(GLBASEVERTEX3F.GLVERT3FCOUNT, 2);
  ExpectVector(GLBASEVERTEX3F.GLVERT3FOFFSET[2], 4, 5, 6);
}

// A slot outside 1 to 10000 is refused: the vertex is drawn where it was given and the table
// is left alone.
struct OutsideSlotCase {
  const char* name;
  std::int32_t setnum;
  // The counter is set directly, to reach a slot that would otherwise take thousands of vertices.
  std::int32_t count_before;
  // A refused slot does not stop the counter: it still moves on by one if it was below the
  // ceiling.
  std::int32_t count_after;
};

void PrintTo(const OutsideSlotCase& c, std::ostream* os) {
  *os << c.name;
}

class OutsideSlotTest : public RecordingGlTest,
                        public ::testing::WithParamInterface<OutsideSlotCase> {};

TEST_P(OutsideSlotTest, VertexIsDrawnUnrecorded) {
  GLVERT3FENABLEEDIT = true;
  GLBASEVERTEX3F.GLVERT3FSETNUM = GetParam().setnum;
  GLBASEVERTEX3F.GLVERT3FCOUNT = GetParam().count_before;
  // Scales of 3 on the first and last slots expose clamping: a vertex forced into either one would
  // be drawn as (3, 6, 9) instead of (1, 2, 3).
  GLBASEVERTEX3F.GLVERT3FTMPSCALE[1] = {3, 3, 3};
  GLBASEVERTEX3F.GLVERT3FTMPSCALE[GLVERT3F_SLOTS] = {3, 3, 3};
  GLBEGIN(GL_POINTS);
  GLVERTEX3F(1, 2, 3);
  EXPECT_EQ(recording_gl::CallsNamed("glVertex3f"), (Calls{{"glVertex3f", {1, 2, 3}}}));
  EXPECT_EQ(GLBASEVERTEX3F.GLVERT3FCOUNT, GetParam().count_after);
  ExpectVector(GLBASEVERTEX3F.GLVERT3FOFFSET[1], 0, 0, 0);
  ExpectVector(GLBASEVERTEX3F.GLVERT3FOFFSET[GLVERT3F_SLOTS], 0, 0, 0);
}

// The first case stays at slot 0 because its ceiling is 0. The second steps from 10000 to 10001,
// one past the table, and the third from -5 to -4.
INSTANTIATE_TEST_SUITE_P(Slots, OutsideSlotTest,
                         ::testing::Values(OutsideSlotCase{"FreshTableWithoutSlotCount", 0, 0, 0},
                                           OutsideSlotCase{"CounterPastTheTable", 20000, 10000,
                                                           10001},
                                           OutsideSlotCase{"NegativeCounter", 0, -5, -4}),
                         CaseName{});

}  // namespace
