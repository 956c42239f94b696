// The parallel loop of the frames on oneTBB.
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "scene/scene_threads.h"
#include "scene/scene_threads_internal.h"

namespace {

// The limit in force while a count is set; none for one a core.
std::unique_ptr<tbb::global_control> limit;

#if GELVA2D_THREAD_SANITIZER
// ThreadSanitizer sees only the synchronisation of code it instrumented, which oneTBB's own
// library is not: under it, the pieces run on a few threads of our own, handed their work under a
// mutex, so that what it checks is how the pieces share the data.
class SanitizedPool {
 public:
  ~SanitizedPool() = default;
  // Runs piece p of PIECES, [COUNT * p / PIECES, COUNT * (p + 1) / PIECES), for every p: the
  // first on the caller, the others on the pool's threads; returns when all are done.
  void Run(std::int64_t pieces, std::int64_t count, SceneRangeFunction body, void* context) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (static_cast<std::int64_t>(workers_.size()) < pieces - 1)
      workers_.emplace_back([this, index = workers_.size() + 1] { Serve(index); }).detach();
    job_ = {body, context, count, pieces};
    waiting_ = pieces - 1;
    ++generation_;
    start_.notify_all();
    lock.unlock();
    body(context, 0, count / pieces);
    lock.lock();
    done_.wait(lock, [this] { return waiting_ == 0; });
  }

 private:
  struct Job {
    SceneRangeFunction body;
    void* context;
    std::int64_t count, pieces;
  };

  void Serve(std::size_t index) {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      start_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      const Job job = job_;
      const auto p = static_cast<std::int64_t>(index);
      if (p >= job.pieces) continue;
      lock.unlock();
      job.body(job.context, job.count * p / job.pieces, job.count * (p + 1) / job.pieces);
      lock.lock();
      if (--waiting_ == 0) done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable start_, done_;
  std::vector<std::thread> workers_;
  Job job_{};
  std::int64_t waiting_ = 0;
  std::uint64_t generation_ = 0;

 public:
  static SanitizedPool& Instance() {
    static SanitizedPool* pool = new SanitizedPool;  // its threads live as long as the process
    return *pool;
  }
};
#endif

}  // namespace

void LimitSceneThreads(int threads) {
  limit.reset();
  if (threads > 0)
    limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                  static_cast<std::size_t>(threads));
}

bool SceneThreadsRunInParallel() {
  return true;
}

int SceneThreadCount() {
  return static_cast<int>(
      tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}

void SceneParallelForRanges(std::int64_t count, std::int64_t grain, SceneRangeFunction body,
                            void* context) {
  if (count <= 0) return;
  if (grain < 1) grain = 1;
  const int threads = SceneThreadCount();
  if (count <= grain || threads <= 1) {
    body(context, 0, count);
    return;
  }
#if GELVA2D_THREAD_SANITIZER
  const std::int64_t pieces = std::min<std::int64_t>(threads, (count + grain - 1) / grain);
  SanitizedPool::Instance().Run(pieces, count, body, context);
#else
  tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, count, static_cast<std::size_t>(grain)),
                    [=](const tbb::blocked_range<std::int64_t>& range) {
                      body(context, range.begin(), range.end());
                    });
#endif
}
