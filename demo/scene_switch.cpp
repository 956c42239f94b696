#include "demo/scene_switch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "demo/demo.h"
#include "demo/testbed.h"

std::string SCENESFOLDER;

std::vector<std::string> SceneFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code kind_error;
    if (entry.path().extension() == ".toml" && !entry.is_directory(kind_error))
      files.push_back(entry.path().string());
  }
  // By name: the folder's part is the same for all.
  std::sort(files.begin(), files.end());
  return files;
}

bool SwitchScene(int steps) {
  // Where the running scene stands: its file, or demo.toml for the demo's own world.
  const std::filesystem::path current = SCENEFILE != nullptr
                                            ? std::filesystem::path(SCENEFILE)
                                            : std::filesystem::path(SCENESFOLDER) / "demo.toml";
  const std::string folder = current.parent_path().empty() ? "." : current.parent_path().string();
  const std::vector<std::string> files = SceneFilesIn(folder);
  if (files.empty()) {
    std::fprintf(stderr, "gelva2d-demo: no scene files in %s\n", folder.c_str());
    return false;
  }
  // Its place among them. A name that is not among them (a file since removed) stands in the
  // gap before the first name after it.
  const std::string name = current.filename().string();
  const auto after = std::lower_bound(
      files.begin(), files.end(), name, [](const std::string& path, const std::string& wanted) {
        return std::filesystem::path(path).filename().string() < wanted;
      });
  const long count = static_cast<long>(files.size());
  const long gap = after - files.begin();
  const bool present =
      after != files.end() && std::filesystem::path(*after).filename().string() == name;
  // The place the steps count from: the file itself, or the side of the gap they leave from.
  const long start = present ? gap : (steps > 0 ? gap - 1 : gap);
  for (long tried = 1; tried <= count; ++tried) {
    const long place = ((start + tried * steps) % count + count) % count;
    if (present && place == gap) break;  // round to the running file: no other one loads
    const std::string& candidate = files[static_cast<std::size_t>(place)];
    if (OpenSceneFile(candidate.c_str())) return true;
  }
  return false;
}

std::string FindInstalledScenes() {
  std::error_code self_error;
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", self_error).parent_path();
  std::vector<std::filesystem::path> candidates = {program / ".." / "share" / "gelva2d" / "scenes",
                                                   GELVA2D_SCENES_DATA_DIR};
  // A program in the build tree: the scenes of the source tree it was built from.
  std::error_code error;
  if (std::filesystem::equivalent(program, GELVA2D_BUILD_PROGRAM_DIR, error))
    candidates.insert(candidates.begin(), GELVA2D_SOURCE_SCENES_DIR);
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code exists_error;
    if (std::filesystem::exists(candidate / "demo.toml", exists_error))
      return candidate.lexically_normal().string();
  }
  return "";
}
