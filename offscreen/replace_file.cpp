/*
 * Data goes to a hidden sibling of the target, and a rename puts it in place, so whoever opens the
 * final name finds the old file or the finished one. BeginReplacingFile makes the sibling, the
 * caller fills and closes fd, and then CommitReplacingFile or AbandonReplacingFile settles it.
 * Both clear temp_path, and an empty one means that there is nothing to remove.
 */
#include "offscreen/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The process's umask, read once: mkstemp makes files readable by their owner only, while a
// picture should get the permissions any other new file would.
mode_t CurrentUmask() {
  static const mode_t mask = [] {
    // umask can be read only by setting it, so it is zero for a moment and then put back.
    const mode_t m = umask(0);
    umask(m);
    return m;
  }();
  return mask;
}
}  // namespace

std::string FileError(const std::string& path, const char* what) {
  return path + ": " + what + ": " + std::strerror(errno);
}

std::string BeginReplacingFile(const std::string& path, ReplacingFile& file) {
  const std::size_t slash = path.rfind('/');
  // The directory keeps its slash: out/a.png gives the pattern out/.a.png.XXXXXX, on the same file
  // system, as rename needs.
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  file.final_path = path;
  file.temp_path = dir + "." + name + ".XXXXXX";
  std::vector<char> pattern(file.temp_path.begin(), file.temp_path.end());
  pattern.push_back('\0');
  CurrentUmask();
  file.fd = mkstemp(pattern.data());
  if (file.fd < 0) {
    const std::string error = FileError(path, "cannot be written");
    file.temp_path.clear();
    return error;
  }
  file.temp_path = pattern.data();
  return "";
}

std::string CommitReplacingFile(ReplacingFile& file) {
  file.fd = -1;
  std::string error;
  if (chmod(file.temp_path.c_str(), 0666 & ~CurrentUmask()) != 0)
    error = FileError(file.final_path, "cannot set its permissions");
  else if (rename(file.temp_path.c_str(), file.final_path.c_str()) != 0)
    error = FileError(file.final_path, "cannot be replaced");
  if (!error.empty()) unlink(file.temp_path.c_str());
  file.temp_path.clear();
  return error;
}

void AbandonReplacingFile(ReplacingFile& file) {
  file.fd = -1;
  if (!file.temp_path.empty()) unlink(file.temp_path.c_str());
  file.temp_path.clear();
}
