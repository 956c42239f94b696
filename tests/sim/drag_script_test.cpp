#include "sim/drag_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim_options.h"

namespace {

std::string Parse(const std::vector<const char*>& args, SimOptions& options) {
  std::vector<const char*> argv{"gelva2d-sim", "--frames", "10"};
  argv.insert(argv.end(), args.begin(), args.end());
  return ParseSimOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(DragOption, ParsesWaypointsOfEveryDragInOrder) {
  SimOptions options;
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
  EXPECT_EQ(options.frames, 10);
}

struct BadDrag {
  std::vector<const char*> args;
  const char* message_part;
};

class BadDragOption : public ::testing::TestWithParam<BadDrag> {};

TEST_P(BadDragOption, IsRejectedWithAMessage) {
  SimOptions options;
  const std::string error = Parse(GetParam().args, options);
  EXPECT_NE(error.find(GetParam().message_part), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Strings, BadDragOption,
    ::testing::Values(BadDrag{{"--drag"}, "--drag needs a value"},
                      BadDrag{{"--drag", ""}, "not of the form"},
                      BadDrag{{"--drag", "5:1,2"}, "at least two waypoints"},
                      BadDrag{{"--drag", "5:1,2;"}, "waypoint '' is not of the form"},
                      BadDrag{{"--drag", "5:1,2;3:4,5"}, "must ascend"},
                      BadDrag{{"--drag", "5:1,2;5:4,5"}, "must ascend"},
                      BadDrag{{"--drag", "0:1,2;5:4,5"}, "frame number from 1"},
                      BadDrag{{"--drag", "-1:1,2;5:4,5"}, "frame number from 1"},
                      BadDrag{{"--drag", "99999999999:1,2;5:4,5"}, "frame number from 1"},
                      BadDrag{{"--drag", "1:1;5:4,5"}, "not of the form"},
                      BadDrag{{"--drag", "1:1,2,3;5:4,5"}, "two finite numbers"},
                      BadDrag{{"--drag", "1:x,2;5:4,5"}, "two finite numbers"},
                      BadDrag{{"--drag", "1: 1,2;5:4,5"}, "two finite numbers"},
                      BadDrag{{"--drag", "1:nan,2;5:4,5"}, "two finite numbers"},
                      BadDrag{{"--drag", "1:1,inf;5:4,5"}, "two finite numbers"},
                      BadDrag{{"--drag", "1:1e39,2;5:4,5"}, "two finite numbers"},
                      BadDrag{{"--drag", "1,1:2;5:4,5"}, "not of the form"},
                      BadDrag{{"--drag", "1:0,0;9:1,1", "--drag", "9:0,0;12:1,1"},
                              "--drag number 2 starts at frame 9"},
                      BadDrag{{"--drag", "5:0,0;9:1,1", "--drag", "1:0,0;3:1,1"},
                              "one after the other"}));

std::vector<DragPath> Drags(std::vector<const char*> texts) {
  std::vector<DragPath> drags(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(ParseDragPath(texts[i], drags[i]), "");
  EXPECT_EQ(CheckDragOrder(drags), "");
  return drags;
}

struct MouseCase {
  long long frame;
  bool button_down;
  float x, y;
};

class MouseBeforeFrameTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseBeforeFrameTest, HoldsAndInterpolatesInsideADragAndStaysAfterIt) {
  const std::vector<DragPath> drags = Drags({"10:0,0;20:10,-5;24:10,15", "30:-1,-1;31:1,1"});
  const ScriptedMouse mouse = MouseBeforeFrame(drags, GetParam().frame);
  EXPECT_EQ(mouse.button_down, GetParam().button_down);
  EXPECT_FLOAT_EQ(mouse.x, GetParam().x);
  EXPECT_FLOAT_EQ(mouse.y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Frames, MouseBeforeFrameTest,
                         ::testing::Values(MouseCase{1, false, 0, 0}, MouseCase{9, false, 0, 0},
                                           MouseCase{10, true, 0, 0}, MouseCase{11, true, 1, -0.5f},
                                           MouseCase{20, true, 10, -5}, MouseCase{22, true, 10, 5},
                                           MouseCase{24, true, 10, 15},
                                           MouseCase{25, false, 10, 15},
                                           MouseCase{29, false, 10, 15},
                                           MouseCase{30, true, -1, -1}, MouseCase{31, true, 1, 1},
                                           MouseCase{32, false, 1, 1},
                                           MouseCase{1000000, false, 1, 1}));

}  // namespace
