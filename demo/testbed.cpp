#include "demo/testbed.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "demo/demo.h"
#include "scene/scene_file.h"
#include "scene/scene_grab.h"
#include "softbody/mouse_spring.h"
#include "window/framework_state.h"
#include "window/platform/virtual_keys.h"

TestbedState TESTBED;

namespace {
constexpr const char* DEMO_TITLE = "Corvane Gelva 2D demo";
constexpr LPARAM KEY_WAS_DOWN = LPARAM{1} << 30;

// The window's title lives here: the framework keeps the caller's text, not a copy.
char title[512];

void ShowTitle() {
  // The frame-rate report keeps whichever title is current.
  SETTITLENAME = DemoTitle();
  if (TESTBED.platform.show_title != nullptr) TESTBED.platform.show_title(SETTITLENAME);
}

// A world built anew holds until it blows up again; the title names its file.
void ShowWorldBuiltAnew() {
  TESTBED.blow_up_reported = false;
  ShowTitle();
}

void ReloadScene() {
  if (SCENEFILE == nullptr) {
    BuildScene(SCENE, SCENEDESCRIPTION);
    ShowWorldBuiltAnew();
    return;
  }
  OpenSceneFile(SCENEFILE);
}

// STEPS scene files on (back when negative), one at a time; the world starts anew in the file
// each lands on.
void SwitchScenes(int steps) {
  const int direction = steps > 0 ? 1 : -1;
  bool switched = false;
  for (int i = 0; i != steps; i += direction)
    switched = TESTBED.platform.switch_scene(direction) || switched;
  if (switched) TESTBED.next_frame_start = 0;
}

// Once per blow-up: on standard error with the likely cause, and in the title for as long as the
// world runs.
void ReportBlowUp() {
  if (SCENE.blow_up.frame == 0 || TESTBED.blow_up_reported) return;
  TESTBED.blow_up_reported = true;
  if (TESTBED.platform.report != nullptr)
    TESTBED.platform.report(DescribeBlowUp(SCENE.description, SCENE.blow_up).c_str());
  ShowTitle();
}
}  // namespace

bool OpenSceneFile(const char* path) {
  SceneDescription opened;
  SceneFileError error;
  if (!LoadSceneFile(path, opened, error)) {
    std::fprintf(stderr, "gelva2d-demo: %s\n", FormatSceneFileError(error).c_str());
    return false;
  }
  // The name outlives the caller's text: the reload key reads the file again.
  static std::string opened_path;
  if (path != opened_path.c_str()) opened_path = path;
  SCENEFILE = opened_path.c_str();
  SCENEDESCRIPTION = std::move(opened);
  BuildScene(SCENE, SCENEDESCRIPTION);
  ShowWorldBuiltAnew();
  return true;
}

const char* DemoTitle() {
  // "Corvane Gelva 2D demo", the scene file's name after a colon, "(paused)", the blow-up.
  const char* name = nullptr;
  if (SCENEFILE != nullptr) {
    name = std::strrchr(SCENEFILE, '/');
    name = name != nullptr ? name + 1 : SCENEFILE;
  }
  int length = std::snprintf(title, sizeof title, "%s%s%s%s", DEMO_TITLE, name ? ": " : "",
                             name ? name : "", TESTBED.paused ? " (paused)" : "");
  if (TESTBED.blow_up_reported && length >= 0 && static_cast<std::size_t>(length) < sizeof title)
    std::snprintf(title + length, sizeof title - static_cast<std::size_t>(length),
                  " (blew up at frame %lld, body %lld)", SCENE.blow_up.frame,
                  static_cast<long long>(SCENE.blow_up.body));
  return title;
}

std::int32_t TestbedKeyDown(HWND /*window*/, UINT /*message*/, WPARAM key, LPARAM flags) {
  const bool repeat = (flags & KEY_WAS_DOWN) != 0;
  if (key == 'N') ++TESTBED.step_presses;
  if (repeat) return 0;
  if (key == 'P' || key == VK_SPACE) ++TESTBED.pause_presses;
  if (key == 'R') ++TESTBED.reload_presses;
  if (key == 'T') ++TESTBED.realtime_presses;
  if (TESTBED.platform.switch_scene != nullptr) {
    if (key == VK_OEM_6) ++TESTBED.scene_steps;
    if (key == VK_OEM_4) --TESTBED.scene_steps;
  }
  return 0;
}

void ApplyTestbedKeys() {
  ReportBlowUp();
  if (TESTBED.reload_presses > 0) ReloadScene();
  if (TESTBED.scene_steps != 0) SwitchScenes(TESTBED.scene_steps);
  if (TESTBED.pause_presses % 2 != 0) {
    TESTBED.paused = !TESTBED.paused;
    ShowTitle();
  }
  if (TESTBED.realtime_presses % 2 != 0) {
    TESTBED.realtime = !TESTBED.realtime;
    TESTBED.next_frame_start = 0;
  }
  // Single steps count only while paused; running, every frame is one already.
  TESTBED.steps_due = TESTBED.paused ? TESTBED.steps_due + TESTBED.step_presses : 0;
  TESTBED.pause_presses = TESTBED.step_presses = TESTBED.reload_presses = 0;
  TESTBED.realtime_presses = TESTBED.scene_steps = 0;
}

void ShowWhatThePointerCanGrab() {
  if (TESTBED.platform.show_hand == nullptr) return;
  bool hand = false;
  if (SCENE.description.world.grab == SceneGrab::Any && MOUSESPRINGUNPROJECT != nullptr) {
    if (LEFTMOUSEDOWN) {
      hand = SCENE.dragged >= 0;  // holding a body
    } else {
      const TGLVECTOR at = MOUSESPRINGUNPROJECT(MOUSESPRING_DEPTH);
      hand = GrabbableBodyAt(SCENE, at.X, at.Y) >= 0;
    }
  }
  if (hand == TESTBED.hand_shown) return;
  TESTBED.hand_shown = hand;
  TESTBED.platform.show_hand(hand);
}

bool TakeFrameStep() {
  if (TESTBED.pause_after > 0 && SCENE.frame >= TESTBED.pause_after) {
    TESTBED.pause_after = 0;
    if (!TESTBED.paused) {
      TESTBED.paused = true;
      TESTBED.steps_due = 0;
      ShowTitle();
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
