// The frame loop and the frame-rate report on a real window: the title the report writes, the
// report on the running timer, messages before frames, and the quit message.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include "window/frame_loop.h"

#include <cmath>
#include <string>

#include "tests/window/framework_fixture.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"
#include "window/platform/message_queue.h"
#include "window/platform/messages.h"

namespace {

const int kServer = (UseVirtualXServerForAllTests("1920x1080x24"), 0);

class FrameLoop : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    OGLWINDOWSETTING(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CREATEOGLWINDOW("loop", 320, 240, 32, false));
    xid_ = input_.WaitForWindowNamed("loop");
    ASSERT_NE(xid_, None);
  }
  std::string TitleOnServer() { return input_.WindowName(xid_); }
  XTestInput input_;
  Window xid_ = None;
};

TEST_F(FrameLoop, ReportWritesTheRoundedRateIntoTheTitleAndRestartsTheCount) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {300, "loop - FPS [60]"}, {302, "loop - FPS [60]"}, {303, "loop - FPS [61]"}};
  VIEWFPS = true;
  for (const auto& [frames, title] : cases) {
    FPSCOUNT = frames;
    SendMessageA(HWINDOW, WM_TIMER, FPS_TIMER, 0);
    EXPECT_EQ(TitleOnServer(), title) << frames << " frames";
    EXPECT_EQ(FPSCOUNT, 0);
  }
  EXPECT_EQ(FORCEFPS, 1);
}

TEST_F(FrameLoop, ReportAdjustsForceFpsTowardsItsTarget) {
  VIEWFPS = true;
  ADDFORCEFPS = 50;
  FPSCOUNT = 150;  // 30 frames per second, below the target
  SendMessageA(HWINDOW, WM_TIMER, FPS_TIMER, 0);
  EXPECT_EQ(FORCEFPS, 2);
  EXPECT_EQ(TitleOnServer(), "loop - FPS [30]");
  FPSCOUNT = 150;  // now counted twice: 60, above the target
  SendMessageA(HWINDOW, WM_TIMER, FPS_TIMER, 0);
  EXPECT_EQ(TitleOnServer(), "loop - FPS [60]");
  EXPECT_EQ(FORCEFPS, 1);
}

TEST_F(FrameLoop, NoReportBeforeTheLoopRunsOrForAnotherTimer) {
  FPSCOUNT = 300;
  SendMessageA(HWINDOW, WM_TIMER, FPS_TIMER, 0);  // VIEWFPS still false
  VIEWFPS = true;
  SendMessageA(HWINDOW, WM_TIMER, FPS_TIMER + 1, 0);
  EXPECT_EQ(FPSCOUNT, 300);
  EXPECT_EQ(TitleOnServer(), "loop");
}

// The last count seen before the report restarted it, and whether the loop saw one.
std::int32_t g_last_count = 0;
std::int32_t g_count_at_report = -1;

void StopAfterFirstReport() {
  if (FPSCOUNT == 1 && g_last_count >= 1) {
    g_count_at_report = g_last_count;
    PostQuitMessage(0);
  }
  g_last_count = FPSCOUNT;
}

TEST_F(FrameLoop, RunningTimerPutsTheRateOfTheCountedFramesIntoTheTitle) {
  g_last_count = 0;
  g_count_at_report = -1;
  SETGLTIMER(FPS_TIMER, 200);
  SETGLMSGWITHFPS(DCWINDOW, StopAfterFirstReport);
  ASSERT_GT(g_count_at_report, 0);
  const auto rate = static_cast<std::int32_t>(std::lrint(g_count_at_report / 5.0));
  EXPECT_EQ(TitleOnServer(), "loop - FPS [" + std::to_string(rate) + "]");
}

// A window whose every message posts the next one: the queue never empties.
int g_flood_left = 0;
int g_frames = 0;
LRESULT FloodProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_USER) {
    if (--g_flood_left > 0)
      PostMessageA(window, WM_USER, 0, 0);
    else
      PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}
void CountFrame() {
  ++g_frames;
}

TEST_F(FrameLoop, AFloodOfQueuedMessagesDrawsNoFrame) {
  WNDCLASSA flood_class{};
  flood_class.lpfnWndProc = FloodProcedure;
  flood_class.lpszClassName = "Flood";
  ASSERT_NE(RegisterClassA(&flood_class), 0);
  HWND flood = CreateWindowExA(0, "Flood", "flood", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(flood, nullptr);
  // Let the first paint of the window go by before the flood starts.
  DrainMessages();
  g_frames = 0;
  g_flood_left = 5000;
  PostMessageA(flood, WM_USER, 0, 0);
  SETGLMSGWITHFPS(DCWINDOW, CountFrame);
  EXPECT_EQ(g_flood_left, 0);
  EXPECT_EQ(g_frames, 0);
  DestroyWindow(flood);
  UnregisterClassA("Flood", nullptr);
}

TEST_F(FrameLoop, AQuitMessageEndsTheLoopAtOnce) {
  g_frames = 0;
  FPSCOUNT = 7;
  PostQuitMessage(0);
  SETGLMSGWITHFPS(DCWINDOW, CountFrame);
  EXPECT_EQ(g_frames, 0);
  EXPECT_EQ(FPSCOUNT, 7);
  EXPECT_TRUE(VIEWFPS);
}

std::int32_t g_first_rate = 0, g_first_elapsed = 0;
void RecordFirstFrame() {
  g_first_rate = GETFRAMESRATE;
  g_first_elapsed = ELAPSEDTIME;
  PostQuitMessage(0);
}

TEST_F(FrameLoop, FirstFrameTimingHalvesTheTimeSinceEntryWithThePreviousElapsedTime) {
  ELAPSEDTIME = 4000;  // kept from an earlier call of the loop
  SETGLMSGWITHFPS(DCWINDOW, RecordFirstFrame);
  // GETFRAMESRATE = t1 - 4000 and ELAPSEDTIME = (4000 + t2) div 2 for the milliseconds t1 <= t2
  // since entry, both tiny against 4000.
  EXPECT_LE(g_first_rate, -4000 + 100);
  EXPECT_GE(g_first_rate, -4000);
  EXPECT_GE(g_first_elapsed, 2000);
  EXPECT_LE(g_first_elapsed, 2000 + 50);
}

}  // namespace
