/*
 * Holds the one process-wide thread setting and reads counts from text. The parsers only fill the
 * caller's variable; a count takes effect once it is passed to SetSceneThreads, which clamps it,
 * stores it and hands it to LimitSceneThreads.
 */
#include "scene/scene_threads.h"

#include <cstdlib>
#include <cstring>

#include "scene/scene_threads_internal.h"

namespace {

constexpr int MAX_THREADS = 1024;

int setting = 0;

}  // namespace

void SetSceneThreads(int threads) {
  if (threads < 0) threads = 0;
  if (threads > MAX_THREADS) threads = MAX_THREADS;
  setting = threads;
  LimitSceneThreads(threads);
}

int SceneThreadSetting() {
  return setting;
}

bool ParseSceneThreads(const char* text, int& threads) {
  // With at most four characters the sum stays at 9999 or below, so it cannot overflow before the
  // range check: "0016" gives 16, but "01024" is refused.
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
