#include "scene/scene_threads.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int MAX_THREADS = 1024;

int setting = 0;
// The limit in force while a count is set; none for one a core.
std::unique_ptr<tbb::global_control> limit;

}  // namespace

void SetSceneThreads(int threads) {
  if (threads < 0) threads = 0;
  if (threads > MAX_THREADS) threads = MAX_THREADS;
  setting = threads;
  limit.reset();
  if (threads > 0)
    limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                  static_cast<std::size_t>(threads));
}

int SceneThreadSetting() {
  return setting;
}

int SceneThreadCount() {
  return static_cast<int>(
      tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}

bool ParseSceneThreads(const char* text, int& threads) {
  if (text == nullptr || *text == '\0' || std::strlen(text) > 4) return false;
  int value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return false;
    value = value * 10 + (*c - '0');
  }
  if (value > MAX_THREADS) return false;
  threads = value;
  return true;
}

bool SceneThreadsFromEnvironment(int& threads, std::string& error) {
  const char* text = std::getenv("GELVA2D_THREADS");
  if (text == nullptr || *text == '\0') {
    threads = 0;
    return true;
  }
  if (ParseSceneThreads(text, threads)) return true;
  error = std::string("GELVA2D_THREADS must be a whole number from 0 (one thread a core) to ") +
          std::to_string(MAX_THREADS) + ", not '" + text + "'";
  return false;
}

void SceneParallelForRanges(std::int64_t count, std::int64_t grain, SceneRangeFunction body,
                            void* context) {
  if (count <= 0) return;
  if (grain < 1) grain = 1;
  if (count <= grain || SceneThreadCount() <= 1) {
    body(context, 0, count);
    return;
  }
  tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, count, static_cast<std::size_t>(grain)),
                    [=](const tbb::blocked_range<std::int64_t>& range) {
                      body(context, range.begin(), range.end());
                    });
}
