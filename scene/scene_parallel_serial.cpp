// The parallel loop of builds that have one thread (the browser's page): every piece runs in
// order in the caller, which is what the threaded loop gives on one thread.
#include "scene/scene_threads.h"
#include "scene/scene_threads_internal.h"

void LimitSceneThreads(int /*threads*/) {}

bool SceneThreadsRunInParallel() {
  return false;
}

int SceneThreadCount() {
  return 1;
}

void SceneParallelForRanges(std::int64_t count, std::int64_t /*grain*/, SceneRangeFunction body,
                            void* context) {
  if (count <= 0) return;
  body(context, 0, count);
}
