#pragma once
// Where the mouse spring takes the mouse position in world coordinates from.
//
// Each program installs its source at start-up, before the first frame: the demo un-projects
// the last mouse position through the GL matrices (GETMOUSEINWORLD); a program without GL (the
// headless runner) installs its own source of world positions, and the spring logic stays the
// same. Nothing installs one behind the program's back.

#include "geometry/vector.h"

// Returns the world point under the mouse at the given window-depth parameter.
using MouseUnprojection = TGLVECTOR (*)(float DEPTH);

// The source ADDMOUSESPRING calls; null until installed. Calling ADDMOUSESPRING with none
// installed stops the program with a message.
extern MouseUnprojection MOUSESPRINGUNPROJECT;

// The depth parameter the mouse spring un-projects at (window depth 0.99075).
constexpr float MOUSESPRING_DEPTH = 1.5f;
