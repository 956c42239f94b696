#!/usr/bin/env bash
# Builds one of the libFuzzer targets of tests/fuzz with clang, AddressSanitizer and UBSan:
#   scripts/build-fuzzer.sh NAME OUTPUT_FILE
# NAME is dib_region (the DIB reader and the bitmap-to-region scan), cursor_file (the
# cursor-file reader), scene_file (the scene-file reader, with toml++ compiled in so that the
# fuzzer sees inside the parser too) or scene_state (the state-file reader, and the frames of
# the scenes it accepts).
set -euo pipefail
name=${1:?fuzzer name} out=${2:?output file}
defines=()
root=$(cd "$(dirname "$0")/.." && pwd)
case $name in
  dib_region)
    sources=(window/platform/gdi/objects.cpp window/platform/gdi/bitmap.cpp
      window/platform/gdi/palette.cpp window/platform/gdi/region.cpp
      window/platform/gdi/global_memory.cpp window/platform/files/dib_reader.cpp
      window/platform/files/file_bytes.cpp imagebutton/bitmap_region.cpp imagebutton/region_rows.cpp
      support/fatal.cpp)
    packages=(pixman-1)
    ;;
  cursor_file)
    sources=(window/platform/files/cursor_file.cpp window/platform/files/dib_reader.cpp)
    packages=(libpng)
    ;;
  scene_file)
    sources=(scene/scene_file.cpp scene/scene_description.cpp support/fatal.cpp)
    packages=()
    # As the shipped library is built: without toml++'s debug assertions, one of which stops at
    # a key starting with a character such as '&', which the parser then refuses as it should.
    defines=(-DTOML_HEADER_ONLY=1 -DNDEBUG)
    ;;
  scene_state)
    sources=(scene/scene_state_file.cpp scene/scene.cpp scene/scene_description.cpp
      scene/scene_world_state.cpp scene/scene_mouse.cpp scene/scene_grab.cpp scene/blow_up.cpp
      scene/collision_pass.cpp scene/scene_threads.cpp scene/scene_parallel_serial.cpp
      softbody/closest_point.cpp softbody/collision.cpp softbody/extended_arithmetic.cpp
      softbody/forces.cpp softbody/integration.cpp softbody/mouse_spring.cpp
      softbody/polygon_construction.cpp softbody/ring_collision.cpp softbody/ring_point_extended.cpp
      softbody/world.cpp geometry/segment_intersection.cpp geometry/vector.cpp
      window/framework_state.cpp support/output_file.cpp support/fatal.cpp)
    packages=(zlib)
    ;;
  *)
    echo "build-fuzzer: no fuzzer named $name" >&2
    exit 2
    ;;
esac
mkdir -p "$(dirname "$out")"
launcher=$(command -v ccache || true)
$launcher clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Wall -Wextra -Werror -I"$root" "${defines[@]}" ${packages[@]:+$(pkg-config --cflags "${packages[@]}")} \
  "$root/tests/fuzz/${name}_fuzzer.cpp" "${sources[@]/#/$root/}" \
  ${packages[@]:+$(pkg-config --libs "${packages[@]}")} -o "$out"
