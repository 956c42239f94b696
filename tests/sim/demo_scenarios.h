#pragma once
// Three 600-frame runs of the demo's world that the collision tests and the output check share:
// left alone, the first body dragged into the other two, and one long drag all over the box.

#include <string>
#include <vector>

#include "sim/drag_script.h"

struct DemoScenario {
  const char* name;
  const char* drag;  // a --drag path, or empty for no drag
  // SHA-256 of `gelva2d-sim --frames 600 --every 1 [--drag PATH]`, every point of every frame,
  // as printed by the collision test that calls INTERSECTLINES2D for every segment pair.
  const char* output_sha256;
};

constexpr int SCENARIO_FRAMES = 600;

inline const DemoScenario DEMO_SCENARIOS[] = {
    {"NoDrag", "", "8819d0b4fe52436b69b14a66d6984292fb94f864008f6d10da5927877a915b82"},
    {"DragIntoTheOtherBodies", "50:-4,3;400:4,3",
     "4f99b7b5302d9460aea1f973b058a534da4dce2e7c30f43e9d2a4228c04913dd"},
    {"LongDrag", "20:-4,3;150:-8,6;300:6,5;450:6,-8;590:-6,-10",
     "987afb3645a60eb02821dead87b7b102d0371b061f32fe6e390c160477289128"},
};

inline std::vector<DragPath> DragsOf(const DemoScenario& scenario) {
  std::vector<DragPath> drags;
  if (*scenario.drag != '\0') {
    DragPath path;
    if (ParseDragPath(scenario.drag, path).empty()) drags.push_back(path);
  }
  return drags;
}
