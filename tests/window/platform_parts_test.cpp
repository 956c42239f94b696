// The platform's parts include one another in one direction only, x11 -> core -> gdi -> files,
// and web -> core likewise: a file includes headers of its own part and of the parts below it.
// The two window-system parts (X11 on the desktop, web in the browser) stand side by side: neither
// includes the other. X11 headers (Xlib, its extensions, GLX) are included only by the files of
// window/platform/x11/, Emscripten's by those of window/platform/web/ and of the page's folder
// web/; the window-system parts' own headers are theirs alone, and the rest of the program
// reaches the platform through the core's headers.
// An internal header (internal.h, *_internal.h) belongs to its folder. Tests, which drive X
// servers and look inside the parts, are not part of the program and are not checked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/case_name.h"

namespace {

namespace fs = std::filesystem;

// The parts from the bottom up; kNone for a file outside window/platform/, kUnknown for one in a
// folder of window/platform/ that is no part.
enum class Part { kNone, kUnknown, kFiles, kGdi, kCore, kX11, kWeb };

bool IsWindowSystem(Part part) {
  return part == Part::kX11 || part == Part::kWeb;
}

Part PartOf(const fs::path& relative) {
  const std::string path = relative.generic_string();
  if (!path.starts_with("window/platform/")) return Part::kNone;
  if (relative.parent_path() == "window/platform") return Part::kCore;
  if (path.starts_with("window/platform/x11/")) return Part::kX11;
  if (path.starts_with("window/platform/web/")) return Part::kWeb;
  if (path.starts_with("window/platform/gdi/")) return Part::kGdi;
  if (path.starts_with("window/platform/files/")) return Part::kFiles;
  return Part::kUnknown;
}

bool IsInternalHeader(const fs::path& header) {
  const std::string name = header.filename().string();
  return name == "internal.h" || name.ends_with("_internal.h");
}

// Why `file` may not include the project header `header` (both from the source root); "" when
// it may.
std::string IncludeProblem(const fs::path& file, const fs::path& header) {
  const Part from = PartOf(file);
  const Part to = PartOf(header);
  if (from == Part::kUnknown) return "a file of window/platform/ outside the four parts";
  if (to == Part::kUnknown) return "a header of window/platform/ outside the four parts";
  if (to == Part::kNone) return "";
  if (IsInternalHeader(header) && header.parent_path() != file.parent_path())
    return "an internal header of another folder";
  if (IsWindowSystem(to) && from != to) {
    if (IsWindowSystem(from)) return "a header of the other window-system part";
    return to == Part::kX11 ? "a header of the platform's X11 part outside it"
                            : "a header of the platform's web part outside it";
  }
  if (from != Part::kNone && to > from) return "a header of a part above its own";
  return "";
}

// What follows "#include" on a line, from its '<' or '"'; "" for any other line. Spaces are
// allowed where the preprocessor allows them.
std::string_view IncludeTarget(std::string_view line) {
  auto skip_spaces = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skip_spaces();
  if (!line.starts_with("#")) return {};
  line.remove_prefix(1);
  skip_spaces();
  if (!line.starts_with("include")) return {};
  line.remove_prefix(7);
  skip_spaces();
  if (line.empty() || (line.front() != '<' && line.front() != '"')) return {};
  return line;
}

// The path of `#include "path"`; "" for any other line.
std::string QuotedInclude(std::string_view line) {
  std::string_view target = IncludeTarget(line);
  if (!target.starts_with('"')) return "";
  target.remove_prefix(1);
  return std::string(target.substr(0, target.find('"')));
}

// "#include <X11/...>" or "#include <GL/glx.h>".
bool IncludesX11(std::string_view line) {
  std::string_view target = IncludeTarget(line);
  if (target.empty()) return false;
  target.remove_prefix(1);
  return target.starts_with("X11/") || target.starts_with("GL/glx");
}

// "#include <emscripten.h>", "<emscripten/...>" or "<webgl/...>".
bool IncludesEmscripten(std::string_view line) {
  std::string_view target = IncludeTarget(line);
  if (target.empty()) return false;
  target.remove_prefix(1);
  return target.starts_with("emscripten") || target.starts_with("webgl/");
}

bool IsProgramSource(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  if (first == "tests" || first.starts_with("build") || first.starts_with(".")) return false;
  const std::string extension = relative.extension().string();
  return extension == ".cpp" || extension == ".h";
}

struct SourceLine {
  fs::path file;  // from the source root
  std::string text;
};

// Every line of every program source (.cpp and .h outside tests/ and the build folders).
std::vector<SourceLine> ProgramSourceLines() {
  const fs::path root = GELVA2D_SOURCE_DIR;
  std::vector<SourceLine> lines;
  for (auto entry = fs::recursive_directory_iterator(root);
       entry != fs::recursive_directory_iterator(); ++entry) {
    const fs::path relative = fs::relative(entry->path(), root);
    if (entry->is_directory() &&
        (relative.string().starts_with("build") || relative.string().starts_with("."))) {
      entry.disable_recursion_pending();
      continue;
    }
    if (!entry->is_regular_file() || !IsProgramSource(relative)) continue;
    std::ifstream in(entry->path());
    for (std::string line; std::getline(in, line);) lines.push_back({relative, line});
  }
  return lines;
}

// The files of the tree that the tests below read, so that an empty scan cannot pass.
std::size_t FileCount(const std::vector<SourceLine>& lines) {
  std::size_t files = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (i == 0 || lines[i].file != lines[i - 1].file) ++files;
  return files;
}

TEST(X11Headers, OnlyTheX11PartOfThePlatformIncludesThem) {
  const std::vector<SourceLine> lines = ProgramSourceLines();
  std::vector<std::string> offenders;
  for (const SourceLine& line : lines) {
    if (IncludesX11(line.text) && PartOf(line.file) != Part::kX11)
      offenders.push_back(line.file.string() + ": " + line.text);
  }
  EXPECT_GT(FileCount(lines), 50u) << "the source tree was not found at " << GELVA2D_SOURCE_DIR;
  EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

TEST(EmscriptenHeaders, OnlyTheBrowserSideIncludesThem) {
  const std::vector<SourceLine> lines = ProgramSourceLines();
  std::vector<std::string> offenders;
  std::size_t browser_includes = 0;
  for (const SourceLine& line : lines) {
    if (!IncludesEmscripten(line.text)) continue;
    const bool browser_side = PartOf(line.file) == Part::kWeb || *line.file.begin() == "web";
    if (browser_side)
      ++browser_includes;
    else
      offenders.push_back(line.file.string() + ": " + line.text);
  }
  EXPECT_GT(browser_includes, 5u) << "the browser side's includes were not found";
  EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

TEST(PlatformParts, EveryIncludeKeepsToTheOrderOfTheParts) {
  const std::vector<SourceLine> lines = ProgramSourceLines();
  std::vector<std::string> offenders;
  std::size_t platform_includes = 0;
  for (const SourceLine& line : lines) {
    const std::string header = QuotedInclude(line.text);
    if (header.empty()) continue;
    if (header.starts_with("window/platform/")) ++platform_includes;
    const std::string problem = IncludeProblem(line.file, header);
    if (!problem.empty())
      offenders.push_back(line.file.string() + ": " + line.text + " (" + problem + ")");
  }
  EXPECT_GT(platform_includes, 100u) << "the platform's includes were not found";
  EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

// The rule itself, on includes the tree has and includes it must not have.
struct IncludeCase {
  const char* name;
  const char* file;
  const char* header;
  bool allowed;
};

void PrintTo(const IncludeCase& c, std::ostream* out) {
  *out << c.name;
}

class IncludeRule : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeRule, AllowsOnlyIncludesDownwardsAndWithinAPart) {
  const IncludeCase& c = GetParam();
  const std::string problem = IncludeProblem(c.file, c.header);
  EXPECT_EQ(problem.empty(), c.allowed) << c.file << " including " << c.header << ": " << problem;
}

const IncludeCase kIncludeCases[] = {
    {"CoreIncludesCore", "window/platform/platform_window.cpp", "window/platform/message_queue.h",
     true},
    {"CoreIncludesGdi", "window/platform/platform_state.cpp", "window/platform/gdi/objects.h",
     true},
    {"CoreIncludesFiles", "window/platform/cursor_from_file.cpp",
     "window/platform/files/cursor_file.h", true},
    {"GdiIncludesFiles", "window/platform/gdi/bitmap.cpp", "window/platform/files/dib_reader.h",
     true},
    {"X11IncludesCore", "window/platform/x11/window.cpp", "window/platform/native_window.h", true},
    {"X11IncludesItsInternalHeader", "window/platform/x11/mouse.cpp",
     "window/platform/x11/internal.h", true},
    {"GdiIncludesItsInternalHeader", "window/platform/gdi/region.cpp",
     "window/platform/gdi/internal.h", true},
    {"FrameworkIncludesCore", "window/frame_loop.cpp", "window/platform/message_queue.h", true},
    {"ImageButtonIncludesGdi", "imagebutton/hover_button.cpp", "window/platform/gdi/region.h",
     true},
    {"FrameworkIncludesItself", "window/frame_loop.cpp", "window/frame_loop.h", true},
    {"GdiIncludesCore", "window/platform/gdi/types.h", "window/platform/types.h", false},
    {"FilesIncludesGdi", "window/platform/files/dib_reader.cpp", "window/platform/gdi/types.h",
     false},
    {"FilesIncludesCore", "window/platform/files/cursor_file.cpp",
     "window/platform/platform_error.h", false},
    {"CoreIncludesX11", "window/platform/platform_window.cpp", "window/platform/x11/text.h", false},
    {"GdiIncludesX11", "window/platform/gdi/region.cpp", "window/platform/x11/internal.h", false},
    {"FrameworkIncludesX11", "window/window_lifecycle.cpp", "window/platform/x11/internal.h",
     false},
    {"CoreIncludesInternalHeaderOfGdi", "window/platform/window_painting.cpp",
     "window/platform/gdi/internal.h", false},
    {"ImageButtonIncludesInternalHeaderOfFiles", "imagebutton/bitmap_region.cpp",
     "window/platform/files/byte_reader_internal.h", false},
    {"WebIncludesCore", "window/platform/web/window.cpp", "window/platform/native_window.h",
     true},
    {"WebIncludesItsInternalHeader", "window/platform/web/mouse.cpp",
     "window/platform/web/internal.h", true},
    {"WebGLIncludesItsOwn", "window/platform/web/gl/gl_entry_points.cpp",
     "window/platform/web/gl/fixed_function.h", true},
    {"WebIncludesX11", "window/platform/web/events.cpp", "window/platform/x11/internal.h", false},
    {"X11IncludesWeb", "window/platform/x11/events.cpp", "window/platform/web/dom_keys.h", false},
    {"CoreIncludesWeb", "window/platform/message_queue.cpp", "window/platform/web/internal.h",
     false},
    {"DemoIncludesWeb", "demo/main.cpp", "window/platform/web/dom_keys.h", false},
    {"FileInAFolderThatIsNoPart", "window/platform/extra/monitor.cpp", "window/platform/types.h",
     false},
    {"HeaderInAFolderThatIsNoPart", "window/platform/platform_window.cpp",
     "window/platform/extra/monitor.h", false},
};

INSTANTIATE_TEST_SUITE_P(Includes, IncludeRule, testing::ValuesIn(kIncludeCases), CaseName{});

}  // namespace
