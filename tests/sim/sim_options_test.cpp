#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct OptionCase {
  std::vector<const char*> args;
  const char* error_part;  // "" for success
  long long frames, every;
};

std::string Parse(const OptionCase& c, SimOptions& options) {
  std::vector<const char*> argv{"gelva2d-sim"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  return ParseSimOptions(static_cast<int>(argv.size()), argv.data(), options);
}
}  // namespace

TEST(SimOptions, ParsesValidAndRejectsInvalidArguments) {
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
      {{"--frames", "10", "--speed", "2"}, "unknown argument '--speed'", 0, 0},
  };
  for (const OptionCase& c : cases) {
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
  SimOptions help;
  EXPECT_EQ(Parse({{"--help"}, "", 0, 0}, help), "");
  EXPECT_TRUE(help.help);
}
