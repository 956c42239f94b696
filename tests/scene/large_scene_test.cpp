// The shipped scenes of 1,000 and 10,000 bodies through 600 frames against the plain all-pairs
// frame. The 1,000-body pile is compared with the plain frame at every frame. For the 10,000-body
// pile the plain pass takes seconds a frame, so every frame checks what the broad phase relies on
// (every pair whose boxes overlap, and every pair with a body no box describes, was tested) and
// the whole state is compared with the plain frame at the first and the last frame.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "geometry/segment_intersection.h"
#include "scene/collision_pass.h"
#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"
#include "scene/scene_threads.h"
#include "softbody/mouse_spring.h"
#include "tests/scene/plain_frame.h"
#include "window/framework_state.h"
#include "tests/scene/process_world.h"

namespace {

using Record = decltype(INTERSECTIONPOINT_);

SceneDescription Load(const char* name) {
  SceneDescription description;
  SceneFileError error;
  EXPECT_TRUE(LoadSceneFile(std::string(GELVA2D_SCENES_DIR) + "/" + name, description, error))
      << FormatSceneFileError(error);
  return description;
}

bool Same(const std::vector<GELVA2D_POLYGON>& plain, const Scene& scene) {
  return std::memcmp(static_cast<const void*>(plain.data()),
                     static_cast<const void*>(scene.storage.get()),
                     sizeof(GELVA2D_POLYGON) * plain.size()) == 0;
}

// A drag across the top of the world from frame 100 to 300.
void MouseFor(int frame, const SceneWorld& w) {
  const float t = (frame - 100) / 200.0f;
  SetSceneMouse(frame >= 100 && frame <= 300, w.min_x + (w.max_x - w.min_x) * t,
                w.max_y - (w.max_y - w.min_y) * 0.2f);
}

class LargeScene : public ::testing::Test {
 protected:
  void SetUp() override { InstallSceneMouse(); }
  void TearDown() override {
    LEFTMOUSEDOWN = false;
    MOUSESPRINGUNPROJECT = nullptr;
    SetSceneThreads(0);
  }
};

TEST_F(LargeScene, ThousandBodiesEqualThePlainFrameAtEveryFrame) {
  const SceneDescription description = Load("pile-1000.toml");
  Scene scene;
  BuildScene(scene, description);
  std::vector<GELVA2D_POLYGON> plain(scene.storage.get(),
                                     scene.storage.get() + description.bodies.size());
  int failures = 0;
  for (int frame = 1; frame <= 600 && failures < 3; ++frame) {
    SetSceneThreads(1 + frame % 3);
    MouseFor(frame, description.world);
    const Record start = INTERSECTIONPOINT_;
    PlainFrame(plain, description.world, scene.dragged);
    const Record plain_record = INTERSECTIONPOINT_;
    INTERSECTIONPOINT_ = start;
    StepInProcessWorld(scene);
    if (!Same(plain, scene) || std::memcmp(&plain_record, &INTERSECTIONPOINT_, sizeof start) != 0) {
      ++failures;
      ADD_FAILURE() << "frame " << frame;
    }
  }
  // The pile was in contact: the comparison covered collisions.
  EXPECT_GT(CandidatePairCount(scene.collisions), 500);
}

// Every pair the plain pass could see hit was among the pairs tested: both boxed with boxes
// overlapping, or one without a box.
void ExpectEveryTouchingPairTested(std::span<const GELVA2D_POLYGON> bodies,
                                   const std::vector<std::array<float, 5>>& boxes,
                                   const CollisionPassBuffers& pass, int frame, int& failures) {
  const std::int64_t count = static_cast<std::int64_t>(bodies.size());
  // The tested pairs of each body, in ascending order, as the pass keeps them.
  std::vector<std::int64_t> missing(static_cast<std::size_t>(count), 0);
  SceneParallelFor(count, 16, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
      auto tested = std::lower_bound(pass.pairs.begin(), pass.pairs.end(), i,
                                     [](const auto& pair, std::int64_t v) { return pair.i < v; });
      for (std::int64_t j = i + 1; j < count; ++j) {
        const auto& a = boxes[i];
        const auto& b = boxes[j];
        const bool must =
            a[4] == 0 || b[4] == 0 || !(a[2] < b[0] || a[0] > b[2] || a[3] < b[1] || a[1] > b[3]);
        while (tested != pass.pairs.end() && tested->i == i && tested->j < j) ++tested;
        const bool was = tested != pass.pairs.end() && tested->i == i && tested->j == j;
        if (must && !was) ++missing[i];
      }
    }
  });
  std::int64_t total = 0;
  for (std::int64_t m : missing) total += m;
  if (total != 0) {
    ++failures;
    ADD_FAILURE() << "frame " << frame << ": " << total << " pairs with overlapping boxes untested";
  }
}

TEST_F(LargeScene, TenThousandBodiesTestEveryPairThatCanTouchAndEqualThePlainFrame) {
  const SceneDescription description = Load("pile-10000.toml");
  Scene scene;
  BuildScene(scene, description);
  const std::int64_t count = static_cast<std::int64_t>(description.bodies.size());
  std::vector<std::array<float, 5>> boxes(static_cast<std::size_t>(count));
  int failures = 0;
  for (int frame = 1; frame <= 600 && failures < 3; ++frame) {
    MouseFor(frame, description.world);
    const bool compare = frame == 1 || frame == 600;
    std::vector<GELVA2D_POLYGON> plain;
    Record plain_record{}, start = INTERSECTIONPOINT_;
    if (compare) {
      plain.assign(scene.storage.get(), scene.storage.get() + count);
      PlainFrame(plain, description.world, scene.dragged);
      plain_record = INTERSECTIONPOINT_;
      INTERSECTIONPOINT_ = start;
    }
    for (std::int64_t i = 0; i < count; ++i) {
      auto& b = boxes[i];
      b[4] = GELVA2D_COLLISIONBOX(scene.storage[i].BODY, b[0], b[1], b[2], b[3]) ? 1.0f : 0.0f;
    }
    StepInProcessWorld(scene);
    ExpectEveryTouchingPairTested(scene.bodies(), boxes, scene.collisions, frame, failures);
    if (compare && (!Same(plain, scene) ||
                    std::memcmp(&plain_record, &INTERSECTIONPOINT_, sizeof start) != 0)) {
      ++failures;
      ADD_FAILURE() << "frame " << frame << " differs from the plain frame";
    }
  }
  EXPECT_GT(CandidatePairCount(scene.collisions), 5000);
}

}  // namespace
