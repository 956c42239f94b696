// libFuzzer target: any bytes through the scene-file reader. A text it accepts must be a sound
// scene (the checks for scenes made in code pass, the body limit holds); one it refuses must say
// where, and leave the caller's scene as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scene/scene_file.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SceneDescription scene;
  scene.world.gravity = 123.0f;  // a mark: a refused text must leave it
  SceneFileError error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (ParseSceneText(text, "fuzz.toml", scene, error)) {
    Check(CheckSceneDescription(scene).empty());
    Check(static_cast<std::int64_t>(scene.bodies.size()) <= SCENE_MAX_BODIES);
  } else {
    Check(error.line >= 1 && error.column >= 1 && !error.message.empty());
    Check(scene.world.gravity == 123.0f && scene.bodies.empty());
  }
  return 0;
}
