/*
 * Turns window messages into shared input state and camera values. Button presses record an anchor
 * position, and MouseMove converts the distance from that anchor, or from the window size's centre
 * in free-mouse mode, into rotation and depth. Messages that end in a break pass through the
 * common tail to the default handling, while those that return 0 stop here. Optional hooks are
 * called only when set.
 */
#include "window/window_procedure.h"

#include "support/checked_int.h"
#include "window/frame_rate.h"
#include "window/framework_state.h"
#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/mouse.h"
#include "window/platform/platform_window.h"
#include "window/platform/virtual_keys.h"

namespace {

// A camera change: the 32-bit difference as a float, divided, then scaled by MSPEED.
double Turn(std::int32_t now, std::int32_t before, double divisor) {
  // With MSPEED 1, a move from 100 to 150 and divisor 2 gives 25. CheckedSub takes the difference
  // before the conversion to double.
  return static_cast<double>(CheckedSub(now, before)) / divisor * MSPEED;
}

float ClampRotation(float angle) {
  if (angle > 60.0f) angle = 60.0f;
  if (angle < -60.0f) angle = -60.0f;
  return angle;
}

void MouseMove(std::int32_t x, std::int32_t y) {
  SETOMX = x;
  SETOMY = y;
  // Left drag: vertical movement feeds XROT and horizontal feeds YROT, without a clamp. Both pairs
  // are updated before the anchor moves, or the second pair would see a difference of zero.
  if (LEFTMOUSEDOWN) {
    XROT = static_cast<float>(XROT + Turn(y, YCOORD, 2.0));
    YROT = static_cast<float>(YROT + Turn(x, XCOORD, 2.0));
    XROT2 = static_cast<float>(XROT2 + Turn(y, YCOORD, 2.0));
    YROT2 = static_cast<float>(YROT2 + Turn(x, XCOORD, 2.0));
    XCOORD = x;
    YCOORD = y;
  }
  if (RIGHTMOUSEDOWN && !MOUSEFREE) {
    // Dragging down by 20 lowers both depths by 2 times MSPEED.
    DEPTH = static_cast<float>(DEPTH - Turn(y, ZCOORD, 10.0));
    DEPTH2 = static_cast<float>(DEPTH2 - Turn(y, ZCOORD, 10.0));
    ZCOORD = y;
  }
  // Without the foreground test the cursor would be pulled back to the centre while the user works
  // in another window.
  if (MOUSEFREE && GetForegroundWindow() == HWINDOW) {
    // The position is read before re-centring, which would erase the movement. Both calls use
    // screen coordinates, so the message's x and y are not used here.
    GetCursorPos(&MPOS);
    const std::int32_t centre_x = CheckedDiv(WIDTH, 2);
    const std::int32_t centre_y = CheckedDiv(HEIGHT, 2);
    SetCursorPos(centre_x, centre_y);
    // Here horizontal movement feeds XROT and vertical feeds YROT, the reverse of the drag. With
    // WIDTH 800, a cursor at 450 adds 0.5 times MSPEED.
    XROT = static_cast<float>(XROT + Turn(MPOS.X, centre_x, 100.0));
    // The swapped arguments and the minus cancel out, so a cursor below the centre raises YROT, up
    // to 60.
    YROT = static_cast<float>(YROT - Turn(centre_y, MPOS.Y, 100.0));
    YROT = ClampRotation(YROT);
    XROT2 = static_cast<float>(XROT2 + Turn(MPOS.X, centre_x, 100.0));
    YROT2 = static_cast<float>(YROT2 - Turn(centre_y, MPOS.Y, 100.0));
    YROT2 = ClampRotation(YROT2);
  }
}

}  // namespace

LRESULT GLWNDPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const std::int32_t x = MouseX(lparam);
  const std::int32_t y = MouseY(lparam);
  switch (message) {
    case WM_CREATE:
      ACTIVE = true;
      // Zero lets creation continue; -1 would cancel it.
      return 0;
    case WM_DESTROY:
      ACTIVE = false;
      PostQuitMessage(0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      RECT client;
      // BeginPaint marks the area as painted; without it the system would keep sending WM_PAINT.
      BeginPaint(window, &paint);
      GetClientRect(window, &client);
      UpdateWindow(HSTATUS);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CONTEXTMENU:
      // An application that switched the menus on without a hook gets no menu, not a crash.
      if (SHOWMENUBAR && CREATEMOUSEMENU != nullptr) CREATEMOUSEMENU();
      break;
    case WM_KEYDOWN:
      if (wparam == static_cast<WPARAM>(VK_ESCAPE)) {
        // Handled at once, re-entrantly: ACTIVE false and the quit message posted; the window
        // itself stays until DELETEOGLWINDOW.
        SendMessageA(HWINDOW, WM_DESTROY, 0, 0);
        return 0;
      }
      SETKEY[static_cast<int>(wparam)] = KEY_DOWN_VALUE;
      if (GETKEYDOWN != nullptr) GETKEYDOWN(window, message, wparam, lparam);
      break;
    case WM_KEYUP:
      SETKEY[static_cast<int>(wparam)] = 0;
      MOUSEFREE = false;
      break;
    case WM_COMMAND:
      if (SHOWMENUBAR && GETINPUTCOMMAND != nullptr)
        GETINPUTCOMMAND(window, message, wparam, lparam);
      return 0;
    case WM_SYSCOMMAND:
      // Screen saver and monitor power-saving requests go on to the default handling too.
      break;
    case WM_TIMER:
      if (VIEWFPS && wparam == FPS_TIMER) FRAMERATEREPORT();
      break;
    case WM_MOUSEMOVE:
      MouseMove(x, y);
      break;
    case WM_LBUTTONDOWN:
      ReleaseCapture();
      // Capture keeps mouse messages coming when the drag leaves the window.
      SetCapture(HWINDOW);
      LEFTMOUSEDOWN = true;
      LEFTMOUSEDOWN2 = true;
      // Anchors the drag at the press, so the first move counts from here and not from an old
      // position.
      XCOORD = x;
      YCOORD = y;
      SETMX = x;
      SETMY = y;
      break;
    case WM_LBUTTONUP:
      ReleaseCapture();
      LEFTMOUSEDOWN = false;
      LEFTMOUSEDOWN2 = false;
      XCOORD = 0;
      YCOORD = 0;
      SETMX = 0;
      SETMY = 0;
      break;
    case WM_RBUTTONDOWN:
      ReleaseCapture();
      SetCapture(HWINDOW);
      RIGHTMOUSEDOWN = true;
      RIGHTMOUSEDOWN2 = true;
      ZCOORD = y;
      break;
    case WM_RBUTTONUP:
      ReleaseCapture();
      RIGHTMOUSEDOWN = false;
      RIGHTMOUSEDOWN2 = false;
      // The default handling reached from here turns a right-button release into WM_CONTEXTMENU,
      // which opens the mouse menu.
      break;
    default:
      break;
  }
  // The common tail.
  if (wparam == 0) UpdateWindow(HSTATUS);
  return DefWindowProcA(window, message, wparam, lparam);
}
