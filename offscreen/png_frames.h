#pragma once
// The PNG pictures of --png DIR: DIR/frame-NNNNNN.png, 8-bit RGB, written with libpng so that
// each file appears under its name only when complete.

#include <cstdint>
#include <string>
#include <vector>

struct PngFrames {
  std::string dir;
  int width = 0;
  int height = 0;
  std::vector<const std::uint8_t*> rows;  // top row first, into the caller's pixels
};

// Creates DIR (and its parents) if missing and checks that files can be made in it. Returns an
// empty string or a message.
std::string OpenPngFrames(const std::string& dir, int width, int height, PngFrames& frames);

// "frame-000042.png" for frame 42.
std::string PngFrameName(long long frame);

// Writes frame FRAME from RGBA rows, bottom row first. Returns an empty string or a message.
std::string WritePngFrame(PngFrames& frames, long long frame, const std::uint8_t* rgba);
