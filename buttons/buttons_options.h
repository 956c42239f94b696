#pragma once
// Command-line options of gelva2d-buttons, the image-button example.

#include <string>

struct ButtonsOptions {
  const char* cursor_file = nullptr;  // the window's cursor from a .cur, .ico or .ani file
  const char* icon_file = nullptr;    // the window's icon from such a file
  bool help = false;
  bool version = false;
};

// Parses argv[1..argc-1]; the file names point into argv. Returns an empty string on success,
// otherwise a message for the user.
std::string ParseButtonsOptions(int argc, const char* const* argv, ButtonsOptions& options);

extern const char* const BUTTONS_USAGE;
