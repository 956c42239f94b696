#pragma once
// How the gelva2d module has a scene drawn by its pictures module, gelva2d._pictures. The
// pictures module links the GL libraries (EGL, GL, GLU) and the drawing code; the gelva2d module
// links neither, so that `import gelva2d` works on a machine without them, and imports
// gelva2d._pictures only when a picture is asked for. The pictures module offers PictureApi in a
// capsule named PICTURE_API_CAPSULE, its attribute "api".

#include <cstdint>
#include <string>

#include "scene/scene.h"

struct PictureRequest {
  // Drawn as it stands: nothing of it changes. Drawn under the world lock.
  Scene* scene;
  // The left button during the scene's last frame, which decides whether its drag line shows.
  bool button_held;
  int width;
  int height;
  // HEIGHT rows of WIDTH pixels of red, green and blue bytes, top row first.
  std::uint8_t* rgb;
  // Why nothing was drawn, when the call answers false.
  std::string error;
};

struct PictureApi {
  int version;
  bool (*draw)(PictureRequest& request);
};

constexpr int PICTURE_API_VERSION = 1;
constexpr const char* PICTURE_API_CAPSULE = "gelva2d._pictures.api";

// Largest picture side, as gelva2d-sim's --size.
constexpr int PICTURE_MAX_SIDE = 8192;
