#pragma once
// The demo's command line:
//   gelva2d-demo [--scene FILE] [--windowed | --fullscreen] [--realtime] [--frames N]

#include <optional>
#include <string>

enum class ScreenChoice { Ask, Windowed, FullScreen };

struct DemoOptions {
  std::string scene_file;  // empty: the demo's own world
  ScreenChoice screen = ScreenChoice::Ask;
  bool realtime = false;
  long long frames = 0;  // pause after this many frames; 0: run on
  bool help = false;
  bool version = false;
};

extern const char* const DEMO_USAGE;

// Parses argv[1..argc-1]. Returns an empty string on success, otherwise a message for the user.
std::string ParseDemoOptions(int argc, const char* const* argv, DemoOptions& options);

// What the demo does first: parses the options and reads the scene file into the demo's scene
// (SCENEDESCRIPTION, SCENEFILE), before any window or question. Answers the exit code when the
// program ends here (2 after a bad argument or a bad scene file, with the message on standard
// error; 0 after printing the usage for --help or the name and version for --version), or
// nothing when the demo goes on.
std::optional<int> TakeDemoOptions(int argc, const char* const* argv, DemoOptions& options);
