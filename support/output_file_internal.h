#pragma once
// The system calls through which output files are written, replaceable by tests that record
// their order or make one of them fail. Not installed.

#include <sys/types.h>

// Seen by output_file.cpp and the tests only: not exported from a shared library.
#pragma GCC visibility push(hidden)

struct OutputFileCalls {
  ssize_t (*write)(int fd, const void* bytes, size_t size);
  int (*fsync)(int fd);  // the file's and its folder's
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
};

// The real calls unless a test has changed them.
extern OutputFileCalls output_file_calls;

#pragma GCC visibility pop
