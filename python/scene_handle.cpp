#include "python/scene_handle.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "scene/scene_mouse.h"

namespace {
std::mutex world_mutex;
// The number of the scene built last, the process's world; written under the lock, read
// without it. Scenes are told apart by number, not address: a scene may be freed at any time on
// a thread that holds the GIL (and so must not wait for the lock).
std::atomic<std::uint64_t> world{0};

// How often a long step asks whether to go on (a Ctrl-C in Python).
constexpr std::chrono::milliseconds ASK_INTERVAL{100};

void ApplyMouse(SceneHandle& handle) {
  SetSceneMouse(handle.mouse.held, handle.mouse.x, handle.mouse.y);
  handle.last_frame_mouse = handle.mouse;
}
}  // namespace

std::unique_lock<std::mutex> LockWorld() {
  return std::unique_lock<std::mutex>(world_mutex);
}

std::shared_ptr<SceneHandle> BuildSceneHandle(const SceneDescription& description) {
  auto handle = std::make_shared<SceneHandle>();
  const std::unique_lock<std::mutex> lock = LockWorld();
  // As in a fresh gelva2d-sim: the scene mouse, button up at the origin.
  InstallSceneMouse();
  SetSceneMouse(false, 0.0f, 0.0f);
  BuildScene(handle->scene, description);
  handle->number = world.load() + 1;
  world.store(handle->number);
  return handle;
}

bool IsReplaced(const SceneHandle& handle) {
  return handle.number != world.load();
}

std::string RefuseIfReplaced(const SceneHandle& handle, const char* what) {
  if (!IsReplaced(handle)) return "";
  return std::string(what) +
         ": this scene was replaced by one made after it; a process runs one scene at a time "
         "(its bodies can still be read)";
}

std::string CheckMousePosition(const char* what, double x, double y) {
  for (const double value : {x, y}) {
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
      // The shortest text that reads back as the number, as Python writes it.
      char text[64];
      const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
      return std::string(what) + ": the position must be finite numbers of single precision, not " +
             std::string(text, written.ptr);
    }
  }
  return "";
}

std::string PressMouse(SceneHandle& handle, float x, float y) {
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
    if (keep_going != nullptr && stepped < frames && Clock::now() >= ask_at) {
      if (!keep_going(context)) break;
      ask_at = Clock::now() + ASK_INTERVAL;
    }
  }
  return stepped;
}
