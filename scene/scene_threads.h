#pragma once
// How many threads a scene's frames use, and the parallel loop they run through (oneTBB). Work
// split over threads writes only what each piece owns, so every thread count gives the same bits.

#include <cstdint>
#include <string>
#include <type_traits>

// Threads for the frames from now on: 1 for none beside the caller's, 0 (the default) for one a
// core. Counts above the number of cores are allowed and honoured.
void SetSceneThreads(int threads);

// The count SetSceneThreads was given last (0: one a core).
int SceneThreadSetting();

// How many threads a parallel loop may use now.
int SceneThreadCount();

// False in a build whose frames run on one thread whatever the setting (the WebAssembly build):
// the setting is still taken and checked, and has no effect.
bool SceneThreadsRunInParallel();

// The setting in the environment variable GELVA2D_THREADS: true with THREADS set when it is unset
// (0) or a whole number from 0 to 1024; false with a message for the user otherwise.
bool SceneThreadsFromEnvironment(int& threads, std::string& error);

// Parses a thread count given as text ("0" to "1024"); false when it is not one.
bool ParseSceneThreads(const char* text, int& threads);

// Calls BODY(begin, end) on pieces of [0, COUNT) of at least GRAIN items, on as many threads as
// the setting allows; returns when every piece is done. On one thread it runs in order in the
// caller. Allocates nothing of its own.
using SceneRangeFunction = void (*)(void* context, std::int64_t begin, std::int64_t end);
void SceneParallelForRanges(std::int64_t count, std::int64_t grain, SceneRangeFunction body,
                            void* context);

template <typename Body>
void SceneParallelFor(std::int64_t count, std::int64_t grain, Body&& body) {
  SceneParallelForRanges(
      count, grain,
      [](void* context, std::int64_t begin, std::int64_t end) {
        (*static_cast<std::remove_reference_t<Body>*>(context))(begin, end);
      },
      &body);
}
