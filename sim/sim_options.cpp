/*
 * Turns the command line into a filled SimOptions, or into an exit code when the program should
 * stop. TakeSimOptions is the entry point: it lets ParseSimOptions check the text of the arguments
 * and how they fit together, then answers --help and --version, settles the thread count and loads
 * the scene or state file. Whether a drag has a body to grab is checked last, because that depends
 * on the scene just loaded. Errors travel up as message strings, with an empty string for success,
 * and become exit codes only in TakeSimOptions.
 */
#include "sim/sim_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gelva2d_version.h"
#include "scene/scene_file.h"
#include "scene/scene_state_file.h"
#include "scene/scene_threads.h"
#include "support/command_line.h"

// The limits and defaults quoted here are plain text: 8192 repeats MAX_PICTURE_SIDE and 800x600
// the initial width and height of SimOptions, so a change to either has to be made here as well.
const char* const SIM_USAGE =
    "Usage: gelva2d-sim --frames N [OPTION]...\n"
    "\n"
    "Runs a soft-body world without drawing it and prints its bodies. Without --scene it is\n"
    "the demo's world: the yellow body at (-4, 3), the orange body at (4, 1.5) and the\n"
    "immovable green body at (7, -2), in the box from (-10, -12) to (10, 8), stepped by\n"
    "0.01111 s per frame with collisions between every pair.\n"
    "\n"
    "Options:\n"
    "  --frames N    number of frames to run (0 or more)\n"
    "  --scene FILE  run the world of the scene file FILE (TOML; see the scenes folder of\n"
    "                the installed data, share/gelva2d/scenes)\n"
    "  --every K     print the bodies after frames K, 2K, 3K, ... (1 or more; default: N,\n"
    "                so only the last frame); the last frame N is always printed\n"
    "  --drag PATH   drag the scene's dragged body (the yellow one of the demo's world) with\n"
    "                the left mouse button, as the demo's mouse spring does. PATH is\n"
    "                F0:X0,Y0;F1:X1,Y1;...;Fk:Xk,Yk with at least two waypoints and\n"
    "                ascending frame numbers (1 or more): the button is held before each\n"
    "                frame F0 to Fk with the mouse at the world position interpolated\n"
    "                linearly between the waypoints, and released before frame Fk + 1, the\n"
    "                mouse staying at Xk,Yk. Quote PATH for the shell. Give --drag again for\n"
    "                further drags, each starting after the previous one's last frame. As\n"
    "                in the demo, the grabbed point is the one nearest where the previous\n"
    "                drag ended (the origin at first), it follows the mouse one frame behind\n"
    "                and settles about 2.2 world units from it. In a scene with grab =\n"
    "                \"any\" each drag grabs the body under its first waypoint, by its ring\n"
    "                point nearest there, or nothing outside every body. Another scene\n"
    "                without a dragged body (drag = true) refuses --drag.\n"
    "  --save-state FILE\n"
    "                after the last frame, write the scene's whole state to FILE (its\n"
    "                scene, every body's points and springs, the mouse and the frame\n"
    "                number; see docs/state-files.md), to go on from with --load-state\n"
    "  --load-state FILE\n"
    "                go on from the state file FILE (written by --save-state or by\n"
    "                Python's Scene.save_state) instead of building a scene: the frames\n"
    "                run and printed are the N after its frame, to the same bytes as one\n"
    "                run through them all; --drag frame numbers count from the scene's\n"
    "                start as well. --scene is not given with it: the state holds its\n"
    "                scene\n"
    "  --png DIR     after each printed frame also write DIR/frame-NNNNNN.png (frame\n"
    "                number, six digits), the scene as the demo draws it, in its colours\n"
    "                and view; DIR is created if missing\n"
    "  --gif FILE    write the printed frames as a looping animated GIF at the scene's pace:\n"
    "                one picture every K frames of its time step (--every 3 is about real\n"
    "                time for the demo's 0.01111 s; each picture stays at least 0.02 s, the\n"
    "                least viewers honour)\n"
    "  --size WxH    picture size in pixels for --png and --gif, each side 1 to 8192\n"
    "                (default: 800x600, the demo's window)\n"
    "  --threads N   threads for the frames of large scenes: 1 for none beside the main\n"
    "                one, 0 (the default) for one a core; the environment variable\n"
    "                GELVA2D_THREADS says the same when --threads is not given. Every\n"
    "                count prints the same numbers\n"
    "  --help        show this text\n"
    "  --version     show the program's name and version\n"
    "\n"
    "Output: CSV on standard output with the header frame,body,point,x,y,vx,vy and one row\n"
    "for every point 1 to NUMPOINTS of every body, numbered from 0 in the scene's order, at\n"
    "each printed frame. When standard error is a terminal (and the CSV goes elsewhere), a\n"
    "line there shows how far the run is (frames done, frames a second, time left). A\n"
    "world that blows up (a body's numbers no longer finite: a time step too long for a\n"
    "massless body's pressure) is said once there, with the frame, the body and the likely\n"
    "cause; the rows go on as the model computes them.\n"
    "Pictures are drawn off screen through EGL (no X display needed). A file appears under\n"
    "its name only when complete and on the disk, and an interrupted run leaves a previous\n"
    "file as it was; a link is written through, a device or a named pipe straight into\n"
    "(--gif /dev/null draws without keeping anything). Exit status: 0 done, 1 a file could\n"
    "not be written or nothing could be drawn, 2 bad arguments, a bad scene file (its place\n"
    "and what is wrong on standard error, as FILE:LINE:COLUMN: message) or a state file\n"
    "that cannot be read or is refused (FILE: what is wrong).\n";

namespace {
// Bounds --frames and --every alike, since both are read by ParseCount.
constexpr long long MAX_FRAMES = 1000000000LL;

// Reads an unsigned decimal number of at most MAX_FRAMES: 1000000000 passes and 1000000001 does
// not. VALUE is written only on success, so a caller's earlier value survives a refusal.
bool ParseCount(const char* text, long long& value) {
  if (text == nullptr || *text == '\0' || *text == '-' || *text == '+') return false;
  // strtoll would skip leading blanks and stop quietly at the first other character, so " 5" and
  // "5k" are turned away here, before it runs.
  for (const char* c = text; *c != '\0'; ++c)
    if (*c < '0' || *c > '9') return false;
  // strtoll sets errno on overflow but does not clear it on success; a stale error from an earlier
  // call would make a good number look bad.
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || parsed > MAX_FRAMES) return false;
  value = parsed;
  return true;
}

// WxH, two whole numbers from 1 to MAX_PICTURE_SIDE.
bool ParseSize(const char* text, int& width, int& height) {
  // The split is at the first x, so "640x480x2" leaves "480x2" as the height, which ParseCount
  // refuses. An empty side, as in "x480", is refused there too.
  const char* x = std::strchr(text, 'x');
  if (x == nullptr) return false;
  const std::string w(text, x), h(x + 1);
  long long parsed_w = 0, parsed_h = 0;
  // Five characters hold every accepted side, but leading zeros count: "00800" is read as 800
  // while "000800" is refused.
  if (w.size() > 5 || h.size() > 5 || !ParseCount(w.c_str(), parsed_w) ||
      !ParseCount(h.c_str(), parsed_h))
    return false;
  // ParseCount lets 0 through and allows far more than a picture side may be, so both ends of the
  // range are tested here; after that the casts to int cannot lose anything.
  if (parsed_w < 1 || parsed_h < 1 || parsed_w > MAX_PICTURE_SIDE || parsed_h > MAX_PICTURE_SIDE)
    return false;
  width = static_cast<int>(parsed_w);
  height = static_cast<int>(parsed_h);
  return true;
}
}  // namespace

bool WantsPictures(const SimOptions& options) {
  return !options.png_dir.empty() || !options.gif_file.empty();
}

// Stops at the first error, with OPTIONS possibly filled in part. Conditions on a single value are
// checked as it is read, those between options only after the loop, so the order of the arguments
// does not matter to them. A repeated --frames, --every, --size, --png or --gif keeps the last
// value, repeated --drag adds up, and a second --scene, --load-state or --save-state is an error.
std::string ParseSimOptions(int argc, const char* const* argv, SimOptions& options) {
  // --help and --version answer wherever they stand, before anything else is looked at.
  switch (HelpOrVersionAsked(argc, argv)) {
    // Nothing else has been parsed or required at this point, so the caller has to look at help
    // and version before it uses any other field.
    case HelpOrVersion::Help:
      options.help = true;
      return "";
    case HelpOrVersion::Version:
      options.version = true;
      return "";
    case HelpOrVersion::Neither:
      break;
  }
  // The values alone can't tell whether an option was given: --frames 0 is valid and equals the
  // initial value, and the picture size has a default.
  bool have_frames = false, have_every = false, have_size = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool is_frames = std::strcmp(arg, "--frames") == 0;
    const bool is_every = std::strcmp(arg, "--every") == 0;
    const bool is_drag = std::strcmp(arg, "--drag") == 0;
    const bool is_png = std::strcmp(arg, "--png") == 0;
    const bool is_gif = std::strcmp(arg, "--gif") == 0;
    const bool is_size = std::strcmp(arg, "--size") == 0;
    const bool is_scene = std::strcmp(arg, "--scene") == 0;
    const bool is_threads = std::strcmp(arg, "--threads") == 0;
    const bool is_load_state = std::strcmp(arg, "--load-state") == 0;
    const bool is_save_state = std::strcmp(arg, "--save-state") == 0;
    // Tested before the value is looked for, so an unknown option in last place is reported as
    // unknown and not as lacking a value.
    if (!is_frames && !is_every && !is_drag && !is_png && !is_gif && !is_size && !is_scene &&
        !is_threads && !is_load_state && !is_save_state)
      return UnknownArgument(arg);
    if (i + 1 >= argc) return std::string(arg) + " needs a value";
    // The next argument is taken whatever it looks like: in "--png --gif" the directory is named
    // "--gif", while "--frames --every" fails because "--every" is not a number.
    const char* value = argv[++i];
    if (is_threads) {
      if (!ParseSceneThreads(value, options.threads))
        return std::string(
                   "--threads needs a whole number from 0 (one thread a core) to 1024, "
                   "not '") +
               value + "'";
      continue;
    }
    if (is_scene) {
      if (*value == '\0') return "--scene needs a file name";
      // An empty name was refused just above, so a non-empty field means the option was seen
      // before.
      if (!options.scene_file.empty()) return "--scene is given twice";
      options.scene_file = value;
      continue;
    }
    if (is_load_state || is_save_state) {
      if (*value == '\0') return std::string(arg) + " needs a file name";
      std::string& file = is_load_state ? options.load_state : options.save_state;
      if (!file.empty()) return std::string(arg) + " is given twice";
      file = value;
      continue;
    }
    if (is_png || is_gif) {
      if (*value == '\0')
        return std::string(arg) + (is_png ? " needs a directory name" : " needs a file name");
      (is_png ? options.png_dir : options.gif_file) = value;
      continue;
    }
    if (is_size) {
      if (!ParseSize(value, options.width, options.height))
        return std::string("--size needs WxH, two whole numbers from 1 to ") +
               std::to_string(MAX_PICTURE_SIDE) + ", not '" + value + "'";
      have_size = true;
      continue;
    }
    if (is_drag) {
      DragPath path;
      const std::string error = ParseDragPath(value, path);
      if (!error.empty()) return error;
      options.drags.push_back(std::move(path));
      continue;
    }
    // Only --frames and --every get this far, as the branches above all return or continue. A new
    // option whose branch did neither would be read as one of these two.
    long long parsed = 0;
    if (!ParseCount(value, parsed))
      return std::string(arg) + " needs a whole number from 0 to " + std::to_string(MAX_FRAMES) +
             ", not '" + value + "'";
    if (is_frames) {
      options.frames = parsed;
      have_frames = true;
    } else {
      // RunSimulation and NextPrintedFrame divide by this number.
      if (parsed == 0) return "--every needs a whole number of 1 or more, not '0'";
      options.every = parsed;
      options.every_given = have_every = true;
    }
  }
  if (!have_frames) return "--frames is required";
  if (!options.scene_file.empty() && !options.load_state.empty())
    return "--scene and --load-state go apart: a state file holds its scene";
  // Waits until the loop is over, so that --size may stand before the --png or --gif it belongs
  // to.
  if (have_size && !WantsPictures(options)) return "--size is used only with --png or --gif";
  // With no frames the run loop never reaches a printed frame, so there would be no picture to
  // write.
  if (!options.gif_file.empty() && options.frames == 0)
    return "--gif needs at least one frame to show (--frames 1 or more)";
  if (std::string error = CheckDragOrder(options.drags); !error.empty()) return error;
  // The fallback of 1 keeps the divisor from being zero when no frames are run. The default is not
  // a printing interval, which is why every_given exists: going on from frame 300 with --frames
  // 500, the last frame is 800, not the multiple 500.
  if (!have_every) options.every = options.frames > 0 ? options.frames : 1;
  return "";
}

std::optional<int> TakeSimOptions(int argc, const char* const* argv, SimOptions& options) {
  const std::string error = ParseSimOptions(argc, argv, options);
  if (!error.empty()) return RefuseCommandLine("gelva2d-sim", error);
  // Answered before the thread count is settled, so a bad GELVA2D_THREADS can't keep the help from
  // being shown.
  if (options.help) {
    std::fputs(SIM_USAGE, stdout);
    if (!SceneThreadsRunInParallel())
      std::fputs(
          "\nThis build runs every frame on one thread (WebAssembly): --threads and\n"
          "GELVA2D_THREADS are checked as above and have no effect.\n",
          stdout);
    return 0;
  }
  if (options.version) {
    std::printf("gelva2d-sim %s\n", GELVA2D_VERSION);
    return 0;
  }
  // The thread count: --threads, else GELVA2D_THREADS, else one a core.
  int threads = options.threads;
  // The field starts at -1, so an explicit --threads 0 stays 0 here and the environment is not
  // consulted.
  if (threads < 0) {
    std::string threads_error;
    if (!SceneThreadsFromEnvironment(threads, threads_error)) {
      std::fprintf(stderr, "gelva2d-sim: %s\n", threads_error.c_str());
      return 2;
    }
  }
  SetSceneThreads(threads);
  // At most one of the two loads runs, because ParseSimOptions refuses the pair; with neither,
  // options.scene keeps the demo's description.
  if (!options.scene_file.empty()) {
    SceneFileError scene_error;
    if (!LoadSceneFile(options.scene_file, options.scene, scene_error)) {
      std::fprintf(stderr, "gelva2d-sim: %s\n", FormatSceneFileError(scene_error).c_str());
      return 2;
    }
  }
  if (!options.load_state.empty()) {
    auto state = std::make_shared<Scene>();
    std::string state_error;
    if (!LoadSceneState(options.load_state, *state, state_error)) {
      std::fprintf(stderr, "gelva2d-sim: %s\n", state_error.c_str());
      return 2;
    }
    // Copied before the pointer is moved away on the next line, so that options.scene describes
    // the loaded world for the drag check below.
    options.scene = state->description;
    options.state = std::move(state);
  }
  // With grab "any" no body needs to be marked for dragging, so a negative index from
  // DraggedBodyOf is an error only in the other scenes.
  if (!options.drags.empty() && DraggedBodyOf(options.scene) < 0 &&
      options.scene.world.grab != SceneGrab::Any)
    return RefuseCommandLine("gelva2d-sim",
                             "--drag: the scene has no body to drag (none with drag = true, and "
                             "grab is not \"any\")");
  // Empty means go on; a returned 0 would mean the program is finished.
  return std::nullopt;
}
