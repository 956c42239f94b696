#include "scene/scene.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "scene/scene_grab.h"
#include "scene/scene_mouse.h"
#include "scene/scene_threads.h"
#include "softbody/collision.h"
#include "softbody/mouse_spring.h"
#include "softbody/watched_step.h"

namespace {
// From this many bodies on, the frame takes the broad phase and the threads.
constexpr std::int64_t MANY_BODIES = 16;
// Bodies a thread steps at a time.
constexpr std::int64_t STEP_GRAIN = 32;
}  // namespace

// Records made by copying bytes into memory from malloc, as C does.
static_assert(std::is_trivially_copyable_v<GELVA2D_POLYGON> &&
              std::is_trivially_default_constructible_v<GELVA2D_POLYGON>);

void SceneStorageFree::operator()(GELVA2D_POLYGON* bodies) const {
  std::free(bodies);
}

SceneStorage AllocateSceneStorage(std::int64_t count) {
  const std::size_t bytes = sizeof(GELVA2D_POLYGON) * static_cast<std::size_t>(count);
  constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
  void* memory = nullptr;
  if (bytes >= HUGE_PAGE) {
    const std::size_t rounded = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    memory = std::aligned_alloc(HUGE_PAGE, rounded);
#ifdef MADV_HUGEPAGE
    // A hint, taken where transparent huge pages are on (always or on request).
    if (memory != nullptr) madvise(memory, rounded, MADV_HUGEPAGE);
#endif
  } else {
    memory = std::malloc(bytes > 0 ? bytes : 1);
  }
  if (memory == nullptr) throw std::bad_alloc();
  return SceneStorage(static_cast<GELVA2D_POLYGON*>(memory));
}

namespace {
// OTHER's records into TO's storage, copied whole, unused slots included: the same bytes.
void CopyBodies(const Scene& other, Scene& to) {
  const std::size_t count = other.description.bodies.size();
  if (count > 0)
    std::memcpy(static_cast<void*>(to.storage.get()), static_cast<const void*>(other.storage.get()),
                sizeof(GELVA2D_POLYGON) * count);
}
}  // namespace

Scene::Scene(const Scene& other)
    : description(other.description),
      capacity(static_cast<std::int64_t>(other.description.bodies.size())),
      dragged(other.dragged),
      grab(other.grab),
      frame(other.frame),
      blow_up(other.blow_up),
      world(other.world),
      collisions(other.collisions) {
  if (capacity > 0) {
    storage = AllocateSceneStorage(capacity);
    CopyBodies(other, *this);
  }
}

Scene& Scene::operator=(const Scene& other) {
  if (this == &other) return *this;
  const std::int64_t count = static_cast<std::int64_t>(other.description.bodies.size());
  // New memory only when the storage is too small, or much larger than the copy needs.
  if (capacity < count || capacity > 2 * count) return *this = Scene(other);
  CopyBodies(other, *this);
  description = other.description;
  dragged = other.dragged;
  grab = other.grab;
  frame = other.frame;
  blow_up = other.blow_up;
  world = other.world;
  collisions = other.collisions;
  return *this;
}

void BuildScene(Scene& scene, const SceneDescription& description) {
  // Copied first: DESCRIPTION may be the scene's own.
  SceneDescription built = description;
  const std::int64_t count = static_cast<std::int64_t>(built.bodies.size());
  if (count > scene.capacity) {
    scene.storage = AllocateSceneStorage(count);
    scene.capacity = count;
  }
  // Every build starts from zero-filled records, as a program's global bodies do.
  if (scene.capacity > 0)
    std::memset(static_cast<void*>(scene.storage.get()), 0,
                sizeof(GELVA2D_POLYGON) * static_cast<std::size_t>(scene.capacity));
  scene.description = std::move(built);
  // Shapes taken after the last frame of what was here are not these bodies'.
  scene.collisions.taken_bodies = -1;
  scene.frame = 0;
  scene.dragged = -1;
  scene.grab = SceneGrabState{};
  scene.blow_up = SceneBlowUp{};

  // A program that set up no mouse of its own gets a scene mouse: button up at the origin until
  // SetSceneMouse says otherwise.
  scene.world = SceneWorldState{};
  scene.world.own_mouse = MOUSESPRINGUNPROJECT == nullptr || IsSceneMouse(MOUSESPRINGUNPROJECT);
  const InstalledSceneWorld installed(scene.world);

  const SceneWorld& w = scene.description.world;
  // The world first: each body copies it when it is built.
  GELVA2D_IINITWORLD(w.min_x, w.min_y, w.max_x, w.max_y, w.gravity);
  for (std::int64_t i = 0; i < count; ++i) {
    const SceneBody& b = scene.description.bodies[static_cast<std::size_t>(i)];
    scene.storage[i].SETPOLYGON(b.x, b.y, b.radius, b.mass, b.pressure, b.points);
    if (b.drag && w.grab == SceneGrab::Dragged) scene.dragged = i;
  }
}

void SetSceneMouse(Scene& scene, bool button_down, float x, float y) {
  scene.world.button_down = button_down;
  scene.world.mouse = {x, y, 0.0f};
}

void RunMouseSpringHook(GELVA2D_POLYGON& polygon, std::int64_t /*body*/, void* /*context*/) {
  if (GELVA2D_EANABLEMOUSESPRING) polygon.BODY.ADDMOUSESPRING();
}

void StepScene(Scene& scene, SceneBodyHook hook, void* context, bool hook_keeps_shapes) {
  // Not through bodies(): the frame itself knows what it changes.
  const std::span<GELVA2D_POLYGON> bodies{scene.storage.get(), scene.description.bodies.size()};
  const std::int64_t count = static_cast<std::int64_t>(bodies.size());
  const std::int32_t mode = scene.description.world.collision_mode;
  const InstalledSceneWorld installed(scene.world);

  // A press grabs, a release lets go, before anything moves.
  FollowGrabButton(scene);
  GELVA2D_UPDATE(scene.description.world.time_step);
  // Until the world has blown up once, each body is checked right after its step.
  const bool watch = scene.blow_up.frame == 0;
  // A few bodies, as in the demo: every pair and every body in turn, literally.
  if (count < MANY_BODIES) {
    // Collisions are resolved on the positions of the previous frame, before any body steps.
    scene.collisions.taken_bodies = -1;
    RunPlainCollisionPass(bodies, mode);
    for (std::int64_t i = 0; i < count; ++i) {
      const bool dragged = i == scene.dragged;
      if (dragged) GELVA2D_MOUSESPRINGON();
      if (watch && scene.blow_up.frame == 0) {
        if (!StepBodyWatchingNumbers(bodies[i].BODY, GELVA2D_DELTA, GELVA2D_EANABLEALLAIR))
          scene.blow_up = {scene.frame + 1, i};
      } else {
        bodies[i].BODY.UPDATE(GELVA2D_DELTA, GELVA2D_EANABLEALLAIR);
      }
      if (hook != nullptr) hook(bodies[i], i, context);
      if (dragged) GELVA2D_MOUSESPRINGOFF();
    }
    ++scene.frame;
    return;
  }

  TestCollisionPass(bodies, mode, scene.collisions);
  const float delta = GELVA2D_DELTA;
  const bool all_air = GELVA2D_EANABLEALLAIR;
  // The lowest-numbered body that stopped being finite in this frame, whichever thread saw it.
  std::atomic<std::int64_t> first_non_finite{count};
  const bool take_shapes = hook == nullptr || hook == &RunMouseSpringHook || hook_keeps_shapes;
  std::atomic<bool> all_taken{take_shapes};
  // Each body's responses, then its step, while its records are at hand: the responses read the
  // other bodies' points from where they were when tested.
  SceneParallelFor(count, STEP_GRAIN, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
      RespondAsTested(bodies, i, scene.collisions);
      if (i + RECORDS_AHEAD < end)
        PrefetchBodyRecords(bodies[i + RECORDS_AHEAD].BODY, bodies[i].BODY.NUMPOINTS);
      if (!watch) {
        bodies[i].BODY.UPDATE(delta, all_air);
      } else if (!StepBodyWatchingNumbers(bodies[i].BODY, delta, all_air)) {
        std::int64_t seen = first_non_finite.load(std::memory_order_relaxed);
        while (i < seen && !first_non_finite.compare_exchange_weak(seen, i)) {
        }
      }
      if (take_shapes && !TakeBodyForNextPass(bodies, i, scene.collisions))
        all_taken.store(false, std::memory_order_relaxed);
    }
  });
  if (const std::int64_t body = first_non_finite.load(); body < count)
    scene.blow_up = {scene.frame + 1, body};
  if (hook != nullptr) {
    for (std::int64_t i = 0; i < count; ++i) {
      const bool dragged = i == scene.dragged;
      if (dragged) GELVA2D_MOUSESPRINGON();
      hook(bodies[i], i, context);
      if (dragged) GELVA2D_MOUSESPRINGOFF();
    }
  }
  scene.collisions.taken_bodies = all_taken.load() ? count : -1;
  ++scene.frame;
}
