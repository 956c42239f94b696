#pragma once
// Command-line options of gelva2d-bmpregion, the tool that prints a picture's region.

#include <string>

#include "window/platform/gdi/types.h"

struct BmpRegionOptions {
  std::string file;
  DWORD key = 0x00FF00FF;  // 0x00BBGGRR, magenta
  BYTE tolerance = 1;
  std::string png;  // empty: no PNG
  bool help = false;
  bool version = false;
};

// Parses argv[1..argc-1]. Returns an empty string on success, otherwise a message for the user.
std::string ParseBmpRegionOptions(int argc, const char* const* argv, BmpRegionOptions& options);

extern const char* const BMPREGION_USAGE;
