// X11 headers (Xlib, its extensions, GLX) are included only by the x11_ and glx_ files of
// window/platform/: everything else, headers included, compiles without them. Tests, which
// drive X servers themselves, are not part of the program and are not checked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool MayIncludeX11(const fs::path& relative) {
  const std::string file = relative.filename().string();
  return relative.parent_path() == fs::path("window/platform") &&
         (file.starts_with("x11_") || file.starts_with("glx_"));
}

bool IsProgramSource(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  if (first == "tests" || first.starts_with("build") || first.starts_with(".")) return false;
  const std::string extension = relative.extension().string();
  return extension == ".cpp" || extension == ".h";
}

TEST(X11Headers, OnlyTheX11AndGlxFilesOfThePlatformIncludeThem) {
  const fs::path root = GELVA2D_SOURCE_DIR;
  const std::regex x11_include(R"(^\s*#\s*include\s*[<"](X11/|GL/glx))");
  std::vector<std::string> offenders;
  std::size_t checked = 0;
  for (auto entry = fs::recursive_directory_iterator(root);
       entry != fs::recursive_directory_iterator(); ++entry) {
    const fs::path relative = fs::relative(entry->path(), root);
    if (entry->is_directory() &&
        (relative.string().starts_with("build") || relative.string().starts_with("."))) {
      entry.disable_recursion_pending();
      continue;
    }
    if (!entry->is_regular_file() || !IsProgramSource(relative)) continue;
    ++checked;
    std::ifstream in(entry->path());
    for (std::string line; std::getline(in, line);) {
      if (std::regex_search(line, x11_include) && !MayIncludeX11(relative))
        offenders.push_back(relative.string() + ": " + line);
    }
  }
  EXPECT_GT(checked, 50u) << "the source tree was not found at " << root;
  EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

}  // namespace
