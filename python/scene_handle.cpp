/*
 * Runs any number of scenes side by side by putting the work on them under one process-wide mutex.
 * Copying, building, saving and restoring take the lock themselves, while the mouse calls and
 * stepping rely on a caller that already holds it; the mutex is not recursive, so the two kinds
 * must not be nested. Mouse calls change only the handle's pending mouse, which the step loop
 * passes to the scene before each frame.
 */
#include "python/scene_handle.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "scene/scene_mouse.h"
#include "scene/scene_state_file.h"

namespace {
std::mutex world_mutex;

// How often a long step asks whether to go on (a Ctrl-C in Python).
constexpr std::chrono::milliseconds ASK_INTERVAL{100};

// Must run before StepScene. The second copy keeps what this frame ran with, since a later press
// or release changes only handle.mouse.
void ApplyMouse(SceneHandle& handle) {
  SetSceneMouse(handle.scene, handle.mouse.held, handle.mouse.x, handle.mouse.y);
  handle.last_frame_mouse = handle.mouse;
}
}  // namespace

std::unique_lock<std::mutex> LockWorld() {
  return std::unique_lock<std::mutex>(world_mutex);
}

std::shared_ptr<SceneHandle> CopySceneHandle(const SceneHandle& handle) {
  auto copy = std::make_shared<SceneHandle>();
  const std::unique_lock<std::mutex> lock = LockWorld();
  copy->scene = handle.scene;
  copy->mouse = handle.mouse;
  copy->last_frame_mouse = handle.last_frame_mouse;
  // Taken from the copied scene, not from the source's atomic, so count and scene agree.
  copy->frames.store(handle.scene.frame);
  return copy;
}

std::vector<unsigned char> SceneHandleStateBytes(const SceneHandle& handle) {
  const std::unique_lock<std::mutex> lock = LockWorld();
  // The pending mouse is laid over a copy of the world, leaving the const handle alone. After a
  // press at (2, 3) with no step since, the bytes hold button down at (2, 3, 0).
  SceneWorldState world = handle.scene.world;
  world.button_down = handle.mouse.held;
  world.mouse = {handle.mouse.x, handle.mouse.y, 0.0f};
  return SceneStateBytes(handle.scene, world);
}

std::shared_ptr<SceneHandle> SceneHandleFromStateBytes(std::span<const unsigned char> bytes,
                                                       std::string& error) {
  auto handle = std::make_shared<SceneHandle>();
  const std::unique_lock<std::mutex> lock = LockWorld();
  // As BuildSceneHandle: the scene steps with a mouse of its own.
  InstallSceneMouse();
  error = SceneFromStateBytes(bytes, handle->scene);
  if (!error.empty()) return nullptr;
  const SceneWorldState& world = handle->scene.world;
  handle->mouse = {world.button_down, world.mouse.X, world.mouse.Y};
  handle->last_frame_mouse = handle->mouse;
  handle->frames.store(handle->scene.frame);
  return handle;
}

std::shared_ptr<SceneHandle> BuildSceneHandle(const SceneDescription& description) {
  auto handle = std::make_shared<SceneHandle>();
  const std::unique_lock<std::mutex> lock = LockWorld();
  // As in a fresh gelva2d-sim: a mouse of the scene's own, button up at the origin.
  InstallSceneMouse();
  BuildScene(handle->scene, description);
  return handle;
}

std::string CheckMousePosition(const char* what, double x, double y) {
  for (const double value : {x, y}) {
    // The range test catches finite doubles a float cannot hold: 1e39 is refused, 1e38 passes.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
      // The shortest text that reads back as the number, as Python writes it.
      char text[64];
      // The shortest form of a double fits easily in 64 characters. to_chars writes no terminator,
      // so the string is built from the pointer range.
      const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
      return std::string(what) + ": the position must be finite numbers of single precision, not " +
             std::string(text, written.ptr);
    }
  }
  return "";
}

std::string PressMouse(SceneHandle& handle, float x, float y) {
  // A negative index means no dragged body, which is accepted only when grab is Any.
  if (handle.scene.dragged < 0 && handle.scene.description.world.grab != SceneGrab::Any)
    return "press: the scene has no body to drag (none with drag = true, and grab is not "
           "\"any\")";
  if (handle.mouse.held) return "press: the button is held already; move() or release() it";
  handle.mouse = {true, x, y};
  return "";
}

std::string MoveMouse(SceneHandle& handle, float x, float y) {
  if (!handle.mouse.held) return "move: the button is not held; press() it first";
  handle.mouse = {true, x, y};
  return "";
}

std::string ReleaseMouse(SceneHandle& handle) {
  if (!handle.mouse.held) return "release: the button is not held; press() it first";
  // As after the last waypoint of a --drag: up, where it was.
  handle.mouse.held = false;
  return "";
}

long long StepSceneHandle(SceneHandle& handle, long long frames, bool (*keep_going)(void*),
                          void* context) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point ask_at = Clock::now() + ASK_INTERVAL;
  long long stepped = 0;
  while (stepped < frames) {
    ApplyMouse(handle);
    StepScene(handle.scene);
    ++stepped;
    handle.frames.store(handle.scene.frame, std::memory_order_relaxed);
    // Asked only between whole frames and not after the last one, so a stop leaves a complete
    // frame: 5 requested and false after the third returns 3.
    if (keep_going != nullptr && stepped < frames && Clock::now() >= ask_at) {
      if (!keep_going(context)) break;
      ask_at = Clock::now() + ASK_INTERVAL;
    }
  }
  return stepped;
}
