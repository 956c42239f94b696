#pragma once
// Reading back what gelva2d-sim writes, for the tests: PNG and GIF pictures as 8-bit RGB, and
// the CSV rows as ring centroids.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // top row first
  std::uint32_t At(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
};

// False, with the reason in *error, when the file is not a readable PNG.
bool ReadPng(const std::string& path, Picture& picture, std::string* error);

struct GifPicture {
  Picture picture;
  int delay = 0;  // hundredths of a second
};

struct Animation {
  std::vector<GifPicture> pictures;
  bool loops = false;  // carries the application block that makes viewers loop for ever
};

bool ReadGif(const std::string& path, Animation& animation, std::string* error);

// (frame, body) -> centroid of ring points 1 to NUMPOINTS - 1, from gelva2d-sim's CSV.
using RingCentroids = std::map<std::pair<long, int>, std::pair<double, double>>;
RingCentroids ReadRingCentroids(const std::string& csv);

// A temporary directory for one test, removed with everything in it at the end.
struct ScratchDir {
  ScratchDir();
  ~ScratchDir();
  std::string path;
};

std::string ReadWholeFile(const std::string& path);
