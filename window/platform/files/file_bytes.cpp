// Reading a whole file into memory, its size checked before anything is allocated.

#include "window/platform/files/file_bytes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <new>

bool ReadWholeFile(const char* name, std::vector<unsigned char>& bytes, std::size_t max_bytes) {
  bytes.clear();
  if (name == nullptr) {
    errno = ENOENT;
    return false;
  }
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return false;
  // A folder opens, and would seem endless: say what it is.
  struct stat info {};
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return false;
  }
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok && static_cast<unsigned long>(size) > max_bytes) {
    errno = EFBIG;
    ok = false;
  }
  if (ok) {
    try {
      bytes.resize(static_cast<std::size_t>(size));
      if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        errno = EIO;
        ok = false;
      }
    } catch (const std::bad_alloc&) {
      errno = ENOMEM;
      ok = false;
    }
  }
  const int saved = errno;
  std::fclose(file);
  errno = saved;
  if (!ok) bytes.clear();
  return ok;
}
