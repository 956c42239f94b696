// Scripted drags acting on the demo's world, in process through the runner's own frame
// function, and through the gelva2d-sim program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "scene/scene_file.h"
#include "scene/scene_grab.h"
#include "sim/scripted_mouse.h"
#include "softbody/collision.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/run_command.h"
#include "window/framework_state.h"

namespace {

// ParseDragPath returns an empty string on success and a message otherwise. EXPECT is used because
// ASSERT needs a function returning void, so a bad path fails the test but lets it run on.
DragPath Path(const char* text) {
  DragPath path;
  EXPECT_EQ(ParseDragPath(text, path), "");
  return path;
}

bool SameBody(const GELVA2D_BODY& a, const GELVA2D_BODY& b) {
  return std::memcmp(&a, &b, sizeof(GELVA2D_BODY)) == 0;
}

// Bodies 0 and 1 touch when either one's collision test against the other hits, as the frame
// tests them.
bool FirstTwoTouch(const Scene& scene) {
  const GELVA2D_POLYGON* bodies = scene.storage.get();
  // Both orders are asked because the test of one body against another need not answer as the
  // reverse does. A crossing found here goes into the process's record, not the scene's own, so
  // asking between frames does not disturb the run.
  return GELVA2D_CHECKCOLLISION(bodies[0].BODY, bodies[1].BODY, GELVA2D_HORIZONTAL_LINS) ||
         GELVA2D_CHECKCOLLISION(bodies[1].BODY, bodies[0].BODY, GELVA2D_HORIZONTAL_LINS);
}

// The centre is the mean of ring points 1 to NUMPOINTS - 1, leaving out the extra last point: with
// 33 points the sum is divided by 32. The body needs at least one ring point.
double DistanceOfCentreTo(const GELVA2D_BODY& body, float x, float y) {
  double sx = 0, sy = 0;
  const int n = body.NUMPOINTS - 1;
  for (int i = 1; i <= n; ++i) {
    sx += body.POINTS[i].POS.X;
    sy += body.POINTS[i].POS.Y;
  }
  return std::hypot(sx / n - x, sy / n - y);
}

// Both scenes are built from one description and start equal, so the first difference between them
// comes from the drag. The button is a process global that outlives a test, hence its release in
// TearDown.
class ScriptedDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallScriptedMouse();
    BuildScene(baseline, DemoSceneDescription());
    BuildScene(dragged, DemoSceneDescription());
  }
  void TearDown() override { LEFTMOUSEDOWN = false; }

  // The same world run without and with the drag.
  Scene baseline;
  Scene dragged;
  GELVA2D_POLYGON* base = nullptr;  // set by each test: the bodies of baseline and dragged
  GELVA2D_POLYGON* drag = nullptr;
  // Takes the pointers from storage because asking a non-const scene for bodies() makes it take
  // every body's shape anew at its next frame. Call it after the scenes are built; the scenes keep
  // ownership.
  void Bodies() {
    base = baseline.storage.get();
    drag = dragged.storage.get();
  }
};

TEST_F(ScriptedDrag, PullsTheFirstBodyAndLeavesTheOthersAloneUntilTheyAreHit) {
  // Up and to the left, away from the other two bodies.
  Bodies();
  const std::vector<DragPath> drags = {Path("50:-4,3;300:-9,6")};
  const std::vector<DragPath> none;
  long long first_touch = 0;
  for (long long frame = 1; frame <= 300; ++frame) {
    // Asked before the step, on the positions from which this frame's collision pass starts, so a
    // touch is dated to the frame that responds to it.
    if (first_touch == 0 && (FirstTwoTouch(baseline) || FirstTwoTouch(dragged)))
      first_touch = frame;
    StepFrameWithScriptedMouse(baseline, none, frame);
    StepFrameWithScriptedMouse(dragged, drags, frame);
    // Once the first two bodies touch in either run, the second may rightly differ, so its check
    // stops there. The third must stay equal throughout.
    if (first_touch == 0) {
      ASSERT_TRUE(SameBody(drag[1].BODY, base[1].BODY)) << frame;
    }
    ASSERT_TRUE(SameBody(drag[2].BODY, base[2].BODY)) << frame;
  }
  EXPECT_EQ(first_touch, 0) << "this path was chosen to keep the first body clear";
  EXPECT_FALSE(SameBody(drag[0].BODY, base[0].BODY));
  // The dragged centre must end more than one unit nearer the last waypoint than the undragged
  // one.
  EXPECT_LT(DistanceOfCentreTo(drag[0].BODY, -9, 6) + 1.0, DistanceOfCentreTo(base[0].BODY, -9, 6));
}

// A frame steps the body first and moves the spring's anchor to the mouse afterwards, so the pull
// lags the mouse by one frame. The test pins that order.
TEST_F(ScriptedDrag, FirstHeldFrameStillPullsTowardsTheOldAnchor) {
  Bodies();
  const std::vector<DragPath> drags = {Path("120:5,5;130:5,5")};
  // Stops at frame 119, one short of the first waypoint. The spring is already enabled then, since
  // the dragged body's switch does not wait for the button.
  for (long long frame = 1; frame < 120; ++frame) StepFrameWithScriptedMouse(dragged, drags, frame);
  ASSERT_TRUE(drag[0].BODY.ENABLEMOUSESPRING);
  ASSERT_EQ(drag[0].BODY.MOUSE.X, 0.0f);

  // What frame 120 must do to the first body: the collisions, one step with the button held
  // and the anchor still at the origin, then the anchor moved to the waypoint.
  GELVA2D_POLYGON expected[3];
  // A raw copy of the demo's three bodies, so the hand-written frame leaves the scene untouched.
  std::memcpy(static_cast<void*>(&expected), drag, sizeof expected);
  const float time_step = DemoSceneDescription().world.time_step;
  // A scene's frame puts the process's globals back afterwards, so the time step has to be set
  // here for the routines called directly.
  GELVA2D_UPDATE(time_step);
  // Pairs run (0,1), (0,2), (1,2). The last does not involve the first body and comes after both
  // others, so it can be left out.
  GELVA2D_ADDCOLLISION(expected[0], expected[1], GELVA2D_HORIZONTAL_LINS);
  GELVA2D_ADDCOLLISION(expected[0], expected[2], GELVA2D_HORIZONTAL_LINS);
  LEFTMOUSEDOWN = true;
  expected[0].BODY.UPDATE(time_step, false);

  StepFrameWithScriptedMouse(dragged, drags, 120);
  // Exact equality is fair, as both sides run the same routines on the same bits. Had the anchor
  // moved before the step, the pull would be towards (5,5) instead of the origin. Both waypoints
  // are the same point, so the expected anchor does not depend on how the path is interpolated.
  const int k = drag[0].BODY.CLOSEPOINT;
  EXPECT_EQ(drag[0].BODY.POINTS[k].VEL.X, expected[0].BODY.POINTS[k].VEL.X);
  EXPECT_EQ(drag[0].BODY.POINTS[k].VEL.Y, expected[0].BODY.POINTS[k].VEL.Y);
  EXPECT_EQ(drag[0].BODY.MOUSE.X, 5.0f);
  EXPECT_EQ(drag[0].BODY.MOUSE.Y, 5.0f);
}

TEST_F(ScriptedDrag, PushingTheFirstBodyIntoTheSecondFiresTheCollisionResponse) {
  // Across to the second body while it is still falling.
  Bodies();
  const std::vector<DragPath> drags = {Path("50:-4,3;400:4,3")};
  const std::vector<DragPath> none;
  long long touch_dragged = 0, touch_baseline = 0, second_differs = 0;
  // Ends at the first frame where the second body differs between the runs, since only the moment
  // of the first response matters.
  for (long long frame = 1; frame <= 450 && second_differs == 0; ++frame) {
    if (touch_dragged == 0 && FirstTwoTouch(dragged)) touch_dragged = frame;
    if (touch_baseline == 0 && FirstTwoTouch(baseline)) touch_baseline = frame;
    const GELVA2D_BODY before = drag[1].BODY;
    StepFrameWithScriptedMouse(baseline, none, frame);
    StepFrameWithScriptedMouse(dragged, drags, frame);
    if (!SameBody(drag[1].BODY, base[1].BODY)) {
      second_differs = frame;
      // The response rewrote the second body's velocities away from the first body.
      EXPECT_NE(
          std::memcmp(&drag[1].BODY.GRAVITYPOINT, &before.GRAVITYPOINT, sizeof before.GRAVITYPOINT),
          0);
    }
  }
  ASSERT_NE(touch_dragged, 0) << "the drag never brought the bodies together";
  // Zero means the undragged bodies had not touched by the time the loop ended.
  EXPECT_TRUE(touch_baseline == 0 || touch_dragged < touch_baseline)
      << "without the drag they would not have met this early";
  // An earlier difference would mean the drag reaches a body it does not hold; a later one, that
  // contact went unanswered.
  EXPECT_EQ(second_differs, touch_dragged)
      << "the second body changes exactly when the first one reaches it";
}

TEST_F(ScriptedDrag, FramesWithAScriptedDragAllocateNothing) {
  // The 200 frames cover the time before, between and after the drags as well as both held
  // stretches, 10 to 90 and 120 to 150. The scenes and paths are built before the count is read,
  // so only the frames are measured.
  const std::vector<DragPath> drags = {Path("10:-4,3;60:0,0;90:2,2"), Path("120:0,0;150:3,3")};
  const long before = AllocationCount();
  for (long long frame = 1; frame <= 200; ++frame)
    StepFrameWithScriptedMouse(dragged, drags, frame);
  EXPECT_EQ(AllocationCount(), before);
}

// ---- Through the program ------------------------------------------------------------------

CommandResult RunSim(const std::string& args) {
  return RunCommand(std::string(GELVA2D_SIM_BINARY) + " " + args);
}

// The CSV rows of one body.
std::string RowsOfBody(const std::string& csv, int body) {
  std::string rows;
  std::size_t start = csv.find('\n') + 1;
  while (start < csv.size()) {
    const std::size_t end = csv.find('\n', start);
    const std::string line = csv.substr(start, end - start);
    const std::size_t comma = line.find(',');
    // stoi stops at the next comma, so a line starting "100,1,5," reads as body 1.
    if (std::stoi(line.substr(comma + 1)) == body) rows += line + "\n";
    start = end + 1;
  }
  return rows;
}

TEST(DragProgram, MovesOnlyTheFirstBodyOfAClearDrag) {
  const CommandResult plain = RunSim("--frames 300 --every 100");
  // The path is quoted because the shell would end the command at its semicolon.
  const CommandResult dragged = RunSim("--frames 300 --every 100 --drag '50:-4,3;300:-9,6'");
  ASSERT_EQ(plain.exit_code, 0) << plain.output.substr(0, 300);
  ASSERT_EQ(dragged.exit_code, 0) << dragged.output.substr(0, 300);
  EXPECT_NE(RowsOfBody(dragged.output, 0), RowsOfBody(plain.output, 0));
  EXPECT_EQ(RowsOfBody(dragged.output, 1), RowsOfBody(plain.output, 1));
  EXPECT_EQ(RowsOfBody(dragged.output, 2), RowsOfBody(plain.output, 2));
}

// The shipped pile with any body to grab, as a scene file of its own.
std::string PileToGrab() {
  std::ifstream in(GELVA2D_SCENES_DIR "/pile.toml");
  std::stringstream text;
  text << in.rdbuf();
  std::string scene = text.str();
  // The lengths 8 and 12 are those of the texts searched for, newline included. Should either be
  // absent from the shipped file, replace or erase throws out_of_range, so the test cannot run on
  // an unedited scene.
  scene.replace(scene.find("[world]\n"), 8, "[world]\ngrab = \"any\"\n");
  scene.erase(scene.find("drag = true\n"), 12);
  const std::string path = ::testing::TempDir() + "pile-to-grab.toml";
  // The temporary stream closes at the end of this statement, so the file is complete when its
  // path is returned. The caller removes it.
  std::ofstream(path) << scene;
  return path;
}

// Nine significant digits carry a float to text and back unchanged. The drag path and the expected
// rows both rely on this.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

TEST(DragProgram, InAWorldOfAnyBodyToGrabEachDragGrabsTheBodyUnderItsFirstPoint) {
  const std::string path = PileToGrab();
  SceneDescription description;
  SceneFileError error;
  ASSERT_TRUE(LoadSceneFile(path, description, error)) << FormatSceneFileError(error);
  // Where the last ball, drawn over all the others, is when the drag starts at frame 250; the
  // second drag starts where no body is.
  InstallScriptedMouse();
  Scene scene;
  BuildScene(scene, description);
  for (long long frame = 1; frame < 250; ++frame) StepFrameWithScriptedMouse(scene, {}, frame);
  const GELVA2D_BODY& last = scene.bodies()[33].BODY;
  float x = 0, y = 0;
  for (int i = 1; i < last.NUMPOINTS; ++i) {
    x += last.POINTS[i].POS.X / static_cast<float>(last.NUMPOINTS - 1);
    y += last.POINTS[i].POS.Y / static_cast<float>(last.NUMPOINTS - 1);
  }
  // Confirms that no other body is picked at the last ball's centre before the drag relies on it.
  ASSERT_EQ(GrabbableBodyAt(scene, x, y), 33);
  // The same text feeds the in-process run and the program, so both parse identical coordinates.
  const std::string first =
      "250:" + Number(x) + "," + Number(y) + ";300:" + Number(x + 3) + "," + Number(y);
  const std::vector<DragPath> drags = {Path(first.c_str()), Path("320:-9.5,7.5;340:0,7.5")};
  for (long long frame = 250; frame <= 360; ++frame) {
    StepFrameWithScriptedMouse(scene, drags, frame);
    // The first drag holds body 33 through frame 300 inclusive. From 301 nothing is held, and the
    // second drag, from 320 to 340, finds no body and leaves -1.
    EXPECT_EQ(scene.dragged, frame <= 300 ? 33 : -1) << frame;
  }
  LEFTMOUSEDOWN = false;
  // The program steps the very same frames.
  const CommandResult run = RunSim("--frames 360 --every 360 --scene " + path + " --drag '" +
                                   first + "' --drag " + "'320:-9.5,7.5;340:0,7.5'");
  ASSERT_EQ(run.exit_code, 0) << run.output.substr(0, 300);
  std::string expected = "frame,body,point,x,y,vx,vy\n";
  for (std::size_t b = 0; b < scene.bodies().size(); ++b) {
    const GELVA2D_BODY& body = scene.bodies()[b].BODY;
    // Runs to NUMPOINTS inclusive, unlike the centre above, because the program prints the extra
    // point too.
    for (int i = 1; i <= body.NUMPOINTS; ++i) {
      const GELVA2D_POINT& p = body.POINTS[i];
      expected += "360," + std::to_string(b) + "," + std::to_string(i) + "," + Number(p.POS.X) +
                  "," + Number(p.POS.Y) + "," + Number(p.VEL.X) + "," + Number(p.VEL.Y) + "\n";
    }
  }
  EXPECT_EQ(run.output, expected);
  std::remove(path.c_str());
}

TEST(DragProgram, BadDragIsReportedWithoutOutput) {
  // In turn: a single waypoint, frames running backwards, text that is no number, a trailing
  // semicolon and an empty path.
  for (const char* bad : {"'5:1,2'", "'5:1,2;3:1,2'", "'a:b,c;d'", "'1:1,2;'", "''"}) {
    const CommandResult run = RunSim(std::string("--frames 10 --drag ") + bad);
    EXPECT_EQ(run.exit_code, 2) << bad;
    EXPECT_NE(run.output.find("gelva2d-sim: --drag"), std::string::npos) << run.output;
    // Not even the CSV header may appear, so the path has to be refused before printing starts.
    EXPECT_EQ(run.output.find("frame,body"), std::string::npos) << run.output;
  }
}

TEST(DragProgram, HelpDescribesTheDragOption) {
  const CommandResult run = RunSim("--help");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.output.find("--drag PATH"), std::string::npos);
}

}  // namespace
