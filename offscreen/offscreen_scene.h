#pragma once
// The demo's scene drawn into an off-screen GL picture: the same start-up GL state as the
// demo's window, and the demo's own frame procedure, which steps and draws the bodies.

#include <string>

// Opens a WIDTH x HEIGHT off-screen picture, sets the demo's projection, render state and
// light, and builds the demo's scene (SCENEDESCRIPTION). Returns false with the reason in *error.
bool OpenOffscreenScene(int width, int height, std::string* error);
void CloseOffscreenScene();
