// The page's hold on the running demo (window.gelva2d, web/page/page.js): how many
// frames the world has stepped, its bodies as the CSV gelva2d-sim prints, and opening a scene
// file the page has put into the program's file system. The page calls these while the demo
// waits between frames, never during one.

#include <emscripten.h>

#include <string>

#include "demo/demo.h"
#include "demo/testbed.h"
#include "scene/scene_csv.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE double gelva2d_page_frame() {
  return static_cast<double>(SCENE.frame);
}

// The CSV of the current frame, header first: what gelva2d-sim --frames N --every N prints for
// N, the frames stepped since the scene was built. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* gelva2d_page_csv() {
  static std::string csv;
  csv.assign(SCENE_CSV_HEADER);
  csv += '\n';
  if (SCENE.frame > 0) AppendSceneCsvRows(SCENE, SCENE.frame, csv);
  return csv.c_str();
}

// Where the page writes the path of the scene file it opens next (UTF-8, ending in a zero). The
// page calls in directly, not through Emscripten's ccall: while the demo waits between frames,
// ccall would take any call for one that waits too.
EMSCRIPTEN_KEEPALIVE char* gelva2d_page_path() {
  static char path[4096];
  return path;
}

// Opens the file at gelva2d_page_path(): 1 when it was read and its world started; 0 when it does
// not load (its error went to standard error, which the page shows) and the running scene goes
// on.
EMSCRIPTEN_KEEPALIVE int gelva2d_page_open_scene() {
  return OpenSceneFile(gelva2d_page_path()) ? 1 : 0;
}

// Whether the world is paused.
EMSCRIPTEN_KEEPALIVE int gelva2d_page_paused() {
  return TESTBED.paused ? 1 : 0;
}

}  // extern "C"
