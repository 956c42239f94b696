#include "demo/testbed.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "demo/demo.h"
#include "scene/scene_file.h"
#include "scene/scene_grab.h"
#include "scene/scene_state_file.h"
#include "softbody/mouse_spring.h"
#include "window/framework_state.h"
#include "window/platform/virtual_keys.h"

TestbedState TESTBED;

namespace {
constexpr const char* DEMO_TITLE = "Corvane Gelva 2D demo";
constexpr LPARAM KEY_WAS_DOWN = LPARAM{1} << 30;

// The window's title lives here: the framework keeps the caller's text, not a copy.
char title[512];

// The file the running scene came from, for the title and for R: a scene file, or a state file.
std::string opened_path;
bool opened_state = false;

// What S kept: the scene as it stood, and the file it came from.
struct Snapshot {
  bool kept = false;
  Scene scene;
  std::string path;  // empty for the demo's own world
  bool state = false;
} snapshot;

// What the title says of the snapshot keys since the world was last built anew.
enum class SnapshotNote { None, Kept, Restored };
SnapshotNote snapshot_note = SnapshotNote::None;
long long snapshot_frame = 0;

void ShowTitle() {
  // The frame-rate report keeps whichever title is current.
  SETTITLENAME = DemoTitle();
  if (TESTBED.platform.show_title != nullptr) TESTBED.platform.show_title(SETTITLENAME);
}

// A world built anew holds until it blows up again; the title names its file.
void ShowWorldBuiltAnew() {
  TESTBED.blow_up_reported = false;
  snapshot_note = SnapshotNote::None;
  ShowTitle();
}

void OpenStateFile(const char* path) {
  Scene loaded;
  std::string error;
  if (!LoadSceneState(path, loaded, error)) {
    std::fprintf(stderr, "gelva2d-demo: %s\n", error.c_str());
    return;
  }
  StartFromState(std::move(loaded), path);
}

void ReloadScene() {
  if (SCENEFILE == nullptr) {
    BuildScene(SCENE, SCENEDESCRIPTION);
    ShowWorldBuiltAnew();
    return;
  }
  // The name outlives the reload, which replaces it.
  const std::string path = SCENEFILE;
  if (opened_state) {
    OpenStateFile(path.c_str());
  } else {
    OpenSceneFile(path.c_str());
  }
}

void KeepSnapshot() {
  snapshot.scene = SCENE;
  snapshot.path = SCENEFILE != nullptr ? SCENEFILE : "";
  snapshot.state = opened_state;
  snapshot.kept = true;
  snapshot_note = SnapshotNote::Kept;
  snapshot_frame = SCENE.frame;
  ShowTitle();
}

void GoBackToSnapshot() {
  if (!snapshot.kept) {
    if (TESTBED.platform.report != nullptr)
      TESTBED.platform.report("no snapshot to go back to: S keeps one");
    return;
  }
  // The scene of the snapshot, with the file it came from: the title names it and R reads it.
  const bool own_mouse = SCENE.world.own_mouse;
  SCENE = snapshot.scene;
  SCENE.world.own_mouse = own_mouse;
  SCENEDESCRIPTION = SCENE.description;
  opened_path = snapshot.path;
  opened_state = snapshot.state;
  SCENEFILE = snapshot.path.empty() ? nullptr : opened_path.c_str();
  TESTBED.blow_up_reported = false;
  TESTBED.next_frame_start = 0;
  snapshot_note = SnapshotNote::Restored;
  snapshot_frame = SCENE.frame;
  ShowTitle();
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
  if (path != opened_path.c_str()) opened_path = path;
  opened_state = false;
  SCENEFILE = opened_path.c_str();
  SCENEDESCRIPTION = std::move(opened);
  BuildScene(SCENE, SCENEDESCRIPTION);
  ShowWorldBuiltAnew();
  return true;
}

void StartFromState(Scene&& state, const char* path) {
  // Every scene of the demo steps with the window's mouse, whichever program saved it.
  state.world.own_mouse = SCENE.world.own_mouse;
  if (path != opened_path.c_str()) opened_path = path;
  opened_state = true;
  SCENEFILE = opened_path.c_str();
  SCENEDESCRIPTION = state.description;
  SCENE = std::move(state);
  TESTBED.next_frame_start = 0;
  ShowWorldBuiltAnew();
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
  if (snapshot_note != SnapshotNote::None && length >= 0 &&
      static_cast<std::size_t>(length) < sizeof title) {
    const char* note = snapshot_note == SnapshotNote::Kept
                           ? " (snapshot kept at frame %lld)"
                           : " (back to the snapshot at frame %lld)";
    const int added = std::snprintf(title + length, sizeof title - static_cast<std::size_t>(length),
                                    note, snapshot_frame);
    if (added > 0) length += added;
  }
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
  if (key == 'S') ++TESTBED.snapshot_presses;
  if (key == 'L') ++TESTBED.restore_presses;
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
  // Both between two frames: kept, then gone back to (the same scene).
  if (TESTBED.snapshot_presses > 0) KeepSnapshot();
  if (TESTBED.restore_presses > 0) GoBackToSnapshot();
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
  TESTBED.snapshot_presses = TESTBED.restore_presses = 0;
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
