// A running scene of many bodies touches the heap in no frame, on any thread: the collision
// pass's working memory, the thread pool's tasks and everything else are in place after the
// first frames. Counted at malloc itself, so that the thread library's allocations count too.

#include <gtest/gtest.h>

#include <string>

#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/scene_mouse.h"
#include "scene/scene_threads.h"
#include "tests/support/case_name.h"
#include "tests/support/malloc_counter.h"
#include "window/framework_state.h"

namespace {

struct HeapCase {
  const char* name;
  int threads;
};

void PrintTo(const HeapCase& c, std::ostream* os) {
  *os << c.name;
}

class SceneHeap : public ::testing::TestWithParam<HeapCase> {
 protected:
  void TearDown() override {
    SetSceneThreads(0);
    LEFTMOUSEDOWN = false;
  }
};

TEST_P(SceneHeap, FramesOfTheThousandBodyPileAllocateNothing) {
  SceneDescription description;
  SceneFileError error;
  ASSERT_TRUE(LoadSceneFile(GELVA2D_SCENES_DIR "/pile-1000.toml", description, error))
      << FormatSceneFileError(error);
  // The counter sees the heap at all.
  const long probe = MallocCount();
  delete new std::string(100, 'x');
  ASSERT_GT(MallocCount(), probe);
  SetSceneThreads(GetParam().threads);
  InstallSceneMouse();
  Scene scene;
  BuildScene(scene, description);
  // The first frames size the working memory; bodies falling into contact need more of it. The
  // top rows land after about 300 frames, and the pile has packed by 600.
  for (int frame = 0; frame < 600; ++frame) StepScene(scene);
  const long before = MallocCount();
  for (int frame = 0; frame < 100; ++frame) {
    // A drag now and then, as a program would do between frames.
    SetSceneMouse(scene, frame % 40 < 20, 0.0f, 10.0f);
    StepScene(scene);
  }
  EXPECT_EQ(MallocCount() - before, 0);
  EXPECT_GT(CandidatePairCount(scene.collisions), 500) << "the pile is in contact";
}

INSTANTIATE_TEST_SUITE_P(Threads, SceneHeap,
                         ::testing::Values(HeapCase{"OneThread", 1}, HeapCase{"EveryCore", 0},
                                           HeapCase{"ThreeThreads", 3}),
                         CaseName());

}  // namespace
