#pragma once
// Counts every operator new in a test program that links the allocation counter library, so that
// a test can show that some code runs without touching the heap.

long AllocationCount();
