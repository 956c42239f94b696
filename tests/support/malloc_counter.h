#pragma once
// Counts every call into the C heap (malloc, calloc, realloc, the aligned ones) of the whole
// program, its libraries included (the thread library's tasks, the C++ library's new), so that a
// test can show that some code runs without touching the heap on any thread. Link it only into
// test programs built without a sanitizer, which brings its own heap.

long MallocCount();
