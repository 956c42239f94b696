#pragma once
// The demo's command line:
//   gelva2d-demo [--scene FILE | --load-state FILE] [--windowed | --fullscreen] [--realtime]
//                [--frames N]

#include <memory>
#include <optional>
#include <string>

#include "scene/scene.h"

enum class ScreenChoice { Ask, Windowed, FullScreen };

struct DemoOptions {
  std::string scene_file;  // empty: the demo's own world
  std::string state_file;  // --load-state: empty, or the state file the demo goes on from
  // The scene read from state_file by TakeDemoOptions, for the demo to start from.
  std::shared_ptr<Scene> state;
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
// (SCENEDESCRIPTION, SCENEFILE), or the state file into OPTIONS.state, before any window or
// question. Answers the exit code when the program ends here (2 after a bad argument, a bad scene
// file or a refused state file, with the message on standard error; 0 after printing the usage for
// --help or the name and version for --version), or nothing when the demo goes on.
std::optional<int> TakeDemoOptions(int argc, const char* const* argv, DemoOptions& options);
