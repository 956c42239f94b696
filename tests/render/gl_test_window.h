#pragma once
// A mapped X window with a current GL context, for tests that need real GL. X11 and GLX stay
// inside the .cpp, away from GoogleTest (Xlib defines macros such as None and Bool).

#include <string>

// Starts the private virtual X server, opens a WIDTH x HEIGHT window and makes a GL context
// current on it. Returns false with the reason in *error.
bool OpenGlTestWindow(int width, int height, std::string* error);
void CloseGlTestWindow();
