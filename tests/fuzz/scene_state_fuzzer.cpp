// libFuzzer target: any bytes through the state-file reader, and a scene it accepts stepped a few
// frames. Inputs of an even length are first sealed with a right checksum (their last four
// bytes), so that the fuzzer reaches past the checksum into the contents. An accepted file must
// write back as the same bytes and step without touching memory outside its bodies' arrays; a
// refused one must say why and leave the caller's scene as it was.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "scene/scene_mouse.h"
#include "scene/scene_state_file.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> bytes(data, data + size);
  if (size >= 4 && size % 2 == 0) {
    const auto crc =
        static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(size - 4)));
    for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<unsigned char>(crc >> (8 * i));
  }
  InstallSceneMouse();
  Scene scene;
  scene.frame = -7;  // a mark: a refused file must leave it
  const std::string error = SceneFromStateBytes(bytes, scene);
  if (!error.empty()) {
    Check(scene.frame == -7 && scene.bodies().empty());
    return 0;
  }
  Check(SceneStateBytes(scene) == bytes);
  SetSceneMouse(scene, true, 0.5f, 0.5f);
  for (int frame = 0; frame < 3; ++frame) StepScene(scene);
  return 0;
}
