// gelva2d-bmpregion: prints the region an image button takes from a BMP picture, for people
// who draw button pictures, and can write its shape as a PNG.

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gelva2d_version.h"
#include "imagebutton/bitmap_region.h"
#include "imagebutton/bmpregion_options.h"
#include "imagebutton/region_rows.h"
#include "support/command_line.h"
#include "support/output_file.h"
#include "window/platform/files/dib_reader.h"
#include "window/platform/files/file_bytes.h"
#include "window/platform/gdi/bitmap.h"
#include "window/platform/gdi/objects.h"
#include "window/platform/gdi/region.h"

namespace {

// Black inside the region, white outside, one bit per pixel, written as an output file
// (support/output_file.h).
bool WritePng(const std::string& path, std::int32_t width, std::int32_t height,
              const std::vector<RECT>& rows) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 255);
  for (const RECT& r : rows)
    for (std::int32_t x = r.left; x < r.right; ++x)
      pixels[static_cast<std::size_t>(r.top) * width + x] = 0;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_GRAY;
  // Once to learn the size, once into memory of that size.
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> file;
  bool encoded =
      png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), width, nullptr) != 0;
  if (encoded) {
    file.resize(size);
    encoded = png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), width,
                                        nullptr) != 0;
  }
  std::string error;
  if (!encoded)
    error = path + ": cannot be written: " + image.message;
  else
    error = WriteWholeOutputFile(path, file.data(), size);
  png_image_free(&image);
  if (!error.empty()) std::fprintf(stderr, "gelva2d-bmpregion: %s\n", error.c_str());
  return error.empty();
}

// Why FILE gives no region: missing or unreadable, not a BMP file, damaged (and how), of a kind
// not supported (which), or, when the picture itself is sound, the region that could not be made.
std::string WhyNoRegion(const char* file) {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(file, bytes, BMP_FILE_MAX_BYTES))
    return std::string("cannot be read: ") + std::strerror(errno);
  DibImage image;
  DibRefusal refusal;
  if (ReadBmpFile(bytes, image, DIB_DEFAULT_MAX_PIXELS, &refusal))
    return "a sound picture, but its region could not be made";
  switch (refusal.kind) {
    case DibRefusal::NotBmp:
      return std::string("is not a BMP picture: ") + refusal.what;
    case DibRefusal::Unsupported:
      return std::string("is a kind of BMP picture not supported: ") + refusal.what;
    default:
      return std::string("is a damaged BMP picture: ") + refusal.what;
  }
}

}  // namespace

int main(int argc, char** argv) {
  BmpRegionOptions options;
  const std::string error = ParseBmpRegionOptions(argc, argv, options);
  if (!error.empty()) return RefuseCommandLine("gelva2d-bmpregion", error);
  if (options.help) {
    std::fputs(BMPREGION_USAGE, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("gelva2d-bmpregion %s\n", GELVA2D_VERSION);
    return 0;
  }
  HRGN region = BITMAPTOREGION(options.file.c_str(), options.key, options.tolerance);
  if (region == nullptr) {
    std::fprintf(stderr, "gelva2d-bmpregion: %s: %s\n", options.file.c_str(),
                 WhyNoRegion(options.file.c_str()).c_str());
    return 1;
  }
  const std::vector<RECT> rows = RegionRows(region);
  RECT bounds{};
  GetRgnBox(region, &bounds);
  std::printf("rectangles %zu bounds %d %d %d %d\n", rows.size(), bounds.left, bounds.top,
              bounds.right, bounds.bottom);
  for (const RECT& r : rows) std::printf("%d %d %d %d\n", r.left, r.top, r.right, r.bottom);
  DeleteObject(region);

  int status = 0;
  if (!options.png.empty()) {
    // The picture's own size; the region alone does not tell it.
    HPALETTE palette = nullptr;
    HBITMAP bitmap = LOADBMPFROMFILE(options.file.c_str(), &palette);
    BITMAP bm{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof bm, &bm) == 0 ||
        !WritePng(options.png, bm.bmWidth, bm.bmHeight, rows))
      status = 1;
    DeleteObject(palette);
    DeleteObject(bitmap);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("gelva2d-bmpregion: writing the output");
    return 1;
  }
  return status;
}
