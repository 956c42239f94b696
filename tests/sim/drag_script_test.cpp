/*
 * Checks the --drag option from its text to the mouse position it gives at a frame. Bad command
 * lines go through the whole option parser and are matched on a part of the error text, while good
 * drags are parsed one by one and then asked for the mouse. The functions under test that return
 * text return an empty string on success, so a failed comparison prints the error.
 */
#include "sim/drag_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim_options.h"
#include "tests/support/case_name.h"

namespace {

std::string Parse(const std::vector<const char*>& args, SimOptions& options) {
  std::vector<const char*> argv{"gelva2d-sim", "--frames", "10"};
  argv.insert(argv.end(), args.begin(), args.end());
  return ParseSimOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(DragOption, ParsesWaypointsOfEveryDragInOrder) {
  SimOptions options;
  // Signs and exponents are accepted, so -2e1 is -20. The second drag may start at 21 because the
  // first ends at 20.
  ASSERT_EQ(Parse({"--drag", "5:-4,3;10:0.5,-2e1;20:1,1", "--drag", "21:+1,-0;30:2,2"}, options),
            "");
  ASSERT_EQ(options.drags.size(), 2u);
  const std::vector<DragWaypoint>& first = options.drags[0].waypoints;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].frame, 5);
  EXPECT_EQ(first[0].x, -4.0f);
  EXPECT_EQ(first[0].y, 3.0f);
  EXPECT_EQ(first[1].x, 0.5f);
  EXPECT_EQ(first[1].y, -20.0f);
  EXPECT_EQ(options.drags[1].waypoints[0].frame, 21);
  // The drags run on to frame 30, past the run's end at 10, which is no error and does not
  // lengthen the run.
  EXPECT_EQ(options.frames, 10);
}

struct BadDrag {
  const char* name;
  std::vector<const char*> args;
  const char* message_part;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadDrag.
void PrintTo(const BadDrag& c, std::ostream* os) {
  *os << c.name;
}

class BadDragOption : public ::testing::TestWithParam<BadDrag> {};

TEST_P(BadDragOption, IsRejectedWithAMessage) {
  SimOptions options;
  const std::string error = Parse(GetParam().args, options);
  EXPECT_NE(error.find(GetParam().message_part), std::string::npos) << error;
}

// Some values lie just past a limit: 1e39 is above the largest float, about 3.4e38, and a second
// drag from frame 9 would share that frame with the first, which ends there.
INSTANTIATE_TEST_SUITE_P(
    Strings, BadDragOption,
    ::testing::Values(
        BadDrag{"NoValue", {"--drag"}, "--drag needs a value"},
        BadDrag{"EmptyValue", {"--drag", ""}, "not of the form"},
        BadDrag{"OneWaypoint", {"--drag", "5:1,2"}, "at least two waypoints"},
        BadDrag{"EmptyWaypoint", {"--drag", "5:1,2;"}, "waypoint '' is not of the form"},
        BadDrag{"FramesDescend", {"--drag", "5:1,2;3:4,5"}, "must ascend"},
        BadDrag{"FrameRepeated", {"--drag", "5:1,2;5:4,5"}, "must ascend"},
        BadDrag{"FrameZero", {"--drag", "0:1,2;5:4,5"}, "frame number from 1"},
        BadDrag{"NegativeFrame", {"--drag", "-1:1,2;5:4,5"}, "frame number from 1"},
        BadDrag{"FrameTooLarge", {"--drag", "99999999999:1,2;5:4,5"}, "frame number from 1"},
        BadDrag{"OneCoordinate", {"--drag", "1:1;5:4,5"}, "not of the form"},
        BadDrag{"ThreeCoordinates", {"--drag", "1:1,2,3;5:4,5"}, "two finite numbers"},
        BadDrag{"LetterForANumber", {"--drag", "1:x,2;5:4,5"}, "two finite numbers"},
        BadDrag{"SpaceBeforeANumber", {"--drag", "1: 1,2;5:4,5"}, "two finite numbers"},
        BadDrag{"NotANumber", {"--drag", "1:nan,2;5:4,5"}, "two finite numbers"},
        BadDrag{"Infinity", {"--drag", "1:1,inf;5:4,5"}, "two finite numbers"},
        BadDrag{"BeyondTheFloatRange", {"--drag", "1:1e39,2;5:4,5"}, "two finite numbers"},
        BadDrag{"CommaBeforeColon", {"--drag", "1,1:2;5:4,5"}, "not of the form"},
        BadDrag{"SecondDragStartsAtTheFirstsEnd",
                {"--drag", "1:0,0;9:1,1", "--drag", "9:0,0;12:1,1"},
                "--drag number 2 starts at frame 9"},
        BadDrag{"DragsOutOfOrder",
                {"--drag", "5:0,0;9:1,1", "--drag", "1:0,0;3:1,1"},
                "one after the other"}),
    CaseName{});

// EXPECT_EQ, because the ASSERT macros cannot stand in a function that returns a value.
std::vector<DragPath> Drags(std::vector<const char*> texts) {
  std::vector<DragPath> drags(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(ParseDragPath(texts[i], drags[i]), "");
  EXPECT_EQ(CheckDragOrder(drags), "");
  return drags;
}

struct MouseCase {
  const char* name;
  long long frame;
  bool button_down;
  float x, y;
};

void PrintTo(const MouseCase& c, std::ostream* os) {
  *os << c.name;
}

class MouseBeforeFrameTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseBeforeFrameTest, HoldsAndInterpolatesInsideADragAndStaysAfterIt) {
  // Between waypoints the position is linear in the frame: 11 is a tenth of the way from 10 to 20,
  // giving (1, -0.5), and 22 is halfway from 20 to 24, where y goes from -5 to 15 and so is 5.
  const std::vector<DragPath> drags = Drags({"10:0,0;20:10,-5;24:10,15", "30:-1,-1;31:1,1"});
  const ScriptedMouse mouse = MouseBeforeFrame(drags, GetParam().frame);
  EXPECT_EQ(mouse.button_down, GetParam().button_down);
  EXPECT_FLOAT_EQ(mouse.x, GetParam().x);
  EXPECT_FLOAT_EQ(mouse.y, GetParam().y);
}

// The button is down on a drag's first and last frames, 10 and 24, and up on their neighbours 9
// and 25. Until frame 29 the mouse rests at (10, 15), then it jumps to the next drag's start.
INSTANTIATE_TEST_SUITE_P(
    Frames, MouseBeforeFrameTest,
    ::testing::Values(
        MouseCase{"Frame1", 1, false, 0, 0}, MouseCase{"Frame9", 9, false, 0, 0},
        MouseCase{"Frame10", 10, true, 0, 0}, MouseCase{"Frame11", 11, true, 1, -0.5f},
        MouseCase{"Frame20", 20, true, 10, -5}, MouseCase{"Frame22", 22, true, 10, 5},
        MouseCase{"Frame24", 24, true, 10, 15}, MouseCase{"Frame25", 25, false, 10, 15},
        MouseCase{"Frame29", 29, false, 10, 15}, MouseCase{"Frame30", 30, true, -1, -1},
        MouseCase{"Frame31", 31, true, 1, 1}, MouseCase{"Frame32", 32, false, 1, 1},
        MouseCase{"Frame1000000", 1000000, false, 1, 1}),
    CaseName{});

}  // namespace
