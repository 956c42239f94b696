#pragma once
// Between the thread setting (scene_threads.cpp) and the parallel loop the build chose: oneTBB
// (scene_parallel_tbb.cpp), or one thread (scene_parallel_serial.cpp).

// Shared between the library's files only: not exported from the shared library.
#pragma GCC visibility push(hidden)

// Called with every new setting (0: one thread a core).
void LimitSceneThreads(int threads);

#pragma GCC visibility pop
