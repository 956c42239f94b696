#pragma once
// Command-line options of the headless simulation runner.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "scene/scene_description.h"
#include "sim/drag_script.h"

// Largest picture side accepted by --size: 8192 x 8192 RGBA is 256 MiB, well beyond any use
// of these pictures and within what the software renderer can allocate.
constexpr int MAX_PICTURE_SIDE = 8192;

struct SimOptions {
  long long frames = 0;
  long long every = 0;
  bool every_given = false;  // without --every only the last frame is printed
  bool help = false;
  bool version = false;
  std::vector<DragPath> drags;  // in the order given, one after the other
  std::string png_dir;          // empty: no PNG frames
  std::string gif_file;         // empty: no animated GIF
  int width = 800;              // picture size in pixels
  int height = 600;
  std::string scene_file;  // empty: the demo's world
  int threads = -1;        // --threads: 0 one a core; -1 not given (GELVA2D_THREADS decides)
  std::string load_state;  // --load-state: empty, or the state file the run goes on from
  std::string save_state;  // --save-state: empty, or where the state after the last frame goes
  // The world run: the demo's unless TakeSimOptions read another from scene_file or load_state.
  SceneDescription scene = DemoSceneDescription();
  // The scene read from load_state by TakeSimOptions, for the program to run instead of building
  // one from the description.
  std::shared_ptr<Scene> state;
};

// True when the run draws pictures and so needs a GL driver.
bool WantsPictures(const SimOptions& options);

// Parses argv[1..argc-1]. Returns an empty string on success, otherwise a message for the user.
std::string ParseSimOptions(int argc, const char* const* argv, SimOptions& options);

extern const char* const SIM_USAGE;

// What both gelva2d-sim programs do first: parses the options and reads the scene file, and
// answers the exit code when the program ends here (2 after printing a parse error with a hint,
// a scene file's or a state file's error, or a --drag for a scene without a dragged body on
// standard error; 0 after
// printing the usage for --help or the name and version for --version), or nothing when the run
// goes on.
std::optional<int> TakeSimOptions(int argc, const char* const* argv, SimOptions& options);
