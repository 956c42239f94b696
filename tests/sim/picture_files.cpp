/*
 * Turns the program's output back into values that tests can compare: pictures into packed RGB
 * bytes, and CSV text into a mean position per frame and body. Both picture readers return false
 * with the path and the library's reason in *error. A scratch directory lives as long as its
 * object, so its files must be read before that goes out of scope.
 */
#include "tests/sim/picture_files.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

bool ReadPng(const std::string& path, Picture& picture, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *error = path + ": " + image.message;
    return false;
  }
  // The format has to be set before the buffer is sized, since PNG_IMAGE_SIZE depends on it;
  // libpng then converts other kinds of PNG to 8-bit RGB.
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    *error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool ReadGif(const std::string& path, Animation& animation, std::string* error) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (gif == nullptr) {
    *error = path + ": " + GifErrorString(code);
    return false;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    *error = path + ": " + GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return false;
  }
  animation.pictures.clear();
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    // A picture's own colour map takes precedence over the file's shared one.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    GifPicture out;
    out.picture.width = image.ImageDesc.Width;
    out.picture.height = image.ImageDesc.Height;
    const std::size_t count = static_cast<std::size_t>(out.picture.width) * out.picture.height;
    out.picture.rgb.resize(count * 3);
    for (std::size_t k = 0; k < count; ++k) {
      const GifColorType c = map->Colors[image.RasterBits[k]];
      out.picture.rgb[k * 3] = c.Red;
      out.picture.rgb[k * 3 + 1] = c.Green;
      out.picture.rgb[k * 3 + 2] = c.Blue;
    }
    GraphicsControlBlock control{};
    // Without a graphics control block the delay stays 0.
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) out.delay = control.DelayTime;
    // The loop mark spans two blocks, the 11-byte name and then a 1 with a 16-bit repeat count,
    // hence the look at e + 1. Only a count of 0, which means for ever, sets loops.
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
          next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0)
        animation.loops = true;
    }
    animation.pictures.push_back(std::move(out));
  }
  DGifCloseFile(gif, &code);
  return true;
}

RingCentroids ReadRingCentroids(const std::string& csv) {
  std::map<std::pair<long, int>, std::pair<double, double>> sums;
  std::map<std::pair<long, int>, int> counts;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    long frame = 0;
    int body = 0, point = 0;
    double x = 0, y = 0;
    if (std::sscanf(line.c_str(), "%ld,%d,%d,%lf,%lf", &frame, &body, &point, &x, &y) != 5)
      continue;
    if (point == 33) continue;  // the extra point on top of point 1 is not part of the ring
    sums[{frame, body}].first += x;
    sums[{frame, body}].second += y;
    ++counts[{frame, body}];
  }
  // Sums and counts gain their keys together, so no count here is 0.
  for (auto& [key, sum] : sums) {
    sum.first /= counts[key];
    sum.second /= counts[key];
  }
  return sums;
}

ScratchDir::ScratchDir() {
  // mkdtemp writes the chosen name over the Xs, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/gelva2d-pictures-XXXXXX";
  path = mkdtemp(pattern);
}

ScratchDir::~ScratchDir() {
  // With an error code, a failed removal is not thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// A file that cannot be opened gives an empty string, so callers comparing two files should also
// check that there is content.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
