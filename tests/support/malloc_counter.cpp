/*
 * Each allocating function here adds one to a shared counter before glibc's heap serves the
 * request, while free goes uncounted, so the difference between two MallocCount readings is the
 * number of such calls in between.
 */
#include "tests/support/malloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

// glibc's own heap under its internal names: these definitions take the place of the public
// ones for every library of the process.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
std::atomic<long> g_calls{0};
void Count() {
  // Relaxed order loses no increment between threads; it just gives no ordering for other memory.
  g_calls.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

long MallocCount() {
  return g_calls.load(std::memory_order_relaxed);
}

extern "C" {
void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
  Count();
  return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count();
  // Goes straight to glibc rather than through memalign above, which would count the call twice.
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
  Count();
  void* pointer = __libc_memalign(alignment, size);
  // Failure is reported by the return value, and *result stays as it was.
  if (pointer == nullptr) return ENOMEM;
  *result = pointer;
  return 0;
}
void free(void* pointer) {
  __libc_free(pointer);
}
}
