#pragma once
// Between the thread setting (scene_threads.cpp) and the parallel loop the build chose: oneTBB
// (scene_parallel_tbb.cpp), or one thread (scene_parallel_serial.cpp).

// Called with every new setting (0: one thread a core).
void LimitSceneThreads(int threads);
