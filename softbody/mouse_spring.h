#pragma once
// Where the mouse spring takes the mouse position in world coordinates from.
//
// The demo un-projects the last mouse position through the GL matrices (GETMOUSEINWORLD); the
// drawing code installs that when it is linked. A program without GL (the headless runner)
// installs its own source of world positions instead, and the spring logic stays the same.

#include "geometry/vector.h"

// Returns the world point under the mouse at the given window-depth parameter.
using MouseUnprojection = TGLVECTOR (*)(float DEPTH);

// The source ADDMOUSESPRING calls; null until installed. Calling ADDMOUSESPRING with none
// installed stops the program with a message.
extern MouseUnprojection MOUSESPRINGUNPROJECT;

// The depth parameter the mouse spring un-projects at (window depth 0.99075).
constexpr float MOUSESPRING_DEPTH = 1.5f;
