/*
 * Turns the tool's command line into a BmpRegionOptions and holds the usage text. A request for
 * help or the version is answered first and ends the parsing. Otherwise one pass over the
 * arguments takes an option together with the value after it, and anything else as the single
 * FILE. The first problem found ends the pass with a message for the user, while options read
 * before it stay set. The helpers for the key and the tolerance write their result only when the
 * whole text is valid.
 */
#include "imagebutton/bmpregion_options.h"

#include <cstring>

#include "support/command_line.h"

const char* const BMPREGION_USAGE =
    "Usage: gelva2d-bmpregion FILE [--key RRGGBB] [--tolerance N] [--png OUT]\n"
    "\n"
    "Prints the window region an image button takes from the BMP picture FILE: every pixel\n"
    "whose colour is not the transparent key colour. A pixel is transparent when each of its\n"
    "red, green and blue lies between the key's and the key's plus the tolerance (at most 255).\n"
    "\n"
    "Options:\n"
    "  --key RRGGBB    the key colour in hexadecimal, red first (default FF00FF, magenta)\n"
    "  --tolerance N   0 to 255 (default 1)\n"
    "  --png OUT       also write the shape as a black-and-white PNG the size of the picture:\n"
    "                  black inside the region, white outside\n"
    "  --help          show this text\n"
    "  --version       show the program's name and version\n"
    "\n"
    "Output: a line 'rectangles N bounds L T R B', then one line 'L T R B' for each of the N\n"
    "one-pixel-high runs of the region, top row first and left to right within a row: the\n"
    "order in which the picture is scanned. Right and bottom lie just outside a rectangle;\n"
    "y grows downwards from the picture's top-left corner. An empty region prints\n"
    "'rectangles 0 bounds 0 0 0 0'.\n"
    "\n"
    "A FILE that does not load is said to be missing, damaged (and how) or of a kind not\n"
    "supported (which).\n"
    "\n"
    "Exit status: 0 on success, 1 when FILE does not load or the PNG cannot be written,\n"
    "2 for bad arguments.\n";

namespace {

// Accepts both cases; -1 lies outside 0 to 15, so ParseKey can tell a bad character from the digit
// 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseKey(const char* text, DWORD& key) {
  if (std::strlen(text) != 6) return false;
  DWORD rgb = 0;
  for (int i = 0; i < 6; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return false;
    // Earlier digits move up four bits, so FF8000 is read as 0x00FF8000 and leaves the swap below
    // as 0x000080FF.
    rgb = rgb << 4 | static_cast<DWORD>(digit);
  }
  // Written red first; the region builder takes 0x00BBGGRR.
  key = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  return true;
}

bool ParseTolerance(const char* text, BYTE& tolerance) {
  const std::size_t length = std::strlen(text);
  // At most three digits keep the value at 999 or less, so the sum cannot overflow before the
  // range check. Signs and spaces fail the digit test.
  if (length == 0 || length > 3) return false;
  int value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  if (value > 255) return false;
  tolerance = static_cast<BYTE>(value);
  return true;
}

}  // namespace

std::string ParseBmpRegionOptions(int argc, const char* const* argv, BmpRegionOptions& options) {
  // --help and --version answer wherever they stand, before anything else is looked at.
  switch (HelpOrVersionAsked(argc, argv)) {
    case HelpOrVersion::Help:
      options.help = true;
      return "";
    case HelpOrVersion::Version:
      options.version = true;
      return "";
    case HelpOrVersion::Neither:
      break;
  }
  // Kept apart from options.file because an empty argument also counts as a FILE, and the string
  // alone could not show that one was given.
  bool have_file = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool is_key = std::strcmp(arg, "--key") == 0;
    const bool is_tolerance = std::strcmp(arg, "--tolerance") == 0;
    const bool is_png = std::strcmp(arg, "--png") == 0;
    if (!is_key && !is_tolerance && !is_png) {
      // A lone "-" is not an option here; it is taken as the file name.
      if (arg[0] == '-' && arg[1] != '\0') return UnknownArgument(arg);
      if (have_file) return std::string("only one FILE, but also '") + arg + "'";
      options.file = arg;
      have_file = true;
      continue;
    }
    if (i + 1 >= argc) return std::string(arg) + " needs a value";
    // The next argument is the value whatever it looks like, and the increment keeps the loop from
    // reading it again as an option or FILE. When an option is repeated the last value stays.
    const char* value = argv[++i];
    if (is_key && !ParseKey(value, options.key))
      return std::string("--key needs six hexadecimal digits RRGGBB, not '") + value + "'";
    if (is_tolerance && !ParseTolerance(value, options.tolerance))
      return std::string("--tolerance needs a whole number from 0 to 255, not '") + value + "'";
    if (is_png) {
      if (*value == '\0') return "--png needs a file name";
      options.png = value;
    }
  }
  if (!have_file) return "no FILE given";
  return "";
}
