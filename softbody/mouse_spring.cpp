// ADDMOUSESPRING without GL: the un-projection comes through MOUSESPRINGUNPROJECT, so the
// headless runner drives the very same logic as the demo.
#include "softbody/mouse_spring.h"

#include "softbody/body.h"
#include "support/fatal.h"
#include "window/framework_state.h"

MouseUnprojection MOUSESPRINGUNPROJECT = nullptr;

void GELVA2D_BODY::ADDMOUSESPRING() {
  if (MOUSESPRINGUNPROJECT == nullptr) [[unlikely]]
    Fatal("the mouse spring has no mouse un-projection installed");
  // Asked on every call, button held or not.
  const TGLVECTOR TMPMOUSE = MOUSESPRINGUNPROJECT(MOUSESPRING_DEPTH);
  if (LEFTMOUSEDOWN) {
    // Dragging: the grabbed point stays; the anchor follows the mouse and is pulled towards
    // in the next step, so it lags the pointer by one frame.
    MOUSE.X = TMPMOUSE.X;
    MOUSE.Y = TMPMOUSE.Y;
  } else {
    // Idle: the point to grab is the one nearest the anchor, not the one nearest the mouse.
    FINDCLOSESTPOINT();
  }
  ENABLEMOUSESPRING = true;
}
