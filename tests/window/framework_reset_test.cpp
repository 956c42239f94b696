// The framework's start values: what a fresh program sees, and what ResetFrameworkState
// restores after a run has changed them.

#include "window/framework_reset.h"

#include <gtest/gtest.h>

#include <cstring>

#include "window/frame_rate.h"
#include "window/framework_state.h"

namespace {

// Both tests check against this one list, so a reset is held to the same values as a fresh start.
// A value added here also needs changing in the reset test, or that test cannot show that it is
// restored.
void ExpectStartValues() {
  EXPECT_EQ(HWINDOW, nullptr);
  EXPECT_EQ(DCWINDOW, nullptr);
  EXPECT_EQ(RCWINDOW, nullptr);
  EXPECT_EQ(SETTYPECURSOR, 0);
  EXPECT_EQ(CURSORFILE, nullptr);
  EXPECT_EQ(SETTITLENAME, nullptr);
  EXPECT_EQ(WIDTH, 0);
  EXPECT_EQ(HEIGHT, 0);
  EXPECT_EQ(BITS, 0);
  EXPECT_FALSE(FULLSCREEN);
  EXPECT_FALSE(ACTIVE);
  EXPECT_FALSE(SHOWSTATUSBAR);
  EXPECT_EQ(HSTATUS, nullptr);
  EXPECT_EQ(AWND, nullptr);
  EXPECT_EQ(FILENAME[0], '\0');
  EXPECT_EQ(STATUSITEM[20], 0);
  EXPECT_EQ(EDGES[1], 0);
  EXPECT_EQ(MAXSTATUSITEM, 0);
  EXPECT_EQ(START, 0u);
  EXPECT_FALSE(FOGONOFF);
  EXPECT_EQ(OBJNULL, 0u);
  EXPECT_STREQ(CRVVERSION, "1.0");
  // The range includes LAST. The assertion leaves this function at the first key still set, which
  // avoids a failure line for each key but also skips the checks below.
  for (int k = SETKEY.FIRST; k <= SETKEY.LAST; ++k) ASSERT_EQ(SETKEY[k], 0) << "key " << k;
  EXPECT_EQ(SETMX, 0);
  EXPECT_EQ(SETOMY, 0);
  EXPECT_FALSE(LEFTMOUSEDOWN);
  EXPECT_FALSE(RIGHTMOUSEDOWN2);
  EXPECT_FALSE(MOUSEFREE);
  EXPECT_EQ(ZCOORD, 0);
  EXPECT_EQ(XROT, 0.0f);
  EXPECT_EQ(DEPTH2, 0.0f);
  EXPECT_EQ(MPOS.X, 0);
  EXPECT_EQ(MSPEED, 0);
  EXPECT_EQ(FPSCOUNT, 0);
  EXPECT_EQ(FORCEFPS, 1);
  EXPECT_EQ(ADDFORCEFPS, 0);
  EXPECT_FALSE(VIEWFPS);
  EXPECT_EQ(ELAPSEDTIME, 0);
  EXPECT_EQ(GETFRAMESRATE, 0);
}

// Defined first because GoogleTest runs the tests of a suite in order of definition unless told to
// shuffle: nothing has changed the state yet.
TEST(FrameworkStart, AFreshProgramSeesTheStartValues) {
  ExpectStartValues();
}

TEST(FrameworkStart, ResetRestoresTheStartValuesAfterARun) {
  WIDTH = HEIGHT = 800;
  BITS = 32;
  FULLSCREEN = ACTIVE = SHOWSTATUSBAR = FOGONOFF = true;
  SETTITLENAME = CURSORFILE = "x";
  SETTYPECURSOR = 7;
  std::strcpy(FILENAME.data(), "Percorso file");
  // The same array elements that ExpectStartValues reads, 20 and 1.
  STATUSITEM[20] = EDGES[1] = MAXSTATUSITEM = 3;
  START = OBJNULL = 9;
  SETKEY[500] = KEY_DOWN_VALUE;
  SETMX = SETOMY = ZCOORD = MSPEED = MPOS.X = 5;
  LEFTMOUSEDOWN = RIGHTMOUSEDOWN2 = MOUSEFREE = true;
  XROT = DEPTH2 = 1.5f;
  FPSCOUNT = ADDFORCEFPS = ELAPSEDTIME = GETFRAMESRATE = 4;
  // Not 1, which is the start value and would hide a missing reset.
  FORCEFPS = 2;
  VIEWFPS = true;
  ResetFrameworkState();
  ExpectStartValues();
}

}  // namespace
