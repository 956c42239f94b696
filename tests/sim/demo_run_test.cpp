// Runs the real gelva2d-sim program and checks what it prints about the demo's world.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace {
CommandResult RunSim(const std::string& args) {
  return RunCommand(std::string(GELVA2D_SIM_BINARY) + " " + args);
}

struct Row {
  long frame;
  int body, point;
  double x, y, vx, vy;
};

// The first line goes to header unchecked, for the caller to compare. A line that does not give
// all seven numbers still becomes a row, of -1 and NAN, so the row count holds and the finiteness
// check in the test fails on it instead of the line vanishing.
std::vector<Row> ParseCsv(const std::string& text, std::string& header) {
  std::istringstream in(text);
  std::getline(in, header);
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    Row r{};
    if (std::sscanf(line.c_str(), "%ld,%d,%d,%lf,%lf,%lf,%lf", &r.frame, &r.body, &r.point, &r.x,
                    &r.y, &r.vx, &r.vy) == 7)
      rows.push_back(r);
    else
      rows.push_back({-1, -1, -1, NAN, NAN, NAN, NAN});
  }
  return rows;
}
}  // namespace

TEST(DemoRun, SixHundredFramesInflateFallBounceAndStayInTheBox) {
  const CommandResult run = RunSim("--frames 600 --every 100");
  ASSERT_EQ(run.exit_code, 0) << run.output.substr(0, 400);
  std::string header;
  const std::vector<Row> rows = ParseCsv(run.output, header);
  EXPECT_EQ(header, "frame,body,point,x,y,vx,vy");
  // Frames 100 to 600 in steps of 100 are six, each with 3 bodies of 33 points: 594 rows.
  ASSERT_EQ(rows.size(), 6u * 3u * 33u);

  // Per printed frame and body: extent, centre and lowest point of the ring.
  struct Extent {
    // The limits start beyond any coordinate of this world, so the first point added replaces all
    // four.
    double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9, sum_x = 0, sum_y = 0;
    int n = 0;
  };
  std::map<std::pair<long, int>, Extent> extents;
  for (const Row& r : rows) {
    ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.vx) &&
                std::isfinite(r.vy));
    ASSERT_EQ(r.frame % 100, 0);
    // Only the two moving bodies are held to the box. The immovable one is checked by its centre
    // at the end.
    if (r.body != 2) {
      ASSERT_GE(r.x, -10.0);
      ASSERT_LE(r.x, 10.0);
      ASSERT_GE(r.y, -12.0);
      ASSERT_LE(r.y, 8.0);
    }
    if (r.point == 33) continue;  // the extra point is not part of the ring
    Extent& e = extents[{r.frame, r.body}];
    e.min_x = std::min(e.min_x, r.x);
    e.max_x = std::max(e.max_x, r.x);
    e.min_y = std::min(e.min_y, r.y);
    e.max_y = std::max(e.max_y, r.y);
    e.sum_x += r.x;
    e.sum_y += r.y;
    ++e.n;
  }
  for (int body : {0, 1}) {
    // Inflated to roughly 3.9 units across.
    const Extent& last = extents[{600, body}];
    // Accepts widths from 3.4 to 4.4.
    EXPECT_NEAR(last.max_x - last.min_x, 3.9, 0.5) << body;
    // Fell to the floor at some printed frame.
    double lowest = 1e9;
    // A bouncing body may be in the air at any one printed frame, so the lowest point is taken
    // over all six. The floor is at -12, and -11.9 asks for contact within a tenth of a unit.
    for (long f = 100; f <= 600; f += 100) lowest = std::min(lowest, extents[{f, body}].min_y);
    EXPECT_LT(lowest, -11.9) << body;
  }
  // Falling: the first body's centre drops between frames 100 and 300.
  const double centre_100 = extents[{100, 0}].sum_y / 32, centre_300 = extents[{300, 0}].sum_y / 32;
  EXPECT_LT(centre_300, centre_100 - 1.0);
  // The immovable body stays centred where it was built.
  for (long f = 100; f <= 600; f += 100) {
    const Extent& e = extents[{f, 2}];
    // Dividing by n, the count of ring points added, gives the mean without the extra point.
    EXPECT_NEAR(e.sum_x / e.n, 7.0, 0.05) << f;
    EXPECT_NEAR(e.sum_y / e.n, -2.0, 0.05) << f;
  }
}

TEST(DemoRun, BadArgumentsGiveAMessageAndANonZeroExit) {
  // In turn: no arguments, a missing value, a value that is no number, a zero stride and an
  // unknown option. Each must exit with exactly 2, which also tells a refusal from a crash.
  for (const char* args : {"", "--frames", "--frames abc", "--frames 5 --every 0", "--bogus"}) {
    const CommandResult run = RunSim(args);
    EXPECT_EQ(run.exit_code, 2) << args;
    EXPECT_NE(run.output.find("gelva2d-sim: "), std::string::npos) << args;
    EXPECT_NE(run.output.find("--help"), std::string::npos) << args;
  }
  const CommandResult help = RunSim("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("Usage: gelva2d-sim --frames N"), std::string::npos);
}

TEST(DemoRun, PrintsTheLastFrameEvenOffTheStride) {
  const CommandResult run = RunSim("--frames 5 --every 2");
  ASSERT_EQ(run.exit_code, 0);
  std::string header;
  const std::vector<Row> rows = ParseCsv(run.output, header);
  // Stride 2 gives frames 2 and 4, and the last frame, 5, is added. Each has 3 bodies of 33
  // points, 99 rows, so 297 in all.
  ASSERT_EQ(rows.size(), 3u * 99u);  // frames 2, 4 and 5
  EXPECT_EQ(rows.front().frame, 2);
  EXPECT_EQ(rows.back().frame, 5);
  EXPECT_EQ(rows.back().body, 2);
  EXPECT_EQ(rows.back().point, 33);
}
