#pragma once
// The world behind a scene of the gelva2d Python module, without anything of Python: a built
// scene and the mouse that drags its dragged body.
//
// Each scene holds its own world, which its frames install in the soft-body module's globals and
// take back (scene/scene_world_state.h), so any number of scenes live side by side. The globals
// are the process's, so everything that touches a world (building, stepping, the mouse, drawing)
// runs under one lock, taken by the calling thread for the whole call: scenes stepped from
// several threads step one at a time. Callers from Python release the GIL
// before they call a function that takes it, so that a thread waiting for the world never holds
// up a thread that works on it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "scene/scene.h"

// The left button and the mouse's world position, as gelva2d-sim's --drag sets them before a
// frame.
struct HandleMouse {
  bool held = false;
  float x = 0.0f;
  float y = 0.0f;
};

struct SceneHandle {
  Scene scene;
  // The mouse for the next frame, and the one the last frame ran with (its drag line is drawn).
  HandleMouse mouse;
  HandleMouse last_frame_mouse;
  // Frames stepped so far, readable while another thread steps (scene.frame is the stepping
  // thread's own).
  std::atomic<long long> frames{0};

  SceneHandle() = default;
  SceneHandle(const SceneHandle&) = delete;
  SceneHandle& operator=(const SceneHandle&) = delete;
};

// Held by everything that touches the world.
std::unique_lock<std::mutex> LockWorld();

// A snapshot of HANDLE: its scene and its mouse copied, to be stepped apart from it. Takes the
// world lock.
std::shared_ptr<SceneHandle> CopySceneHandle(const SceneHandle& handle);

// The state file's bytes of HANDLE (scene/scene_state_file.h), with the mouse its next frame
// steps with: a press, move or release since the last step is kept. Takes the world lock.
std::vector<unsigned char> SceneHandleStateBytes(const SceneHandle& handle);

// A scene from a state file's BYTES, stepping on with the file's mouse; or nullptr with ERROR,
// what is wrong. Takes the world lock.
std::shared_ptr<SceneHandle> SceneHandleFromStateBytes(std::span<const unsigned char> bytes,
                                                       std::string& error);

// Builds DESCRIPTION (sound: CheckSceneDescription), the mouse up at the origin. Takes the world
// lock.
std::shared_ptr<SceneHandle> BuildSceneHandle(const SceneDescription& description);

// Empty when (X, Y) can be a mouse position, finite numbers of single precision as --drag
// takes them; otherwise the message for the user. WHAT names the call.
std::string CheckMousePosition(const char* what, double x, double y);

// The mouse calls, each checked against what --drag can do: press only with a dragged body and
// the button up, move and release only with it held. Empty on success, otherwise the message for
// the user (nothing changed). They change what the next frame sees. Call them with the world lock
// held, with positions CheckMousePosition accepts.
std::string PressMouse(SceneHandle& handle, float x, float y);
std::string MoveMouse(SceneHandle& handle, float x, float y);
std::string ReleaseMouse(SceneHandle& handle);

// Steps HANDLE's scene FRAMES frames, each as gelva2d-sim steps one: the mouse set, then
// StepScene. Every INTERVAL of the steady clock, KEEP_GOING (if any) is asked whether to go on;
// false stops after the frame just stepped. Answers the frames stepped. Call it with the world
// lock held.
long long StepSceneHandle(SceneHandle& handle, long long frames,
                          bool (*keep_going)(void* context) = nullptr, void* context = nullptr);
