// The collision pass with its broad phase against the plain pass (GELVA2D_ADDCOLLISION for every
// pair in order): random scenes of every kind, and every frame of runs of the shipped scenes, to
// the bit, INTERSECTIONPOINT_ included, on one thread and on several.

#include "scene/collision_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "geometry/segment_intersection.h"
#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"
#include "scene/scene_threads.h"
#include "softbody/mouse_spring.h"
#include "tests/scene/plain_frame.h"
#include "tests/scene/process_world.h"
#include "tests/support/case_name.h"
#include "window/framework_state.h"

namespace {

using Record = decltype(INTERSECTIONPOINT_);

bool SameBodies(const std::vector<GELVA2D_POLYGON>& a, const std::vector<GELVA2D_POLYGON>& b) {
  return a.size() == b.size() &&
         std::memcmp(static_cast<const void*>(a.data()), static_cast<const void*>(b.data()),
                     sizeof(GELVA2D_POLYGON) * a.size()) == 0;
}

bool SameRecord(const Record& a, const Record& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::vector<GELVA2D_POLYGON> ZeroBodies(std::size_t count) {
  std::vector<GELVA2D_POLYGON> bodies(count);
  std::memset(static_cast<void*>(bodies.data()), 0, sizeof(GELVA2D_POLYGON) * count);
  return bodies;
}

// A random world of COUNT bodies: clusters that overlap and bodies far apart, every ring size,
// immovable ones, coincident ones, some squashed flat or to a point, some deformed at random,
// random velocities, and now and then a NaN or an infinity in a point.
std::vector<GELVA2D_POLYGON> RandomBodies(std::mt19937& rng, int count) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto pick = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
  GELVA2D_IINITWORLD(-30, -30, 30, 30, -9.81f);
  std::vector<GELVA2D_POLYGON> bodies = ZeroBodies(static_cast<std::size_t>(count));
  const float spread = pick(2.0f, 40.0f);  // from a tight heap to a sparse world
  for (int b = 0; b < count; ++b) {
    const int points = unit(rng) < 0.2f ? 3 + static_cast<int>(rng() % 126)
                                        : std::array{3, 4, 8, 16, 32}[rng() % 5];
    float x = pick(-spread, spread), y = pick(-spread, spread);
    if (b > 0 && unit(rng) < 0.05f) {  // on top of an earlier body
      x = bodies[rng() % b].BODY.POINTS[1].POS.X;
      y = bodies[rng() % b].BODY.POINTS[1].POS.Y;
    }
    const float radius = unit(rng) < 0.05f ? 1e-7f : pick(0.1f, 3.0f);
    const float mass = unit(rng) < 0.2f ? 0.0f : pick(0.1f, 3.0f);
    bodies[b].SETPOLYGON(x, y, radius, mass, pick(0.0f, 100.0f), points);
    GELVA2D_BODY& body = bodies[b].BODY;
    const float wobble = unit(rng) < 0.5f ? pick(0.0f, 0.5f) : 0.0f;
    const bool flat = unit(rng) < 0.05f;
    for (int i = 1; i <= body.NUMPOINTS; ++i) {
      body.POINTS[i].POS.X += pick(-wobble, wobble);
      body.POINTS[i].POS.Y = flat ? y : body.POINTS[i].POS.Y + pick(-wobble, wobble);
      body.POINTS[i].VEL = {pick(-5, 5), pick(-5, 5), 0};
    }
    const float odd = unit(rng);
    if (odd < 0.01f) body.POINTS[1 + rng() % (body.NUMPOINTS - 1)].POS.X = NAN;
    if (odd >= 0.01f && odd < 0.02f)
      body.POINTS[1 + rng() % (body.NUMPOINTS - 1)].POS.Y = std::numeric_limits<float>::infinity();
    // Not a ring as SETPOLYGON builds it: a spring turned round, which the tests of plain rings
    // leave to the whole collision test.
    if (odd >= 0.02f && odd < 0.05f) {
      GELVA2D_SPRING& spring = body.SPRINGS[1 + static_cast<int>(rng() % (body.NUMPOINTS - 2))];
      std::swap(spring.I, spring.J);
    }
  }
  return bodies;
}

struct PassOutcome {
  std::vector<GELVA2D_POLYGON> bodies;
  Record record;
};

PassOutcome Plain(std::vector<GELVA2D_POLYGON> bodies, int mode, const Record& start) {
  INTERSECTIONPOINT_ = start;
  RunPlainCollisionPass(bodies, mode);
  return {std::move(bodies), INTERSECTIONPOINT_};
}

PassOutcome Broad(std::vector<GELVA2D_POLYGON> bodies, int mode, const Record& start,
                  CollisionPassBuffers& buffers) {
  INTERSECTIONPOINT_ = start;
  RunCollisionPass(bodies, mode, buffers);
  return {std::move(bodies), INTERSECTIONPOINT_};
}

class CollisionPass : public ::testing::Test {
 protected:
  void TearDown() override { SetSceneThreads(0); }
};

// How many random scenes: 10,000, or GELVA2D_RANDOM_SCENES (the ThreadSanitizer run takes fewer).
int RandomSceneCount() {
  const char* text = std::getenv("GELVA2D_RANDOM_SCENES");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 10000;
}

TEST_F(CollisionPass, EqualsThePlainPassOnTenThousandRandomScenes) {
  std::mt19937 rng(20261212);
  const int scenes = RandomSceneCount();
  CollisionPassBuffers buffers;
  long hits = 0, pairs_tested = 0, pairs_in_all = 0;
  int failures = 0;
  for (int scene = 0; scene < scenes && failures < 5; ++scene) {
    // Mostly small, now and then a few hundred bodies.
    const int count =
        scene % 100 == 0 ? 100 + static_cast<int>(rng() % 200) : 2 + static_cast<int>(rng() % 24);
    const std::vector<GELVA2D_POLYGON> bodies = RandomBodies(rng, count);
    const int mode = static_cast<int>(rng() % 4);  // 3: a mode that tests nothing
    Record start;
    start[0] = {static_cast<float>(scene), -1.0f, 0.0f};
    SetSceneThreads(1 + scene % 3);
    const PassOutcome plain = Plain(bodies, mode, start);
    const PassOutcome broad = Broad(bodies, mode, start, buffers);
    if (!SameBodies(plain.bodies, broad.bodies) || !SameRecord(plain.record, broad.record)) {
      ++failures;
      ADD_FAILURE() << "scene " << scene << ": " << count << " bodies, mode " << mode;
    }
    pairs_tested += CandidatePairCount(buffers);
    pairs_in_all += static_cast<long>(count) * (count - 1) / 2;
    for (std::size_t b = 0; b < bodies.size(); ++b)
      hits += std::memcmp(&bodies[b].BODY.GRAVITYPOINT, &plain.bodies[b].BODY.GRAVITYPOINT,
                          sizeof bodies[b].BODY.GRAVITYPOINT) != 0;
  }
  // The scenes had contacts to respond to, and the broad phase left most pairs out.
  EXPECT_GT(hits, scenes);
  EXPECT_LT(pairs_tested * 3, pairs_in_all);
  std::printf("responding bodies %ld, pairs tested %ld of %ld\n", hits, pairs_tested, pairs_in_all);
}

// Edge cases worth a scene of their own.
struct SpecialCase {
  const char* name;
  void (*spoil)(std::vector<GELVA2D_POLYGON>&);
};

void PrintTo(const SpecialCase& c, std::ostream* os) {
  *os << c.name;
}

class SpecialScene : public CollisionPass, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialScene, EqualsThePlainPass) {
  std::mt19937 rng(7);
  std::vector<GELVA2D_POLYGON> bodies = RandomBodies(rng, 60);
  for (GELVA2D_POLYGON& p : bodies)
    for (int i = 1; i <= p.BODY.NUMPOINTS; ++i)
      if (!std::isfinite(p.BODY.POINTS[i].POS.X) || !std::isfinite(p.BODY.POINTS[i].POS.Y))
        p.BODY.POINTS[i].POS = {0, 0, 0};
  GetParam().spoil(bodies);
  CollisionPassBuffers buffers;
  for (int mode = 0; mode < 3; ++mode) {
    Record start;
    start[0] = {5.0f, 6.0f, 0.0f};
    const PassOutcome plain = Plain(bodies, mode, start);
    const PassOutcome broad = Broad(bodies, mode, start, buffers);
    EXPECT_TRUE(SameBodies(plain.bodies, broad.bodies)) << "mode " << mode;
    EXPECT_TRUE(SameRecord(plain.record, broad.record)) << "mode " << mode;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialScene,
                         ::testing::
                             Values(SpecialCase{"Ordinary", [](std::vector<GELVA2D_POLYGON>&) {}},
                                    // Nothing moves: no test runs, the record stays as it was.
                                    SpecialCase{"AllImmovable",
                                                [](std::vector<GELVA2D_POLYGON>& b) {
                                                  for (auto& p : b) p.BODY.MASS = 0.0f;
                                                }},
                                    // Only the first body moves: the last test of the pass is far
                                    // back in its order.
                                    SpecialCase{"OnlyTheFirstMoves",
                                                [](std::vector<GELVA2D_POLYGON>& b) {
                                                  for (std::size_t i = 1; i < b.size(); ++i)
                                                    b[i].BODY.MASS = 0.0f;
                                                }},
                                    // Every point of the later bodies on one spot: their segments
                                    // are all parallel and the tests that meet them record nothing.
                                    SpecialCase{"LastBodiesCollapsedToAPoint",
                                                [](std::vector<GELVA2D_POLYGON>& b) {
                                                  for (std::size_t i = b.size() / 2; i < b.size();
                                                       ++i)
                                                    for (int k = 1; k <= b[i].BODY.NUMPOINTS; ++k)
                                                      b[i].BODY.POINTS[k].POS = {1.0f, 1.0f, 0.0f};
                                                }},
                                    SpecialCase{"AllOnOneSpot",
                                                [](std::vector<GELVA2D_POLYGON>& b) {
                                                  for (auto& p : b)
                                                    for (int k = 1; k <= p.BODY.NUMPOINTS; ++k)
                                                      p.BODY.POINTS[k].POS = {2.0f, -3.0f, 0.0f};
                                                }},
                                    // One body as large as the whole heap, the others small.
                                    SpecialCase{
                                        "OneGiant",
                                        [](std::vector<GELVA2D_POLYGON>& b) {
                                          GELVA2D_IINITWORLD(-30, -30, 30, 30, -9.81f);
                                          std::memset(static_cast<void*>(&b[30]), 0, sizeof b[30]);
                                          b[30].SETPOLYGON(0.0f, 0.0f, 25.0f, 1.0f, 10.0f, 128);
                                        }},
                                    // A body far away from the rest: the grid spans a huge world.
                                    SpecialCase{"OneFarAway",
                                                [](std::vector<GELVA2D_POLYGON>& b) {
                                                  for (int k = 1; k <= b[10].BODY.NUMPOINTS; ++k)
                                                    b[10].BODY.POINTS[k].POS.X += 1e30f;
                                                }},
                                    // Two diamonds meeting at one corner: their boxes touch, which
                                    // counts as overlapping, and the corner is a hit.
                                    SpecialCase{
                                        "BoxesTouchingAtACorner",
                                        [](std::vector<GELVA2D_POLYGON>& b) {
                                          GELVA2D_IINITWORLD(-30, -30, 30, 30, -9.81f);
                                          for (int k = 0; k < 2; ++k) {
                                            std::memset(static_cast<void*>(&b[k]), 0, sizeof b[k]);
                                            b[k].SETPOLYGON(0.0f, 0.0f, 1.0f, 1.0f, 10.0f, 4);
                                            const float dx = 2.0f * k + 40.0f;
                                            const TGLVECTOR diamond[5] = {{dx + 1, 0, 0},
                                                                          {dx, -1, 0},
                                                                          {dx - 1, 0, 0},
                                                                          {dx, 1, 0},
                                                                          {dx + 1, 0, 0}};
                                            for (int i = 1; i <= 5; ++i)
                                              b[k].BODY.POINTS[i].POS = diamond[i - 1];
                                          }
                                          ASSERT_TRUE(
                                              GELVA2D_CHECKCOLLISION(b[0].BODY, b[1].BODY, 0));
                                        }},
                                    SpecialCase{"NotANumberInTheFirstAndTheLast",
                                                [](std::vector<GELVA2D_POLYGON>& b) {
                                                  b.front().BODY.POINTS[2].POS.Y = NAN;
                                                  b.back().BODY.POINTS[1].POS.X = NAN;
                                                }},
                                    SpecialCase{"InfinitiesEverywhere",
                                                [](std::vector<GELVA2D_POLYGON>& b) {
                                                  for (std::size_t i = 0; i < b.size(); i += 3)
                                                    b[i].BODY.POINTS[1].POS.X =
                                                        -std::numeric_limits<float>::infinity();
                                                }},
                                    // Squares in a grid, side on side and corner on corner:
                                    // segments of neighbours share end points, lie on one line and
                                    // overlap; some squares are moved by half a side or a float.
                                    SpecialCase{"SquaresInAGrid",
                                                [](std::vector<GELVA2D_POLYGON>& b) {
                                                  GELVA2D_IINITWORLD(-30, -30, 30, 30, -9.81f);
                                                  for (std::size_t k = 0; k < b.size(); ++k) {
                                                    std::memset(static_cast<void*>(&b[k]), 0,
                                                                sizeof b[k]);
                                                    b[k].SETPOLYGON(0.0f, 0.0f, 1.0f, 1.0f, 10.0f,
                                                                    4);
                                                    float x = static_cast<float>(k % 8),
                                                          y = static_cast<float>(k / 8);
                                                    if (k % 7 == 3) y += 0.5f;
                                                    if (k % 11 == 5) x = std::nextafter(x, 100.0f);
                                                    const TGLVECTOR square[5] = {{x, y, 0},
                                                                                 {x + 1, y, 0},
                                                                                 {x + 1, y + 1, 0},
                                                                                 {x, y + 1, 0},
                                                                                 {x, y, 0}};
                                                    for (int i = 1; i <= 5; ++i)
                                                      b[k].BODY.POINTS[i].POS = square[i - 1];
                                                  }
                                                }},
                                    // Rings of one size on one spot, some numbered from another
                                    // point: every segment lies on segments of the others.
                                    SpecialCase{"SameRingsOnOneSpot",
                                                [](std::vector<GELVA2D_POLYGON>& b) {
                                                  GELVA2D_IINITWORLD(-30, -30, 30, 30, -9.81f);
                                                  for (std::size_t k = 0; k < b.size(); ++k) {
                                                    std::memset(static_cast<void*>(&b[k]), 0,
                                                                sizeof b[k]);
                                                    b[k].SETPOLYGON(1.0f, 2.0f, 1.5f,
                                                                    k % 5 == 0 ? 0.0f : 1.0f, 10.0f,
                                                                    12);
                                                    GELVA2D_BODY& body = b[k].BODY;
                                                    const int shift = static_cast<int>(k % 3);
                                                    TGLVECTOR ring[12];
                                                    for (int i = 0; i < 12; ++i)
                                                      ring[i] =
                                                          body.POINTS[1 + (i + shift) % 12].POS;
                                                    for (int i = 0; i < 12; ++i)
                                                      body.POINTS[i + 1].POS = ring[i];
                                                    body.POINTS[13].POS = ring[0];
                                                  }
                                                }}),
                         CaseName());

// The pass keeps from frame to frame which segments crossed in each pair's tests, to try them
// first. Kept from another scene of as many bodies, they must change nothing.
TEST_F(CollisionPass, HintsFromAnotherSceneChangeNothing) {
  std::mt19937 rng(41);
  CollisionPassBuffers buffers;
  long responding = 0;
  for (int round = 0; round < 40; ++round) {
    std::vector<GELVA2D_POLYGON> bodies = RandomBodies(rng, 120);
    // The same bodies moved a little, and then bodies of another scene altogether.
    for (int variant = 0; variant < 3; ++variant) {
      if (variant == 1)
        for (GELVA2D_POLYGON& p : bodies)
          for (int i = 1; i <= p.BODY.NUMPOINTS; ++i) p.BODY.POINTS[i].POS.X += 0.05f;
      if (variant == 2) bodies = RandomBodies(rng, 120);
      const int mode = static_cast<int>(rng() % 3);
      Record start;
      start[0] = {1.0f, 2.0f, 0.0f};
      SetSceneThreads(1 + round % 3);
      const PassOutcome plain = Plain(bodies, mode, start);
      const PassOutcome broad = Broad(bodies, mode, start, buffers);
      EXPECT_TRUE(SameBodies(plain.bodies, broad.bodies)) << "round " << round << ", " << variant;
      EXPECT_TRUE(SameRecord(plain.record, broad.record)) << "round " << round << ", " << variant;
      for (std::size_t b = 0; b < bodies.size(); ++b)
        responding += std::memcmp(&bodies[b].BODY.GRAVITYPOINT, &plain.bodies[b].BODY.GRAVITYPOINT,
                                  sizeof bodies[b].BODY.GRAVITYPOINT) != 0;
    }
  }
  // The scenes had contacts, so hints were made and tried.
  EXPECT_GT(responding, 1000);
}

// ---- Shipped scenes, frame by frame ----------------------------------------------------------

struct ShippedCase {
  const char* name;
  int frames;
};

void PrintTo(const ShippedCase& c, std::ostream* os) {
  *os << c.name;
}

// Scenes stepped with the scene mouse, as the programs without a window step them.
template <typename Case>
class SceneRun : public CollisionPass, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override { InstallSceneMouse(); }
  void TearDown() override {
    LEFTMOUSEDOWN = false;
    MOUSESPRINGUNPROJECT = nullptr;
    CollisionPass::TearDown();
  }
};

class ShippedScene : public SceneRun<ShippedCase> {};

TEST_P(ShippedScene, EveryFrameEqualsThePlainLoop) {
  SceneDescription description;
  SceneFileError error;
  ASSERT_TRUE(LoadSceneFile(std::string(GELVA2D_SCENES_DIR) + "/" + GetParam().name + ".toml",
                            description, error))
      << FormatSceneFileError(error);
  Scene scene;
  BuildScene(scene, description);
  std::vector<GELVA2D_POLYGON> plain(scene.storage.get(),
                                     scene.storage.get() + description.bodies.size());
  // The broad phase also for scenes too small for the module to take it.
  std::vector<GELVA2D_POLYGON> forced = plain;
  CollisionPassBuffers buffers;
  const SceneWorld& w = description.world;
  int failures = 0;
  for (int frame = 1; frame <= GetParam().frames && failures < 3; ++frame) {
    SetSceneThreads(1 + frame % 3);
    // A drag across the world from frame 100 to 300.
    const float t = (frame - 100) / 200.0f;
    SetSceneMouse(frame >= 100 && frame <= 300, w.min_x + (w.max_x - w.min_x) * t,
                  w.max_y - (w.max_y - w.min_y) * t / 2);
    const Record start = INTERSECTIONPOINT_;
    PlainFrame(plain, w, scene.dragged);
    const Record plain_record = INTERSECTIONPOINT_;

    INTERSECTIONPOINT_ = start;
    StepInProcessWorld(scene);
    const Record scene_record = INTERSECTIONPOINT_;

    INTERSECTIONPOINT_ = start;
    GELVA2D_UPDATE(w.time_step);
    RunCollisionPass(forced, w.collision_mode, buffers);
    for (std::size_t i = 0; i < forced.size(); ++i) {
      const bool on = static_cast<std::int64_t>(i) == scene.dragged;
      if (on) GELVA2D_MOUSESPRINGON();
      forced[i].BODY.UPDATE(GELVA2D_DELTA, GELVA2D_EANABLEALLAIR);
      if (GELVA2D_EANABLEMOUSESPRING) forced[i].BODY.ADDMOUSESPRING();
      if (on) GELVA2D_MOUSESPRINGOFF();
    }
    const std::vector<GELVA2D_POLYGON> stepped(scene.storage.get(),
                                               scene.storage.get() + plain.size());
    const bool same = SameBodies(plain, stepped) && SameBodies(plain, forced) &&
                      SameRecord(plain_record, scene_record) &&
                      SameRecord(plain_record, INTERSECTIONPOINT_);
    if (!same) {
      ++failures;
      ADD_FAILURE() << "frame " << frame;
    }
    INTERSECTIONPOINT_ = plain_record;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedScene,
                         ::testing::Values(ShippedCase{"demo", 600}, ShippedCase{"pile", 600},
                                           ShippedCase{"soft-stack", 600},
                                           ShippedCase{"ring-sizes", 600},
                                           ShippedCase{"wide-world", 600}),
                         CaseName());

// ---- Bodies changed between frames ---------------------------------------------------------

// A frame takes each body's shape for the next frame's pass right after its step. A body changed
// before that pass, by the program or by a hook that does not say it keeps shapes, is taken anew.
enum class Change {
  MOVED,
  MADE_IMMOVABLE,
  SPRINGS_REWIRED,
  REBUILT_SMALLER,
  MOVED_BY_A_HOOK,
  WRITTEN_TO_STORAGE
};

struct ChangeCase {
  const char* name;
  Change change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

// A change to body TARGET (or body 0 put a little below it, overlapping its ring) that the pass
// must see: TARGET is a body in contact, so that a pass working from its old shape would respond
// differently.
void ApplyChange(Change change, std::span<GELVA2D_POLYGON> bodies, std::int64_t target) {
  GELVA2D_BODY& body = bodies[static_cast<std::size_t>(target)].BODY;
  switch (change) {
    case Change::MOVED:
    case Change::MOVED_BY_A_HOOK:
    case Change::WRITTEN_TO_STORAGE: {
      GELVA2D_BODY& first = bodies[0].BODY;
      const float dx = body.POINTS[1].POS.X - first.POINTS[1].POS.X;
      const float dy = body.POINTS[1].POS.Y - first.POINTS[1].POS.Y - 0.3f;
      for (int i = 1; i <= first.NUMPOINTS + 1; ++i) {
        first.POINTS[i].POS.X += dx;
        first.POINTS[i].POS.Y += dy;
      }
      break;
    }
    case Change::MADE_IMMOVABLE:
      body.MASS = 0.0f;
      break;
    case Change::SPRINGS_REWIRED:
      // Every spring skips a point: no longer a plain ring, with other segments.
      for (int k = 1; k <= body.NUMPOINTS - 2; ++k)
        body.SPRINGS[k].J = (k + 1) % (body.NUMPOINTS - 1) + 1;
      break;
    case Change::REBUILT_SMALLER:
      bodies[static_cast<std::size_t>(target)].SETPOLYGON(
          body.POINTS[1].POS.X - 0.4f, body.POINTS[1].POS.Y, 0.3f, 1.0f, 40.0f, 6);
      break;
  }
}

// The body with the most responses in the last pass.
std::int64_t MostTouched(const CollisionPassBuffers& pass) {
  std::int64_t best = 1;
  for (std::size_t i = 1; i + 1 < pass.response_start.size(); ++i)
    if (pass.response_start[i + 1] - pass.response_start[i] >
        pass.response_start[best + 1] - pass.response_start[best])
      best = static_cast<std::int64_t>(i);
  return best;
}

struct HookFrame {
  bool change_now = false;
  std::int64_t target = 1;
};

void MovingHook(GELVA2D_POLYGON& polygon, std::int64_t body, void* context) {
  RunMouseSpringHook(polygon, body, nullptr);
  auto& frame = *static_cast<HookFrame*>(context);
  // Once every body has stepped, the hook of the last one moves body 0.
  if (frame.change_now && body == frame.target) {
    GELVA2D_POLYGON* first = &polygon - body;
    ApplyChange(Change::MOVED, {first, static_cast<std::size_t>(body + 1)}, body);
  }
}

class ChangedBetweenFrames : public SceneRun<ChangeCase> {};

TEST_P(ChangedBetweenFrames, EveryFrameEqualsThePlainLoop) {
  const Change change = GetParam().change;
  SceneDescription description;
  SceneFileError error;
  ASSERT_TRUE(LoadSceneFile(std::string(GELVA2D_SCENES_DIR) + "/pile.toml", description, error))
      << FormatSceneFileError(error);
  Scene scene;
  BuildScene(scene, description);
  const std::int64_t count = static_cast<std::int64_t>(description.bodies.size());
  std::vector<GELVA2D_POLYGON> plain(scene.storage.get(), scene.storage.get() + count);
  const SceneWorld& w = description.world;
  HookFrame hook_frame;
  // The pile settles for most of the run; the changes come near its end.
  constexpr int FRAMES = 300;
  int failures = 0, taken = 0;
  for (int frame = 1; frame <= FRAMES && failures < 3; ++frame) {
    SetSceneThreads(1 + frame % 3);
    const bool change_now = frame == FRAMES - 60 || frame == FRAMES - 30;
    const std::int64_t target = MostTouched(scene.collisions);
    if (change_now && change != Change::MOVED_BY_A_HOOK) {
      ApplyChange(change, plain, target);
      if (change == Change::WRITTEN_TO_STORAGE) {
        ApplyChange(change, {scene.storage.get(), static_cast<std::size_t>(count)}, target);
        scene.collisions.taken_bodies = -1;
      } else {
        ApplyChange(change, scene.bodies(), target);
      }
    }
    const Record start = INTERSECTIONPOINT_;
    PlainFrame(plain, w, scene.dragged);
    if (change_now && change == Change::MOVED_BY_A_HOOK) ApplyChange(change, plain, count - 1);
    const Record plain_record = INTERSECTIONPOINT_;

    INTERSECTIONPOINT_ = start;
    taken += scene.collisions.taken_bodies == count;
    scene.world.intersection = INTERSECTIONPOINT_[0];
    const TGLVECTOR mouse = SceneMousePosition();
    SetSceneMouse(scene, LEFTMOUSEDOWN, mouse.X, mouse.Y);
    if (change == Change::MOVED_BY_A_HOOK) {
      hook_frame.change_now = change_now;
      hook_frame.target = count - 1;
      StepScene(scene, &MovingHook, &hook_frame);
    } else {
      StepScene(scene);
    }
    INTERSECTIONPOINT_[0] = scene.world.intersection;
    const std::vector<GELVA2D_POLYGON> stepped(scene.storage.get(), scene.storage.get() + count);
    if (!SameBodies(plain, stepped) || !SameRecord(plain_record, INTERSECTIONPOINT_)) {
      ++failures;
      ADD_FAILURE() << "frame " << frame;
    }
    INTERSECTIONPOINT_ = plain_record;
  }
  // Most frames' passes used the shapes the frame before took, all but the first and those right
  // after a change (a hook that does not keep shapes stops the taking altogether).
  if (change == Change::MOVED_BY_A_HOOK) {
    EXPECT_EQ(taken, 0);
  } else {
    EXPECT_EQ(taken, FRAMES - 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedBetweenFrames,
                         ::testing::Values(ChangeCase{"moved", Change::MOVED},
                                           ChangeCase{"made immovable", Change::MADE_IMMOVABLE},
                                           ChangeCase{"springs rewired", Change::SPRINGS_REWIRED},
                                           ChangeCase{"rebuilt smaller", Change::REBUILT_SMALLER},
                                           ChangeCase{"moved by a hook", Change::MOVED_BY_A_HOOK},
                                           ChangeCase{"written to storage",
                                                      Change::WRITTEN_TO_STORAGE}),
                         CaseName());

}  // namespace
