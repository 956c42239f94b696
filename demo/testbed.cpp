#include "demo/testbed.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "demo/demo.h"
#include "scene/scene_file.h"
#include "window/framework_state.h"
#include "window/platform/virtual_keys.h"

TestbedState TESTBED;

namespace {
constexpr const char* RUNNING_TITLE = "Corvane Gelva 2D demo";
constexpr const char* PAUSED_TITLE = "Corvane Gelva 2D demo (paused)";
constexpr LPARAM KEY_WAS_DOWN = LPARAM{1} << 30;

void ShowPausedInTitle() {
  // The frame-rate report keeps whichever title is current.
  SETTITLENAME = TESTBED.paused ? PAUSED_TITLE : RUNNING_TITLE;
  if (TESTBED.platform.show_title != nullptr) TESTBED.platform.show_title(SETTITLENAME);
}

void ReloadScene() {
  if (SCENEFILE == nullptr) {
    BuildScene(SCENE, SCENEDESCRIPTION);
    return;
  }
  OpenSceneFile(SCENEFILE);
}
}  // namespace

bool OpenSceneFile(const char* path) {
  SceneDescription opened;
  SceneFileError error;
  if (!LoadSceneFile(path, opened, error)) {
    std::fprintf(stderr, "%s\n", FormatSceneFileError(error).c_str());
    return false;
  }
  // The name outlives the caller's text: the reload key reads the file again.
  static std::string opened_path;
  if (path != opened_path.c_str()) opened_path = path;
  SCENEFILE = opened_path.c_str();
  SCENEDESCRIPTION = std::move(opened);
  BuildScene(SCENE, SCENEDESCRIPTION);
  return true;
}

std::int32_t TestbedKeyDown(HWND /*window*/, UINT /*message*/, WPARAM key, LPARAM flags) {
  const bool repeat = (flags & KEY_WAS_DOWN) != 0;
  if (key == 'N') ++TESTBED.step_presses;
  if (repeat) return 0;
  if (key == 'P' || key == VK_SPACE) ++TESTBED.pause_presses;
  if (key == 'R') ++TESTBED.reload_presses;
  if (key == 'T') ++TESTBED.realtime_presses;
  return 0;
}

void ApplyTestbedKeys() {
  if (TESTBED.reload_presses > 0) ReloadScene();
  if (TESTBED.pause_presses % 2 != 0) {
    TESTBED.paused = !TESTBED.paused;
    ShowPausedInTitle();
  }
  if (TESTBED.realtime_presses % 2 != 0) {
    TESTBED.realtime = !TESTBED.realtime;
    TESTBED.next_frame_start = 0;
  }
  // Single steps count only while paused; running, every frame is one already.
  TESTBED.steps_due = TESTBED.paused ? TESTBED.steps_due + TESTBED.step_presses : 0;
  TESTBED.pause_presses = TESTBED.step_presses = TESTBED.reload_presses = 0;
  TESTBED.realtime_presses = 0;
}

bool TakeFrameStep() {
  if (TESTBED.pause_after > 0 && SCENE.frame >= TESTBED.pause_after) {
    TESTBED.pause_after = 0;
    if (!TESTBED.paused) {
      TESTBED.paused = true;
      TESTBED.steps_due = 0;
      ShowPausedInTitle();
    }
  }
  if (!TESTBED.paused) return true;
  if (TESTBED.steps_due == 0) return false;
  --TESTBED.steps_due;
  return true;
}

void PaceFrame() {
  const TestbedPlatform& platform = TESTBED.platform;
  if (!TESTBED.realtime || platform.microseconds_now == nullptr ||
      platform.sleep_milliseconds == nullptr)
    return;
  const std::int64_t now = platform.microseconds_now();
  const std::int64_t step =
      std::llround(static_cast<double>(SCENE.description.world.time_step) * 1e6);
  std::int64_t& start = TESTBED.next_frame_start;
  if (start == 0 || now > start + step) {
    start = now;
  } else if (now < start) {
    // Whole milliseconds, rounded up: a frame may start a little late, never early.
    platform.sleep_milliseconds(static_cast<DWORD>((start - now + 999) / 1000));
  }
  start += step;
}
