/*
 * Turns the command line of gelva2d-buttons into a ButtonsOptions and holds the usage text. A
 * request for help or the version is settled first and ends the parsing; otherwise the arguments
 * are read from left to right as pairs of an option and a file name. Nothing is printed or opened
 * here: the caller acts on the flags, the names and the returned message.
 */
#include "buttons/buttons_options.h"

#include <cstring>

#include "support/command_line.h"

const char* const BUTTONS_USAGE =
    "Usage: gelva2d-buttons [--cursor FILE] [--icon FILE]\n"
    "\n"
    "Shows three shaped image buttons, a round one, a star and an arrow, in a window of the\n"
    "Gelva 2D framework with a status bar. Each button is drawn from a normal, a hover and a\n"
    "pressed picture and takes the shape of its normal picture. A click on a button writes\n"
    "\"button N clicked\" in the status bar, a right click where the context menu was asked\n"
    "for. Escape or closing the window ends it. Needs an X display.\n"
    "\n"
    "Options:\n"
    "  --cursor FILE  the window's cursor from a .cur, .ico or .ani file (an animated one\n"
    "                 plays); the samples are in share/gelva2d/cursors\n"
    "  --icon FILE    the window's icon for the desktop from such a file\n"
    "  --help         show this text\n"
    "  --version      show the program's name and version\n"
    "\n"
    "The button pictures are read from share/gelva2d/buttons, or from button-pictures/\n"
    "beside the program in a build tree. A file that cannot be read leaves the arrow or the\n"
    "standard icon, with one line on standard error saying why.\n"
    "\n"
    "Exit status: 0 after Escape or closing the window, 1 when the button pictures are\n"
    "missing, 2 for bad arguments; a fatal message and another non-zero status when no X\n"
    "display can be opened.\n";

std::string ParseButtonsOptions(int argc, const char* const* argv, ButtonsOptions& options) {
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
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool is_cursor = std::strcmp(arg, "--cursor") == 0;
    // Past this test the argument is one of the two options, so `is_cursor` alone can choose the
    // field below.
    if (!is_cursor && std::strcmp(arg, "--icon") != 0) return UnknownArgument(arg);
    // The next argument is taken as the file name whatever it looks like: in "--cursor --icon" the
    // cursor file is "--icon". When an option is repeated, the last file wins.
    if (i + 1 >= argc) return std::string(arg) + " needs a file";
    (is_cursor ? options.cursor_file : options.icon_file) = argv[++i];
  }
  return "";
}
