#pragma once
// The demo's testbed controls: pause, single steps, reloading the scene file, real-time pacing,
// going through the scene files of a folder, the title that names the scene and says when its
// world has blown up, and the hand over a body the left button can grab.
//
//   P or Space  pause and resume: the bodies are drawn and hold still; the title says "(paused)"
//   N           one frame's step while paused
//   R           read the scene file again and start it anew (a file that no longer loads leaves
//               the running scene as it is, with the error on standard error)
//   T           real-time pacing on and off: frames start one time step apart, sleeping between
//   [ and ]     the previous and the next scene file of the running scene's folder (see
//               demo/scene_switch.h)
//   S           keep a snapshot of the running scene as it stands (the title says so)
//   L           go back to the snapshot (the title says so; without one, a line on standard
//               error)
//
// Keys arrive through the framework's key-down hook between frames and take effect in the frame
// procedure, so that the input state is still written only between frames.

#include <cstdint>

#include "scene/scene.h"
#include "window/platform/types.h"

// What the controls need of the platform, installed by the program that has one (the demo's
// main); the frame code is shared with programs without windows, where these stay null.
struct TestbedPlatform {
  void (*show_title)(const char* title) = nullptr;  // the window's title
  void (*report)(const char* message) = nullptr;    // a line for the user (standard error)
  void (*show_hand)(bool hand) = nullptr;           // the pointer: a hand, or the arrow
  std::int64_t (*microseconds_now)() = nullptr;     // a monotonic clock
  void (*sleep_milliseconds)(DWORD milliseconds) = nullptr;
  // Opens the scene file one place after (1) or before (-1) the running one ([ and ]); null
  // where the keys do nothing (the page, which has its own list of scenes).
  bool (*switch_scene)(int steps) = nullptr;
};

struct TestbedState {
  bool paused = false;
  bool realtime = false;
  // Presses not yet taken by the frame procedure.
  int pause_presses = 0;
  int step_presses = 0;
  int reload_presses = 0;
  int realtime_presses = 0;
  int scene_steps = 0;            // ] presses less [ presses
  int snapshot_presses = 0;       // S
  int restore_presses = 0;        // L
  int steps_due = 0;              // single steps asked for while paused, taken one a frame
  bool blow_up_reported = false;  // the running world's blow-up has been said
  bool hand_shown = false;        // the pointer shows a hand
  // The frame after which the world pauses by itself (--frames), once; 0 for none.
  long long pause_after = 0;
  // Pacing: when the next frame may start, in microseconds; 0 to start afresh.
  std::int64_t next_frame_start = 0;
  TestbedPlatform platform;
};
extern TestbedState TESTBED;

// The key-down hook the demo installs (GETKEYDOWN): counts the testbed keys' presses. A held key
// repeats only the single step.
std::int32_t TestbedKeyDown(HWND window, UINT message, WPARAM key, LPARAM flags);

// Reads the scene file PATH and starts its world in place of the running one; a file that does
// not load leaves the running scene as it is and prints its error on standard error. False then.
bool OpenSceneFile(const char* path);

// Puts STATE, a scene loaded from the state file PATH, in place of the running one, going on
// from where it was saved with the window's mouse; R loads the file again.
void StartFromState(Scene&& state, const char* path);

// In OPENGL_KEYBOARD: says once that the world blew up (through the platform's report and in the
// title), then applies the presses counted since the last frame.
void ApplyTestbedKeys();

// The window's title: "Corvane Gelva 2D demo", then ": FILE" for a scene or state file,
// " (paused)", " (snapshot kept at frame F)" after S or " (back to the snapshot at frame F)"
// after L, and " (blew up at frame F, body B)" once the running world has. The text stays valid,
// and is rewritten in place by the next call.
const char* DemoTitle();

// In OPENGL_DRAW2D, with the frame's 2D view still in place: in a world where any body can be
// grabbed, the pointer shows a hand over a body the left button would grab (and while it holds
// one), the arrow elsewhere; changed through the platform only when that changes.
void ShowWhatThePointerCanGrab();

// In OPENGL_DRAW2D: whether this frame steps the world (always, unless paused without a single
// step due). The world pauses by itself once it has stepped TESTBED.pause_after frames.
bool TakeFrameStep();

// At the start of OPENGL_DRAW: with real-time pacing on (and a clock installed), waits until one
// time step of the running scene has passed since the previous frame started; a frame that is
// late by more than a step starts the count afresh instead of hurrying to catch up.
void PaceFrame();
