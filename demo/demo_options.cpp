/*
 * Turns the demo's command line into a DemoOptions and acts on it before main asks about the
 * screen or opens a window. TakeDemoOptions drives: ParseDemoOptions fills the struct and words
 * the errors, then help and version are answered, the thread count is taken from the environment,
 * and last the scene or state file is read. The results leave through the struct and through the
 * globals SCENEDESCRIPTION and SCENEFILE, which the world's building and the reload key use later.
 * An exit code in the return value ends the program; an empty optional lets it go on.
 */
#include "demo/demo_options.h"

#include <cstdio>
#include <cstring>

#include "demo/demo.h"
#include "gelva2d_version.h"
#include "scene/scene_file.h"
#include "scene/scene_state_file.h"
#include "scene/scene_threads.h"
#include "support/command_line.h"

// Kept by hand beside the code it describes: a change to the parser below or to the keys in
// TestbedKeyDown has to be repeated here.
const char* const DEMO_USAGE =
    "Usage: gelva2d-demo [OPTION]...\n"
    "\n"
    "Soft bodies in a box: rings of mass points joined by damped springs and blown up by gas\n"
    "pressure fall, bounce off the walls and push each other away. Without --scene it is the\n"
    "demo's world of three bodies; a scene file (TOML) gives a world of your own.\n"
    "\n"
    "Options:\n"
    "  --scene FILE   run the world of the scene file FILE (the installed ones are in\n"
    "                 share/gelva2d/scenes); a bad file is reported as FILE:LINE:COLUMN:\n"
    "                 message and the demo does not start\n"
    "  --load-state FILE\n"
    "                 go on from the state file FILE (written by gelva2d-sim --save-state\n"
    "                 or by Python's Scene.save_state): its scene as it was saved, frame\n"
    "                 number included; R reads the file again\n"
    "  --windowed     an 800 x 600 window, without asking\n"
    "  --fullscreen   the whole screen, without asking\n"
    "                 (with neither, the demo asks \"Settare lo schermo intero?\")\n"
    "  --realtime     start with real-time pacing on (see T below)\n"
    "  --frames N     pause after the first N frames (P goes on); after a loaded state,\n"
    "                 N frames after its own\n"
    "  --help         show this text\n"
    "  --version      show the program's name and version\n"
    "\n"
    "Keys:\n"
    "  left button    held and dragged: pulls the scene's dragged body towards the pointer,\n"
    "                 wherever the press is; in a scene with grab = \"any\", the body under\n"
    "                 the press, by its point nearest the pointer (the pointer shows a hand\n"
    "                 over a body it can grab)\n"
    "  P or Space     pause and resume; while paused the bodies hold still\n"
    "  N              one step while paused\n"
    "  R              read the scene file again and start it anew (a file that no longer\n"
    "                 loads leaves the running scene as it is and prints the error)\n"
    "  T              real-time pacing on and off: frames start one time step apart (90 a\n"
    "                 second for 0.01111 s), so the world moves at its real speed; off, frames\n"
    "                 run as fast as they can be drawn\n"
    "  [ and ]        the previous and the next scene file of the running scene's folder, in\n"
    "                 name order, started anew without restarting (without --scene: the\n"
    "                 installed scenes, the demo's world standing for demo.toml); the title\n"
    "                 names the scene file\n"
    "  S              keep a snapshot of this moment (the title says so)\n"
    "  L              go back to the snapshot: the scene as it stood, to go on from there\n"
    "  Escape         quit\n"
    "\n"
    "Environment:\n"
    "  GELVA2D_THREADS  threads for the frames of large scenes: 1 for none beside the main\n"
    "                   one, 0 (the default) for one a core; every count gives the same\n"
    "                   world\n"
    "\n"
    "A world that blows up (a body's numbers no longer finite: a time step too long for a\n"
    "massless body's pressure) is said once on standard error, and the title says so.\n"
    "\n"
    "Exit status: 0 after Escape or closing the window, 1 when no window can be made (no X\n"
    "display, no OpenGL; the reason on standard error), 2 bad arguments, a bad scene file,\n"
    "a state file that cannot be read or is refused, or a bad GELVA2D_THREADS.\n";

// Walks the arguments from left to right and stops at the first it refuses, so options may be
// partly filled when a message comes back. It expects a freshly constructed DemoOptions, because
// the tests for repeated options compare with the default values.
std::string ParseDemoOptions(int argc, const char* const* argv, DemoOptions& options) {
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
    if (std::strcmp(arg, "--windowed") == 0 || std::strcmp(arg, "--fullscreen") == 0) {
      // Any value but Ask means that one of the two was already seen, so this refuses a repeat as
      // well as the contradictory pair.
      if (options.screen != ScreenChoice::Ask)
        return "--windowed and --fullscreen go alone: give one of them once";
      options.screen = arg[2] == 'w' ? ScreenChoice::Windowed : ScreenChoice::FullScreen;
      continue;
    }
    if (std::strcmp(arg, "--realtime") == 0) {
      options.realtime = true;
      continue;
    }
    if (std::strcmp(arg, "--frames") == 0) {
      if (i + 1 >= argc) return "--frames needs a number of frames";
      const char* text = argv[++i];
      long long frames = 0;
      // Digits only, so a sign, a space or a letter ends the loop with 0: "250" goes 2, 25, 250,
      // while "12x" falls back from 12 to 0. The size test comes before the multiplication, which
      // keeps the product far inside a long long.
      for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || frames > 1000000000000LL) {
          frames = 0;
          break;
        }
        frames = frames * 10 + (*c - '0');
      }
      // An empty argument, a malformed one and a plain 0 all arrive here as 0. A typed 0 is
      // refused too, since 0 in options.frames means running on without a pause.
      if (frames <= 0)
        return std::string("--frames needs a whole number above 0, not '") + text + "'";
      // A repeated --frames is accepted, and the last one wins.
      options.frames = frames;
      continue;
    }
    if (std::strcmp(arg, "--scene") == 0 || std::strcmp(arg, "--load-state") == 0) {
      // An empty name is refused because an empty string in the options stands for "not given".
      if (i + 1 >= argc || *argv[i + 1] == '\0') return std::string(arg) + " needs a file name";
      // The first letter after the dashes tells the two apart; the comparison above has already
      // ruled out other words.
      std::string& file = arg[2] == 's' ? options.scene_file : options.state_file;
      if (!file.empty()) return std::string(arg) + " is given twice";
      file = argv[++i];
      continue;
    }
    return UnknownArgument(arg);
  }
  // Tested after the loop, so the order of the two options does not matter.
  if (!options.scene_file.empty() && !options.state_file.empty())
    return "--scene and --load-state go apart: a state file holds its scene";
  return "";
}

std::optional<int> TakeDemoOptions(int argc, const char* const* argv, DemoOptions& options) {
  const std::string error = ParseDemoOptions(argc, argv, options);
  if (!error.empty()) return RefuseCommandLine("gelva2d-demo", error);
  // Answered before the environment is read, so a bad GELVA2D_THREADS does not keep the usage or
  // the version from being shown.
  if (options.help) {
    std::fputs(DEMO_USAGE, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("gelva2d-demo %s\n", GELVA2D_VERSION);
    return 0;
  }
  int threads = 0;
  std::string threads_error;
  if (!SceneThreadsFromEnvironment(threads, threads_error)) {
    std::fprintf(stderr, "gelva2d-demo: %s\n", threads_error.c_str());
    return 2;
  }
  SetSceneThreads(threads);
  if (!options.scene_file.empty()) {
    SceneFileError scene_error;
    if (!LoadSceneFile(options.scene_file, SCENEDESCRIPTION, scene_error)) {
      std::fprintf(stderr, "gelva2d-demo: %s\n", FormatSceneFileError(scene_error).c_str());
      return 2;
    }
    // Points into the string inside options, so options must outlive this use and scene_file must
    // stay unchanged; main keeps the struct until it returns.
    SCENEFILE = options.scene_file.c_str();
  }
  if (!options.state_file.empty()) {
    auto state = std::make_shared<Scene>();
    std::string state_error;
    if (!LoadSceneState(options.state_file, *state, state_error)) {
      std::fprintf(stderr, "gelva2d-demo: %s\n", state_error.c_str());
      return 2;
    }
    // Built first as any scene is, then replaced by the state (StartFromState).
    SCENEDESCRIPTION = state->description;
    // Set only after a successful load, since main takes a non-null state as the sign to call
    // StartFromState, which also sets SCENEFILE. The move leaves the local pointer null, so the
    // description has to be copied before it.
    options.state = std::move(state);
  }
  return std::nullopt;
}
