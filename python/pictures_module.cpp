// gelva2d._pictures: a scene drawn off screen (EGL on Mesa, no display) into RGB bytes, with the
// demo's drawing code, the way gelva2d-sim --png draws a frame. Loaded by gelva2d on the first
// picture; see python/picture_call.h.

#include <GL/gl.h>
#include <pybind11/pybind11.h>

#include <cstring>
#include <vector>

#include "offscreen/egl_offscreen.h"
#include "python/picture_call.h"
#include "render/gl_state.h"
#include "render/lighting.h"
#include "scene/scene_draw.h"
#include "window/framework_state.h"

namespace py = pybind11;

namespace {

// The demo's far plane (demo/frame.cpp).
constexpr double FAR_PLANE = 100.0;

// The size of the open GL picture; 0 when none is open.
int open_width = 0;
int open_height = 0;
std::vector<std::uint8_t> rgba;

// The end of the demo's frame (OPENGL_DRAW): back to the perspective view, and light 0 placed
// under it. Every frame but the first starts from what this leaves.
void EndDemoFrame() {
  OPENGL_INIT(FAR_PLANE, 0, 0, 0, 0);
  glTranslatef(0, 0, -30);
  glRotatef(0, 1, 0, 0);
  PUTGLPOINTLIGHT(GL_LIGHT0, 0.0f, 0.0f, 10.0f, 0.0f, 0.1f);
}

// A WIDTH x HEIGHT picture set up as the demo's window is (offscreen/offscreen_scene.cpp), after
// one frame.
bool OpenPicture(int width, int height, std::string* error) {
  CloseOffscreenGl();
  open_width = open_height = 0;
  if (!OpenOffscreenGl(width, height, error)) return false;
  WIDTH = width;
  HEIGHT = height;
  FULLSCREEN = false;
  OPENGL_INIT(FAR_PLANE, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  glClear(GL_COLOR_BUFFER_BIT);
  EndDemoFrame();
  open_width = width;
  open_height = height;
  return true;
}

bool DrawPicture(PictureRequest& request) {
  const int width = request.width, height = request.height;
  if (width != open_width || height != open_height) {
    if (!OpenPicture(width, height, &request.error)) return false;
  } else if (!UseOffscreenGl(&request.error)) {
    return false;
  }
  // What the drawing reads of the simulation's globals, as the world and the mouse stand (this
  // module's own copies when the libraries are linked statically into each module).
  const SceneWorld& world = request.scene->description.world;
  GELVA2D_MIN = GLVECTOR(world.min_x, world.min_y, 0);
  GELVA2D_MAX = GLVECTOR(world.max_x, world.max_y, 0);
  LEFTMOUSEDOWN = request.button_held;

  // The demo's frame with the bodies drawn still.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  DrawSceneFrame(*request.scene, width, height, false);
  EndDemoFrame();

  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  ReadOffscreenPixels(width, height, rgba.data());
  ReleaseOffscreenGl();
  // GL's rows run bottom up.
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(height - 1 - row) * width * 4;
    std::uint8_t* to = request.rgb + static_cast<std::size_t>(row) * width * 3;
    for (int x = 0; x < width; ++x) std::memcpy(to + 3 * x, from + 4 * x, 3);
  }
  return true;
}

const PictureApi API{PICTURE_API_VERSION, &DrawPicture};

}  // namespace

PYBIND11_MODULE(_pictures, m) {
  m.doc() = "Off-screen pictures of gelva2d scenes (EGL); used by gelva2d.Scene.picture.";
  m.attr("api") = py::capsule(static_cast<const void*>(&API), PICTURE_API_CAPSULE);
}
