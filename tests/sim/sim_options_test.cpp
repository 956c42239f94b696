/*
 * Checks how command-line arguments become a SimOptions, by running tables of argument lists
 * through ParseSimOptions. Parse builds the argument array and hands back the parser's error text,
 * which is empty on success. Rows that should succeed then compare the filled-in fields; rows that
 * should fail look only for a telling part of the message, so its other wording can change freely.
 */
#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// In a row that expects an error, frames and every are fillers: they are compared only when
// error_part is empty.
struct OptionCase {
  std::vector<const char*> args;
  const char* error_part;  // "" for success
  long long frames, every;
};

// The program's name goes in first because the parser gets its arguments as main does. No null
// pointer ends the array, so the count is the only bound.
std::string Parse(const OptionCase& c, SimOptions& options) {
  std::vector<const char*> argv{"gelva2d-sim"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  return ParseSimOptions(static_cast<int>(argv.size()), argv.data(), options);
}
}  // namespace

TEST(SimOptions, ParsesValidAndRejectsInvalidArguments) {
  // Without --every the interval equals the frame count (50 gives 50), but 0 frames give 1, since
  // an interval must be 1 or more. The 23-digit number does not fit a long long and must be
  // refused, not wrapped.
  const OptionCase cases[] = {
      {{"--frames", "600", "--every", "100"}, "", 600, 100},
      {{"--every", "7", "--frames", "20"}, "", 20, 7},
      {{"--frames", "50"}, "", 50, 50},
      {{"--frames", "0"}, "", 0, 1},
      {{}, "--frames is required", 0, 0},
      {{"--every", "5"}, "--frames is required", 0, 0},
      {{"--frames"}, "--frames needs a value", 0, 0},
      {{"--frames", "-3"}, "whole number", 0, 0},
      {{"--frames", "12x"}, "whole number", 0, 0},
      {{"--frames", ""}, "whole number", 0, 0},
      {{"--frames", "99999999999999999999999"}, "whole number", 0, 0},
      {{"--frames", "10", "--every", "0"}, "1 or more", 0, 0},
      {{"--frames", "10", "--speed", "2"}, "unknown option '--speed'", 0, 0},
  };
  for (const OptionCase& c : cases) {
    // Fresh for each row, so no value carries over from the row before.
    SimOptions options;
    const std::string error = Parse(c, options);
    if (*c.error_part == '\0') {
      EXPECT_EQ(error, "");
      EXPECT_EQ(options.frames, c.frames);
      EXPECT_EQ(options.every, c.every);
    } else {
      EXPECT_NE(error.find(c.error_part), std::string::npos) << "got: " << error;
    }
  }
  // --help is accepted even without --frames, which is otherwise required.
  SimOptions help;
  EXPECT_EQ(Parse({{"--help"}, "", 0, 0}, help), "");
  EXPECT_TRUE(help.help);
}

TEST(SimOptions, PictureOptions) {
  struct PictureCase {
    std::vector<const char*> args;
    const char* error_part;  // "" for success
    int width, height;
    bool pictures;
  };
  // Sizes are tried on both sides of the limit: 8192x1 passes, 8193x600 does not.
  const PictureCase cases[] = {
      {{"--frames", "9"}, "", 800, 600, false},
      {{"--frames", "9", "--png", "out"}, "", 800, 600, true},
      {{"--frames", "9", "--gif", "a.gif", "--size", "320x240"}, "", 320, 240, true},
      {{"--frames", "9", "--png", "o", "--size", "8192x1"}, "", 8192, 1, true},
      {{"--frames", "9", "--png", "o", "--size", "0x0"}, "--size needs WxH", 0, 0, false},
      {{"--frames", "9", "--png", "o", "--size", "99999x99999"}, "from 1 to 8192", 0, 0, false},
      {{"--frames", "9", "--png", "o", "--size", "8193x600"}, "not '8193x600'", 0, 0, false},
      {{"--frames", "9", "--png", "o", "--size", "800"}, "--size needs WxH", 0, 0, false},
      {{"--frames", "9", "--png", "o", "--size", "800x-6"}, "--size needs WxH", 0, 0, false},
      {{"--frames", "9", "--png", "o", "--size", "x600"}, "--size needs WxH", 0, 0, false},
      {{"--frames", "9", "--size", "320x240"}, "only with --png or --gif", 0, 0, false},
      {{"--frames", "9", "--png", ""}, "--png needs a directory name", 0, 0, false},
      {{"--frames", "9", "--gif", ""}, "--gif needs a file name", 0, 0, false},
      {{"--frames", "9", "--gif"}, "--gif needs a value", 0, 0, false},
      {{"--frames", "0", "--gif", "a.gif"}, "at least one frame", 0, 0, false},
  };
  for (const PictureCase& c : cases) {
    SimOptions options;
    // Parse reads only args, so the other members are fillers.
    const std::string error = Parse({c.args, "", 0, 0}, options);
    if (*c.error_part == '\0') {
      EXPECT_EQ(error, "") << c.args.back();
      EXPECT_EQ(options.width, c.width);
      EXPECT_EQ(options.height, c.height);
      EXPECT_EQ(WantsPictures(options), c.pictures);
    } else {
      EXPECT_NE(error.find(c.error_part), std::string::npos) << "got: " << error;
    }
  }
}
