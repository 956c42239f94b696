#pragma once
// The world behind a scene of the gelva2d Python module, without anything of Python: a built
// scene, the mouse that drags its dragged body, and the rule that one world runs per process.
//
// The soft-body module keeps the world in globals, so a process runs one scene at a time. The
// scene built last is the process's world; building another replaces it. A replaced scene keeps
// its bodies as they were, to be read, but can no longer be stepped, dragged or drawn.
//
// Everything that touches the world (building, stepping, the mouse, drawing) runs under one
// lock, taken by the calling thread for the whole call. Callers from Python release the GIL
// before they call a function that takes it, so that a thread waiting for the world never holds
// up a thread that works on it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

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
  // Counts the scenes of the process: the one with the latest number is its world.
  std::uint64_t number = 0;

  SceneHandle() = default;
  SceneHandle(const SceneHandle&) = delete;
  SceneHandle& operator=(const SceneHandle&) = delete;
};

// Held by everything that touches the world.
std::unique_lock<std::mutex> LockWorld();

// Builds DESCRIPTION (sound: CheckSceneDescription) as the process's world, the mouse up at the
// origin; the world before it is replaced from then on. Takes the world lock.
std::shared_ptr<SceneHandle> BuildSceneHandle(const SceneDescription& description);

// True once a scene built after HANDLE has become the process's world.
bool IsReplaced(const SceneHandle& handle);

// Why HANDLE cannot be run now: empty when it is the process's world. WHAT names the call.
std::string RefuseIfReplaced(const SceneHandle& handle, const char* what);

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
// lock held, on the process's world.
long long StepSceneHandle(SceneHandle& handle, long long frames,
                          bool (*keep_going)(void* context) = nullptr, void* context = nullptr);
