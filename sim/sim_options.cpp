#include "sim/sim_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char* const SIM_USAGE =
    "Usage: gelva2d-sim --frames N [--every K] [--drag PATH]...\n"
    "\n"
    "Runs the demo's soft-body world without drawing it: the yellow body at (-4, 3), the\n"
    "orange body at (4, 1.5) and the immovable green body at (7, -2), in the box from\n"
    "(-10, -12) to (10, 8), stepped by 0.01111 s per frame with collisions between every pair.\n"
    "\n"
    "Options:\n"
    "  --frames N   number of frames to run (0 or more)\n"
    "  --every K    print the bodies after frames K, 2K, 3K, ... (1 or more; default: N,\n"
    "               so only the last frame); the last frame N is always printed\n"
    "  --drag PATH  drag the yellow body with the left mouse button, as the demo's mouse\n"
    "               spring does. PATH is F0:X0,Y0;F1:X1,Y1;...;Fk:Xk,Yk with at least two\n"
    "               waypoints and ascending frame numbers (1 or more): the button is held\n"
    "               before each frame F0 to Fk with the mouse at the world position\n"
    "               interpolated linearly between the waypoints, and released before frame\n"
    "               Fk + 1, the mouse staying at Xk,Yk. Quote PATH for the shell. Give\n"
    "               --drag again for further drags, each starting after the previous one's\n"
    "               last frame. As in the demo, the grabbed point is the one nearest where\n"
    "               the previous drag ended (the origin at first), it follows the mouse one\n"
    "               frame behind and settles about 2.2 world units from it.\n"
    "  --help       show this text\n"
    "\n"
    "Output: CSV on standard output with the header frame,body,point,x,y,vx,vy and one row\n"
    "for every point 1 to NUMPOINTS of bodies 0, 1 and 2 at each printed frame.\n";

namespace {
constexpr long long MAX_FRAMES = 1000000000LL;

bool ParseCount(const char* text, long long& value) {
  if (text == nullptr || *text == '\0' || *text == '-' || *text == '+') return false;
  for (const char* c = text; *c != '\0'; ++c)
    if (*c < '0' || *c > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || parsed > MAX_FRAMES) return false;
  value = parsed;
  return true;
}
}  // namespace

std::string ParseSimOptions(int argc, const char* const* argv, SimOptions& options) {
  bool have_frames = false, have_every = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      options.help = true;
      return "";
    }
    const bool is_frames = std::strcmp(arg, "--frames") == 0;
    const bool is_every = std::strcmp(arg, "--every") == 0;
    const bool is_drag = std::strcmp(arg, "--drag") == 0;
    if (!is_frames && !is_every && !is_drag) return std::string("unknown argument '") + arg + "'";
    if (i + 1 >= argc) return std::string(arg) + " needs a value";
    const char* value = argv[++i];
    if (is_drag) {
      DragPath path;
      const std::string error = ParseDragPath(value, path);
      if (!error.empty()) return error;
      options.drags.push_back(std::move(path));
      continue;
    }
    long long parsed = 0;
    if (!ParseCount(value, parsed))
      return std::string(arg) + " needs a whole number from 0 to " + std::to_string(MAX_FRAMES) +
             ", not '" + value + "'";
    if (is_frames) {
      options.frames = parsed;
      have_frames = true;
    } else {
      if (parsed == 0) return "--every needs a whole number of 1 or more, not '0'";
      options.every = parsed;
      have_every = true;
    }
  }
  if (!have_frames) return "--frames is required";
  if (std::string error = CheckDragOrder(options.drags); !error.empty()) return error;
  if (!have_every) options.every = options.frames > 0 ? options.frames : 1;
  return "";
}
