// X11 headers (Xlib, its extensions, GLX) are included only by the files of
// window/platform/x11/: everything else, headers included, compiles without them. Tests, which
// drive X servers themselves, are not part of the program and are not checked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool MayIncludeX11(const fs::path& relative) {
  return relative.parent_path() == fs::path("window/platform/x11");
}

// "#include <X11/...>" or "#include <GL/glx.h>", spaces allowed where the preprocessor allows them.
bool IncludesX11(std::string_view line) {
  auto skip_spaces = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skip_spaces();
  if (!line.starts_with("#")) return false;
  line.remove_prefix(1);
  skip_spaces();
  if (!line.starts_with("include")) return false;
  line.remove_prefix(7);
  skip_spaces();
  if (line.empty() || (line.front() != '<' && line.front() != '"')) return false;
  line.remove_prefix(1);
  return line.starts_with("X11/") || line.starts_with("GL/glx");
}

bool IsProgramSource(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  if (first == "tests" || first.starts_with("build") || first.starts_with(".")) return false;
  const std::string extension = relative.extension().string();
  return extension == ".cpp" || extension == ".h";
}

TEST(X11Headers, OnlyTheX11PartOfThePlatformIncludesThem) {
  const fs::path root = GELVA2D_SOURCE_DIR;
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
      if (IncludesX11(line) && !MayIncludeX11(relative))
        offenders.push_back(relative.string() + ": " + line);
    }
  }
  EXPECT_GT(checked, 50u) << "the source tree was not found at " << root;
  EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

}  // namespace
