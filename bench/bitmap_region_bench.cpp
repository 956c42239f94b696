// BITMAPTOREGION on a typical button picture (a 256 x 256 ring on magenta: one or two runs a
// row) and on the worst case for its size (a 1024 x 1024 one-pixel checkerboard: 512 runs a
// row, 524288 rectangles in 263 batches). Both include loading the file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "imagebutton/bitmap_region.h"
#include "tests/gdi/bmp_writer.h"
#include "window/platform/gdi/objects.h"
#include "window/platform/gdi/region.h"

namespace {

// Pixels outside the shape get this value, and RegionOf passes the same magenta as the key colour.
// Its red and blue bytes are equal, so it reads the same in RGB and BGR order.
constexpr std::uint32_t KEY = 0xFF00FF;

std::string WritePicture(const char* name, std::int32_t size, bool checkerboard) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
  for (std::int32_t y = 0; y < size; ++y)
    for (std::int32_t x = 0; x < size; ++x) {
      bool inside;
      if (checkerboard) {
        inside = (x + y) % 2 == 0;
      } else {
        // Doubled coordinates measure from the picture's centre to each pixel's centre in whole
        // numbers: at size 256, x = 0 gives -255 and x = 255 gives 255.
        const std::int64_t dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
        const std::int64_t d2 = dx * dx + dy * dy;
        // In doubled units the outer radius is size and the inner one size / 3, so at 256 the ring
        // spans about 43 to 128 pixels from the centre.
        inside = d2 <= std::int64_t{size} * size && d2 >= std::int64_t{size} * size / 9;
      }
      // The xor varies the colours but stays below 1024 at these sizes, so red remains 0x20 and no
      // inside pixel can equal KEY.
      pixels[static_cast<std::size_t>(y) * size + x] =
          inside ? 0x204080u + static_cast<std::uint32_t>(x ^ y) : KEY;
    }
  // The process id keeps concurrent runs from overwriting each other's picture.
  const std::string path =
      std::string("/tmp/gelva2d_bench_") + name + "_" + std::to_string(getpid()) + ".bmp";
  WriteFileBytes(path, Bmp24(size, size, pixels));
  return path;
}

void RegionOf(benchmark::State& state, const char* name, std::int32_t size, bool checkerboard) {
  // Written before the loop, so creating the picture is not timed.
  const std::string path = WritePicture(name, size, checkerboard);
  std::size_t rectangles = 0;
  for (auto _ : state) {
    HRGN region = BITMAPTOREGION(path.c_str(), 0x00FF00FF, 1);
    if (region == nullptr) {
      state.SkipWithError("BITMAPTOREGION failed");
      break;
    }
    // With a null buffer this returns the bytes the region's data needs, not a rectangle count.
    rectangles = GetRegionData(region, 0, nullptr);
    // Each round frees its own region, so handles don't pile up over the iterations.
    DeleteObject(region);
  }
  state.counters["region_bytes"] = static_cast<double>(rectangles);
  std::remove(path.c_str());
}

void BM_ButtonRing256(benchmark::State& state) {
  RegionOf(state, "ring", 256, false);
}
void BM_Checkerboard1024(benchmark::State& state) {
  RegionOf(state, "checkerboard", 1024, true);
}
BENCHMARK(BM_ButtonRing256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checkerboard1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
