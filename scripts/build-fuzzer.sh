#!/usr/bin/env bash
# Builds the libFuzzer target over the DIB reader and the bitmap-to-region scan with clang,
# AddressSanitizer and UBSan: scripts/build-fuzzer.sh OUTPUT_FILE
set -euo pipefail
out=${1:?output file}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$(dirname "$out")"
launcher=$(command -v ccache || true)
$launcher clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Wall -Wextra -Werror -I"$root" $(pkg-config --cflags pixman-1) \
  "$root/tests/fuzz/dib_region_fuzzer.cpp" \
  "$root/window/platform/dib_reader.cpp" "$root/window/platform/gdi_objects.cpp" \
  "$root/window/platform/gdi_bitmap.cpp" "$root/window/platform/gdi_palette.cpp" \
  "$root/window/platform/gdi_region.cpp" "$root/window/platform/global_memory.cpp" \
  "$root/window/platform/file_bytes.cpp" \
  "$root/imagebutton/bitmap_region.cpp" "$root/imagebutton/region_rows.cpp" "$root/support/fatal.cpp" \
  $(pkg-config --libs pixman-1) -o "$out"
