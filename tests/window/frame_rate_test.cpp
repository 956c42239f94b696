// The frame-rate arithmetic, the mouse-coordinate reading and the key translation: pure logic.

#include "window/frame_rate.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "window/platform/virtual_keys.h"
#include "window/window_procedure.h"

namespace {

// One call of ReportedFrameRate: the two arguments and the rate expected from them.
struct RateCase {
  std::int32_t force, frames, rate;
};

TEST(FrameRate, RoundsFramesPerFiveSecondsToNearest) {
  // The product of force and frames is divided by five: 2 x 303 = 606 gives 121.2 and so 121,
  // while 3 x 1 gives 0.6 and so 1. A fifth of a whole number never ends in exactly one half, so
  // no case depends on how ties round.
  const RateCase cases[] = {
      {1, 300, 60},  {1, 302, 60}, {1, 303, 61},         {1, 0, 0}, {1, 2, 0}, {1, 3, 1},
      {2, 303, 121}, {3, 1, 1},    {1, 1000000, 200000},
  };
  for (const RateCase& c : cases)
    EXPECT_EQ(ReportedFrameRate(c.force, c.frames), c.rate)
        << "force " << c.force << ", frames " << c.frames;
}

struct ForceCase {
  std::int32_t force, target, rate, expected;
};

TEST(FrameRate, ForceFpsMovesOneStepTowardsItsTargetOnlyAboveOne) {
  // A target of 1 or less leaves even a force of 5 alone. With target 50, a rate of 30 raises the
  // force from 1 to 2, and a rate of 70 lowers it from 3 to 2.
  const ForceCase cases[] = {
      {1, 0, 30, 1},  {1, 1, 30, 1},  {5, 1, 0, 5},    // adjustment off
      {1, 50, 30, 2}, {3, 50, 70, 2}, {3, 50, 50, 3},  // one step, or none on target
  };
  for (const ForceCase& c : cases)
    EXPECT_EQ(AdjustedForceFps(c.force, c.target, c.rate), c.expected)
        << "force " << c.force << ", target " << c.target << ", rate " << c.rate;
}

TEST(FrameRate, TitleIsTheNameThenTheRateInBrackets) {
  char title[64];
  FormatFrameRateTitle(title, sizeof title, "Corvane Gelva 2D demo", 60);
  EXPECT_STREQ(title, "Corvane Gelva 2D demo - FPS [60]");
  // A null name counts as empty, so the title starts with the separator.
  FormatFrameRateTitle(title, sizeof title, nullptr, 0);
  EXPECT_STREQ(title, " - FPS [0]");
}

TEST(MouseCoordinates, AreTheUnsignedLowAndHighWordsOfLparam) {
  EXPECT_EQ(MouseX(0x00500078), 120);
  EXPECT_EQ(MouseY(0x00500078), 80);
  // -1 and -2 packed as a captured move left of and above the client area sends them.
  const LPARAM outside = static_cast<LPARAM>(0xFFFEFFFFu);
  // The words are not sign-extended: -1 is 0xFFFF and reads as 65535, -2 is 0xFFFE and reads as
  // 65534.
  EXPECT_EQ(MouseX(outside), 65535);
  EXPECT_EQ(MouseY(outside), 65534);
}

TEST(VirtualKeys, TranslateKeySymbols) {
  // Both cases of a letter give the code of the capital, and a key symbol without a translation
  // gives 0.
  const std::pair<unsigned long, std::int32_t> cases[] = {
      {XK_Escape, 27}, {XK_a, 65},    {XK_Z, 90},      {XK_z, 90},      {XK_0, 48},
      {XK_9, 57},      {XK_Left, 37}, {XK_Up, 38},     {XK_Right, 39},  {XK_Down, 40},
      {XK_F1, 112},    {XK_F12, 123}, {XK_space, 32},  {XK_Return, 13}, {XK_Shift_L, 16},
      {XK_KP_5, 101},  {XK_Tab, 9},   {XK_Delete, 46}, {0x12345678, 0},
  };
  for (const auto& [keysym, vk] : cases)
    EXPECT_EQ(VirtualKeyFromKeySym(keysym), vk) << "keysym 0x" << std::hex << keysym;
}

}  // namespace
