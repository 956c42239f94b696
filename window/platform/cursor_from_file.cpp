// Cursors read from cursor files. The pictures are decoded here, without the window system; the
// window system makes its cursor from them when a window first shows it.

#include "window/platform/cursor_from_file.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "window/platform/files/cursor_file.h"
#include "window/platform/files/file_bytes.h"
#include "window/platform/platform_error.h"
#include "window/platform/platform_state.h"

namespace {

// Real cursor files are a few hundred kilobytes at most.
constexpr std::size_t kMaxCursorFileBytes = std::size_t{64} << 20;

}  // namespace

HCURSOR LoadCursorFromFileA(const char* file_name) {
  if (file_name == nullptr || file_name[0] == '\0') {
    SetPlatformError("LoadCursorFromFileA: no file name");
    return nullptr;
  }
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(file_name, bytes, kMaxCursorFileBytes)) {
    SetPlatformError("LoadCursorFromFileA: \"%s\": %s", file_name, std::strerror(errno));
    return nullptr;
  }
  try {
    auto cursor = std::make_unique<PlatformIcon>();
    if (!ReadCursorFile(bytes, cursor->pictures)) {
      SetPlatformError(
          "LoadCursorFromFileA: \"%s\" is not a cursor, icon or animated-cursor file "
          "that can be read",
          file_name);
      return nullptr;
    }
    Platform().file_cursors.push_back(std::move(cursor));
    return Platform().file_cursors.back().get();
  } catch (const std::bad_alloc&) {
    SetPlatformError("LoadCursorFromFileA: \"%s\": out of memory", file_name);
    return nullptr;
  }
}
