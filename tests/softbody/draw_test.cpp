// DRAW against the recording GL: the step, the mouse spring and the exact drawing calls.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "body_fixtures.h"
#include "render/picking.h"
#include "softbody/mouse_spring.h"
#include "tests/render/gl_fixture.h"
#include "tests/support/case_name.h"

namespace {

using recording_gl::Call;

// The length handed to GELVA2D_UPDATE in SetUp. Tests that step a reference body by hand must use
// the same one, or its positions would differ from those DRAW reaches.
constexpr float STEP = 0.01111f;

class Draw : public RecordingGlTest {
 protected:
  // The order matters: the reset clears the world box and the step length, so both have to be set
  // after it.
  void SetUp() override {
    RecordingGlTest::SetUp();
    ResetSimulationGlobals();
    InitDemoWorld();
    GELVA2D_UPDATE(STEP);
    // Full screen, so the mouse's world position is the recording GL's answer with no frame.
    FULLSCREEN = true;
    // The demo's un-projection, installed as the demo installs it at start-up.
    MOUSESPRINGUNPROJECT = &GETMOUSEINWORLD;
  }
  // FULLSCREEN and the un-projection hook are not covered by ResetSimulationGlobals, so they are
  // put back here, or they would carry over into later tests. The base fixture goes last,
  // mirroring SetUp.
  void TearDown() override {
    LEFTMOUSEDOWN = false;
    FULLSCREEN = false;
    GELVA2D_EANABLEMOUSESPRING = false;
    MOUSESPRINGUNPROJECT = nullptr;
    RecordingGlTest::TearDown();
  }
};

// The smallest ring that still shows the index pattern of the fill: points 1 to 4 stand at the
// right, bottom, left and top, and the extra point 5 lies on point 1, so NUMPOINTS is 5.
GELVA2D_POLYGON Square() {
  GELVA2D_POLYGON p = ZeroPolygon();
  p.SETPOLYGON(0.0f, 0.0f, 1.0f, 1.0f, 85.0f, 4);
  return p;
}

// The calls that draw fill vertex k of the body as it is after the step.
Calls FillVertex(const GELVA2D_BODY& body, int k, float tsize) {
  // Texture coordinates are the world position times the scale: a vertex at (2, 1) with scale 0.25
  // gets (0.5, 0.25).
  const TGLVECTOR p = body.POINTS[k].POS;
  return {{"glTexCoord2f", {tsize * p.X, tsize * p.Y}}, {"glVertex2f", {p.X, p.Y}}};
}

// All quads share one glBegin, and the colour is sent again before each. That colour is fixed
// here, so a test using this must draw with 1, 0.5, 0.25, 0.75. Call it after the drawing, because
// it reads the positions the body has then.
Calls Fill(const GELVA2D_BODY& body, float tsize, const std::vector<std::array<int, 4>>& quads) {
  Calls calls = {{"glBegin", {GL_QUADS}}};
  for (const auto& quad : quads) {
    calls.push_back({"glColor4f", {1.0f, 0.5f, 0.25f, 0.75f}});
    for (int k : quad) {
      const Calls vertex = FillVertex(body, k, tsize);
      calls.insert(calls.end(), vertex.begin(), vertex.end());
    }
  }
  calls.push_back({"glEnd", {}});
  return calls;
}

Calls Concat(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Calls LIGHTING_OFF = {{"glDisable", {GL_LIGHTING}}};
const Calls TEXTURE_OFF = {{"glDisable", {GL_TEXTURE_2D}}};
// Drawing ends by switching these on whatever they were before; the expected lists hold no query
// of the earlier state.
const Calls TEXTURE_AND_LIGHTING_ON = {{"glEnable", {GL_TEXTURE_2D}}, {"glEnable", {GL_LIGHTING}}};

TEST_F(Draw, FourPointBodyIsFilledWithReversedIndexQuads) {
  GELVA2D_POLYGON p = Square();
  p.DRAW(1.0f, 0.5f, 0.25f, 0.75f, 0.25f, false);
  // Edge i to j becomes the quad i, j, 5 - i, 5 - j, where 5 is NUMPOINTS. Edge 1-2 gives 1, 2, 4,
  // 3 and edge 4-1 gives 4, 1, 1, 4. Comparing the whole call list makes any extra, missing or
  // reordered call fail.
  const Calls fill = Fill(p.BODY, 0.25f, {{1, 2, 4, 3}, {2, 3, 3, 2}, {3, 4, 2, 1}, {4, 1, 1, 4}});
  EXPECT_EQ(recording_gl::Calls(),
            Concat({LIGHTING_OFF, fill, TEXTURE_OFF, TEXTURE_AND_LIGHTING_ON}));
}

TEST_F(Draw, TextureScaleZeroGivesEveryVertexTheOrigin) {
  GELVA2D_POLYGON p = Square();
  p.DRAW(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, false);
  const auto coords = recording_gl::CallsNamed("glTexCoord2f");
  // Four quads of four vertices each.
  ASSERT_EQ(coords.size(), 16u);
  for (const Call& call : coords) EXPECT_EQ(call, (Call{"glTexCoord2f", {0, 0}}));
}

TEST_F(Draw, DebugOverlayDrawsRingPointsAndClosedOutlineInGreen) {
  GELVA2D_POLYGON p = Square();
  p.DRAW(1.0f, 0.5f, 0.25f, 0.75f, 0.25f, true);
  const GELVA2D_BODY& b = p.BODY;
  Calls overlay = {{"glColor4f", {0.0f, 0.6f, 0.0f, 1.0f}}};
  // The loop stops at 4: the extra point 5 lies on point 1 and is not drawn a second time. Size
  // and glBegin are repeated for every point, while the colour is set once for the points and the
  // outline together.
  for (int i = 1; i <= 4; ++i) {
    const TGLVECTOR q = b.POINTS[i].POS;
    overlay.insert(overlay.end(), {{"glPointSize", {4}},
                                   {"glBegin", {GL_POINTS}},
                                   {"glNormal3f", {0, 0, 1}},
                                   {"glVertex3f", {q.X, q.Y, 0}},
                                   {"glEnd", {}}});
  }
  overlay.push_back({"glLineWidth", {2}});
  // The last pair closes the outline from point 4 back to point 1.
  for (const auto& [from, to] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 1}}) {
    const TGLVECTOR a = b.POINTS[from].POS, c = b.POINTS[to].POS;
    overlay.insert(overlay.end(), {{"glBegin", {GL_LINES}},
                                   {"glVertex3f", {a.X, a.Y, 0}},
                                   {"glVertex3f", {c.X, c.Y, 0}},
                                   {"glEnd", {}}});
  }
  const Calls fill = Fill(b, 0.25f, {{1, 2, 4, 3}, {2, 3, 3, 2}, {3, 4, 2, 1}, {4, 1, 1, 4}});
  EXPECT_EQ(recording_gl::Calls(),
            Concat({LIGHTING_OFF, fill, TEXTURE_OFF, overlay, TEXTURE_AND_LIGHTING_ON}));
}

// When the grey line from the anchor to the grabbed point appears.
struct DragLineCase {
  const char* name;
  bool switch_on;      // the module's mouse-spring switch during this DRAW
  bool button;         // LEFTMOUSEDOWN
  bool active_before;  // the body's ENABLEMOUSESPRING from an earlier frame
  // Whether the line is expected: the button is held, and the spring is either switched on now or
  // was already active. With the button up, neither is enough.
  bool line;
};

void PrintTo(const DragLineCase& c, std::ostream* os) {
  *os << c.name;
}

// Taking the parameter through WithParamInterface lets the cases reuse the set-up of Draw, which
// is not itself a parameterized fixture.
class DragLine : public Draw, public ::testing::WithParamInterface<DragLineCase> {};

TEST_P(DragLine, DrawnOnlyWhileTheButtonIsHeldAndTheBodysSpringIsActive) {
  GELVA2D_POLYGON p = Square();
  p.BODY.ENABLEMOUSESPRING = GetParam().active_before;
  // The old anchor differs from the mouse position set on the next line, so an anchor that DRAW
  // moved can be told from one it left alone.
  p.BODY.MOUSE = {-3.0f, -3.0f, 0.0f};
  recording_gl::SetUnProjectResult(2.0, 3.0, 0.5);
  GELVA2D_EANABLEMOUSESPRING = GetParam().switch_on;
  LEFTMOUSEDOWN = GetParam().button;
  p.DRAW(1.0f, 0.5f, 0.25f, 0.75f, 0.25f, false);

  const Calls& calls = recording_gl::Calls();
  // The line takes five calls (colour, begin, two vertices, end) and the two glEnable calls
  // follow, so the tail is 7 calls with a line and 2 without.
  const Calls tail(calls.end() - (GetParam().line ? 7 : 2), calls.end());
  if (GetParam().line) {
    const TGLVECTOR grabbed = p.BODY.POINTS[p.BODY.CLOSEPOINT].POS;
    // Read back after DRAW, so the comparison holds both when the anchor moved to the mouse and
    // when it stayed.
    const TGLVECTOR anchor = p.BODY.MOUSE;
    EXPECT_EQ(tail, Concat({{{"glColor4f", {0.5, 0.5, 0.5, 1}},
                             {"glBegin", {GL_LINES}},
                             {"glVertex2f", {anchor.X, anchor.Y}},
                             {"glVertex2f", {grabbed.X, grabbed.Y}},
                             {"glEnd", {}}},
                            TEXTURE_AND_LIGHTING_ON}));
  }
  // The one call just before the tail must be the glDisable that ends the fill, which shows that
  // nothing else was drawn in between, in the cases without a line too.
  const Calls before_tail(calls.end() - (GetParam().line ? 8 : 3),
                          calls.end() - (GetParam().line ? 7 : 2));
  EXPECT_EQ(before_tail, TEXTURE_OFF);
  // The fill issues 16 of these and the line adds its two ends.
  EXPECT_EQ(recording_gl::CallsNamed("glVertex2f").size(), GetParam().line ? 18u : 16u);
}

INSTANTIATE_TEST_SUITE_P(
    States, DragLine,
    ::testing::Values(DragLineCase{"DraggedWithSwitchOn", true, true, false, true},
                      DragLineCase{"ButtonUp", true, false, true, false},
                      DragLineCase{"NeverActiveSwitchOff", false, true, false, false},
                      DragLineCase{"ActiveEarlierSwitchOff", false, true, true, true}),
    CaseName{});

TEST_F(Draw, DragLineStartsAtTheMouseJustUnProjected) {
  GELVA2D_POLYGON p = Square();
  recording_gl::SetUnProjectResult(2.0, 3.0, 0.5);
  GELVA2D_MOUSESPRINGON();
  LEFTMOUSEDOWN = true;
  p.DRAW(1, 1, 1, 1, 0.25f, false);
  // The spring asked the real un-projection where the mouse is.
  ASSERT_EQ(recording_gl::CallsNamed("gluUnProject").size(), 1u);
  EXPECT_EQ(p.BODY.MOUSE.X, 2.0f);
  EXPECT_EQ(p.BODY.MOUSE.Y, 3.0f);
  // Indices 0 to 15 belong to the fill, so 16 is the first vertex of the line, the anchor end.
  EXPECT_EQ(recording_gl::CallsNamed("glVertex2f")[16], (Call{"glVertex2f", {2, 3}}));
}

TEST_F(Draw, StepsBeforeMovingTheAnchor) {
  // A body that was already being dragged, with its anchor far to the right; the mouse is now
  // far to the left. DRAW's step must still pull towards the right.
  GELVA2D_POLYGON p = Square();
  p.BODY.ENABLEMOUSESPRING = true;
  p.BODY.MOUSE = {8.0f, 0.0f, 0.0f};
  LEFTMOUSEDOWN = true;
  // Both copies are taken before DRAW touches the body, so all three start equal. One is then
  // stepped with the old anchor and the other with the new one.
  GELVA2D_POLYGON step_then_anchor = p, anchor_then_step = p;
  recording_gl::SetUnProjectResult(-8.0, 0.0, 0.0);
  GELVA2D_MOUSESPRINGON();
  p.DRAW(1, 1, 1, 1, 0.25f, false);

  step_then_anchor.BODY.UPDATE(STEP, false);
  anchor_then_step.BODY.MOUSE = {-8.0f, 0.0f, 0.0f};
  anchor_then_step.BODY.UPDATE(STEP, false);
  const int k = p.BODY.CLOSEPOINT;
  EXPECT_EQ(p.BODY.POINTS[k].POS.X, step_then_anchor.BODY.POINTS[k].POS.X);
  EXPECT_EQ(p.BODY.POINTS[k].VEL.X, step_then_anchor.BODY.POINTS[k].VEL.X);
  // Without this check the test could pass even if the anchor made no difference. The old anchor
  // at x = 8 has to give a larger velocity to the right than the new one at x = -8.
  EXPECT_GT(p.BODY.POINTS[k].VEL.X, anchor_then_step.BODY.POINTS[k].VEL.X);
  // The anchor does reach the mouse in the same DRAW, after the step, and so acts from the next
  // step on.
  EXPECT_EQ(p.BODY.MOUSE.X, -8.0f);
}

TEST_F(Draw, WithTheSwitchOffTheBodyIsSteppedButTheSpringLeftAlone) {
  GELVA2D_POLYGON p = Square();
  GELVA2D_POLYGON reference = p;
  // Drawn twice and compared with two steps, so a DRAW that stepped twice, or only the first time,
  // would show.
  p.DRAW(1, 1, 1, 1, 0.25f, false);
  p.DRAW(1, 1, 1, 1, 0.25f, false);
  reference.BODY.UPDATE(STEP, false);
  reference.BODY.UPDATE(STEP, false);
  for (int i = 1; i <= p.BODY.NUMPOINTS; ++i) {
    EXPECT_EQ(p.BODY.POINTS[i].POS.X, reference.BODY.POINTS[i].POS.X) << i;
    EXPECT_EQ(p.BODY.POINTS[i].POS.Y, reference.BODY.POINTS[i].POS.Y) << i;
  }
  EXPECT_EQ(p.BODY.PRESSURE, reference.BODY.PRESSURE);
  EXPECT_FALSE(p.BODY.ENABLEMOUSESPRING);
  EXPECT_TRUE(recording_gl::CallsNamed("gluUnProject").empty());
}

}  // namespace

namespace {

// Comparing bytes covers every field, also those the tests do not name, and tells apart values
// that == would not, such as 0 and -0.
bool SameBody(const GELVA2D_BODY& a, const GELVA2D_BODY& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// DRAW split in two for programs that step the bodies first: the step, then DRAWSTEPPED, leave
// the body and issue the calls DRAW does, drag line and un-projection included.
TEST_F(Draw, StepThenDrawSteppedIsDraw) {
  GELVA2D_POLYGON drawn = Square();
  drawn.BODY.ENABLEMOUSESPRING = true;
  drawn.BODY.MOUSE = {4.0f, 1.0f, 0.0f};
  // Copied before either is drawn, so that both ways start from the same body.
  GELVA2D_POLYGON split = drawn;
  recording_gl::SetUnProjectResult(-2.0, 3.0, 0.0);
  GELVA2D_MOUSESPRINGON();
  LEFTMOUSEDOWN = true;
  drawn.DRAW(1.0f, 0.5f, 0.25f, 0.75f, 0.25f, true);
  // A copy, because Reset on the next line clears the recorded list. The un-projection result is
  // then set again, so both ways see the same mouse.
  const Calls calls_of_draw = recording_gl::Calls();
  recording_gl::Reset();
  recording_gl::SetUnProjectResult(-2.0, 3.0, 0.0);
  split.BODY.UPDATE(GELVA2D_DELTA, GELVA2D_EANABLEALLAIR);
  EXPECT_TRUE(recording_gl::Calls().empty()) << "the step issues no GL call";
  split.DRAWSTEPPED(1.0f, 0.5f, 0.25f, 0.75f, 0.25f, true);
  EXPECT_EQ(recording_gl::Calls(), calls_of_draw);
  EXPECT_TRUE(SameBody(split.BODY, drawn.BODY));
  // Counted since the reset, so the one un-projection comes from DRAWSTEPPED: the step issued no
  // call, as checked above.
  EXPECT_EQ(recording_gl::CallsNamed("gluUnProject").size(), 1u);
}

// A paused world: the body drawn as it stands, the anchor left where it was, nothing stepped.
TEST_F(Draw, DrawStillChangesNothingAndDrawsWhatDrawWouldAfterItsStep) {
  GELVA2D_POLYGON p = Square();
  p.BODY.ENABLEMOUSESPRING = true;
  p.BODY.MOUSE = {4.0f, 1.0f, 0.0f};
  const GELVA2D_POLYGON before = p;
  // The switch is on and the button held, the state in which DRAW would fetch the mouse and move
  // the anchor. DRAWSTILL must do neither, so the line below still starts at the old anchor (4,
  // 1).
  GELVA2D_MOUSESPRINGON();
  LEFTMOUSEDOWN = true;
  p.DRAWSTILL(1.0f, 0.5f, 0.25f, 0.75f, 0.25f, false);
  EXPECT_TRUE(SameBody(p.BODY, before.BODY));
  EXPECT_TRUE(recording_gl::CallsNamed("gluUnProject").empty());
  const Calls fill = Fill(p.BODY, 0.25f, {{1, 2, 4, 3}, {2, 3, 3, 2}, {3, 4, 2, 1}, {4, 1, 1, 4}});
  const TGLVECTOR grabbed = p.BODY.POINTS[p.BODY.CLOSEPOINT].POS;
  EXPECT_EQ(recording_gl::Calls(), Concat({LIGHTING_OFF,
                                           fill,
                                           TEXTURE_OFF,
                                           {{"glColor4f", {0.5, 0.5, 0.5, 1}},
                                            {"glBegin", {GL_LINES}},
                                            {"glVertex2f", {4, 1}},
                                            {"glVertex2f", {grabbed.X, grabbed.Y}},
                                            {"glEnd", {}}},
                                           TEXTURE_AND_LIGHTING_ON}));
}

}  // namespace
