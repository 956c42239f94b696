#pragma once
// The image button: a child window of class SZHOVERCLASS drawn from three pictures (normal,
// hover, pressed), shaped like its normal picture, that posts WM_COMMAND to its parent on a
// click. The framework registers its class at start-up (WINDOWREGISTER).
//
// A picture file that does not load leaves its state without a picture: in that state the
// button paints nothing (its null background erases nothing either). Without the normal picture
// the button also keeps the size it was created with and its rectangular shape, and, having no
// hit-test region, never hovers; pressing and clicking still work.

#include "window/platform/types.h"
#include "window/platform/window_class.h"

// The window procedure of the image-button class.
LRESULT HOVERBUTTONHANDLER(HWND WND, UINT IMSG, WPARAM WPARAM_, LPARAM LPARAM_);

// The image-button class description, zero at start; WINDOWREGISTER fills it.
extern WNDCLASSEXA WINDOWCLASSEX;

// The registration WINDOWREGISTER performs last: "IMAGEBUTTON" is registered only when no such
// class is known yet. Returns whether the class is registered afterwards.
bool REGISTERHOVERBUTTONCLASS();
