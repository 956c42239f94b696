#include "demo/demo.h"

Scene SCENE;
SceneDescription SCENEDESCRIPTION = DemoSceneDescription();
const char* SCENEFILE = nullptr;

void OPENGL_TEXTURE() {}

void OPENGL_CREATELIST() {
  OPENGL_TEXTURE();
  // The world first: each body copies it when it is built.
  BuildScene(SCENE, SCENEDESCRIPTION);
}
