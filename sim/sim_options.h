#pragma once
// Command-line options of the headless simulation runner.

#include <string>
#include <vector>

#include "sim/drag_script.h"

struct SimOptions {
  long long frames = 0;
  long long every = 0;
  bool help = false;
  std::vector<DragPath> drags;  // in the order given, one after the other
};

// Parses argv[1..argc-1]. Returns an empty string on success, otherwise a message for the user.
std::string ParseSimOptions(int argc, const char* const* argv, SimOptions& options);

extern const char* const SIM_USAGE;
