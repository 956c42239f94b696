#pragma once
// A scene built and stepped: the soft-body world of a SceneDescription, its bodies in storage the
// scene owns, and one frame of the simulation, the same for every program.
//
// The soft-body module keeps its world settings in globals, so one scene runs at a time: building
// a scene sets the world for every scene of the process.
//
// One frame, in this order: GELVA2D_UPDATE(time step); GELVA2D_ADDCOLLISION(i, j, mode) for every
// pair i < j, ascending in i, then j; then each body in turn: the mouse-spring switch on if it is
// the dragged body, its step (UPDATE), the caller's per-body hook (where the drawing programs draw
// it and the dragged body's mouse spring re-anchors), the switch off again.
//
// Scenes of many bodies get the same bits faster: the collision pass finds the pairs that can
// touch and tests them on every thread (scene/collision_pass.h), and the steps run on every thread
// before the hooks run in order (a step reads the module's settings and writes only its own body;
// a hook touches only its own body and the GL state). SetSceneThreads (scene/scene_threads.h)
// chooses how many threads; every count gives the same bits.

#include <cstdint>
#include <memory>
#include <span>

#include "scene/blow_up.h"
#include "scene/collision_pass.h"
#include "scene/scene_description.h"
#include "scene/scene_world_state.h"
#include "softbody/body.h"

// The left button as the last frame of a grab = "any" world saw it (scene/scene_grab.h).
struct SceneGrabState {
  bool button_held = false;
};

// The bodies' records of a scene, uninitialised. A large scene's lie in huge pages where the
// system gives them: copying it into new memory then takes a few dozen page faults rather than
// tens of thousands (each body's records are some 9 KiB).
struct SceneStorageFree {
  void operator()(GELVA2D_POLYGON* bodies) const;
};
using SceneStorage = std::unique_ptr<GELVA2D_POLYGON[], SceneStorageFree>;
SceneStorage AllocateSceneStorage(std::int64_t count);

// A scene is a value: a copy is a snapshot (stepping either leaves the other as it was), and the
// copy steps to the same bits as the scene it was taken from. Copied over a scene whose storage
// holds the bodies (without holding more than twice as many), the copy reuses that storage.
struct Scene {
  Scene() = default;
  Scene(const Scene& other);
  Scene& operator=(const Scene& other);
  Scene(Scene&&) noexcept = default;
  Scene& operator=(Scene&&) noexcept = default;

  SceneDescription description;  // what was built, kept for drawing and for building anew
  SceneStorage storage;
  std::int64_t capacity = 0;  // bodies the storage holds
  std::int64_t dragged = -1;  // the body the mouse drags (or has grabbed), or -1
  SceneGrabState grab;
  long long frame = 0;    // frames stepped since the scene was built
  SceneBlowUp blow_up;    // the first frame at which a body's points stopped being finite
  SceneWorldState world;  // the module's settings and the mouse, installed for each frame
  CollisionPassBuffers collisions;

  // The bodies, to change: the collision pass then takes them anew rather than as the last frame
  // left them (see StepScene). A program that writes them through STORAGE itself sets
  // collisions.taken_bodies to -1.
  std::span<GELVA2D_POLYGON> bodies() {
    collisions.taken_bodies = -1;
    return {storage.get(), static_cast<std::size_t>(description.bodies.size())};
  }
  std::span<const GELVA2D_POLYGON> bodies() const {
    return {storage.get(), static_cast<std::size_t>(description.bodies.size())};
  }
};

// Builds DESCRIPTION into SCENE: the storage zero-filled (made larger first when needed), then,
// in a world of its own (SCENE.world, installed for the build and taken back after it),
// GELVA2D_IINITWORLD with its corners and gravity and each body's SETPOLYGON in order. The
// description must be sound (CheckSceneDescription); a scene file's always is. When the program
// has installed no mouse un-projection, or the scene mouse's, the scene steps with a mouse of its
// own (SetSceneMouse), button up at the origin; otherwise with the program's.
void BuildScene(Scene& scene, const SceneDescription& description);

// The left button and the world position of SCENE's own mouse from its next frame on.
void SetSceneMouse(Scene& scene, bool button_down, float x, float y);

// Called for each body right after its step, with the mouse-spring switch on for the dragged
// body. BODY is the body's number.
using SceneBodyHook = void (*)(GELVA2D_POLYGON& polygon, std::int64_t body, void* context);

// The hook of programs that do not draw: the dragged body's mouse spring re-anchors, through
// whatever un-projection the program installed (see scene/scene_mouse.h).
void RunMouseSpringHook(GELVA2D_POLYGON& polygon, std::int64_t body, void* context);

// One frame of SCENE, calling HOOK (if any) after each body's step. In a world whose grab is
// "any", the frame first follows the left button (FollowGrabButton, scene/scene_grab.h). After its
// step each body is checked for numbers that are no longer finite, until the first such frame is
// noted in SCENE.blow_up.
//
// In a scene of many bodies, each body's shape is taken for the next frame's collision pass right
// after its step (TakeBodyForNextPass), when no hook is given, the hook is RunMouseSpringHook, or
// HOOK_KEEPS_SHAPES says that HOOK leaves every body's points, springs, NUMPOINTS and MASS as it
// finds them (a hook that draws does).
void StepScene(Scene& scene, SceneBodyHook hook = &RunMouseSpringHook, void* context = nullptr,
               bool hook_keeps_shapes = false);
