// Turns the X server's events into the messages of the queue.

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <array>

#include "window/platform/messages.h"
#include "window/platform/native_window.h"
#include "window/platform/virtual_keys.h"
#include "window/platform/x11/internal.h"

namespace {

// Where an event happened, in screen coordinates (the monitors as of this event).
TPOINT ScreenPosition(int x_root, int y_root) {
  return ScreenFromRoot(MonitorsInEventOrder(), x_root, y_root);
}

// X numbers the middle button 2 and the right button 3, hence the crossed order. `state` is what
// held before the event, so QueueButton still has to correct it for the button concerned.
WPARAM MouseFlags(unsigned int state) {
  WPARAM flags = 0;
  if (state & Button1Mask) flags |= MK_LBUTTON;
  if (state & Button3Mask) flags |= MK_RBUTTON;
  if (state & Button2Mask) flags |= MK_MBUTTON;
  if (state & ShiftMask) flags |= MK_SHIFT;
  if (state & ControlMask) flags |= MK_CONTROL;
  return flags;
}

// Gives 0 for other buttons, which leaves the flags unchanged when it is joined or removed.
WPARAM ButtonFlag(unsigned int button) {
  switch (button) {
    case Button1:
      return MK_LBUTTON;
    case Button2:
      return MK_MBUTTON;
    case Button3:
      return MK_RBUTTON;
    default:
      return 0;
  }
}

void QueueKey(Display* display, HWND window, XKeyEvent& event, bool press) {
  // Group 0, level 0 is the key's unshifted symbol, so Shift does not change the virtual key.
  const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(event.keycode), 0, 0);
  const std::int32_t vk = VirtualKeyFromKeySym(keysym);
  const bool alt = (event.state & Mod1Mask) != 0;
  // Alt with a key, or F10 alone, goes out as a system key message.
  const bool system = alt || vk == VK_F10;
  const unsigned keycode = event.keycode & 0xFF;
  std::array<bool, 256>& key_down = X11().key_down;
  // With detectable auto-repeat a held key sends presses without releases between them, so a press
  // that finds its entry already set is a repeat.
  const bool was_down = key_down[keycode];
  key_down[keycode] = press;
  // Repeat count 1, scan code, previous key state and transition state, as key messages carry.
  std::uint32_t bits = 1u | ((keycode - 8u) & 0xFFu) << 16;
  // For key code 38 the scan code is 38 - 8 = 30 (0x1E). The first press gives 0x001E0001, a
  // repeat sets bit 30 for 0x401E0001, and the release sets bits 30 and 31 for 0xC01E0001.
  if (alt) bits |= 1u << 29;
  if (!press || was_down) bits |= 1u << 30;
  if (!press) bits |= 1u << 31;
  std::uint32_t character = 0;
  if (press) {
    char text[8] = {};
    KeySym typed = 0;
    // Unlike the virtual key, the character follows Shift, Lock and Control. Just a one-byte
    // result is taken; anything else leaves 0. The cast to unsigned char keeps bytes above 127
    // from turning into huge values by sign extension.
    if (XLookupString(&event, text, sizeof text, &typed, nullptr) == 1)
      character = static_cast<unsigned char>(text[0]);
  }
  UINT message;
  if (press)
    message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  else
    message = system ? WM_SYSKEYUP : WM_KEYUP;
  // `bits` passes through a signed 32-bit type, so a release, with bit 31 set, arrives as a
  // negative LPARAM.
  QueueMessage(MSG{window, message, static_cast<WPARAM>(vk),
                   static_cast<LPARAM>(static_cast<std::int32_t>(bits)),
                   static_cast<DWORD>(event.time), ScreenPosition(event.x_root, event.y_root),
                   character});
}

void QueueButton(HWND window, const XButtonEvent& event, bool press) {
  UINT message = 0;
  WPARAM flags = MouseFlags(event.state);
  switch (event.button) {
    case Button1:
      message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      break;
    case Button2:
      message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      break;
    case Button3:
      message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      break;
    case Button4:
    case Button5: {
      // X reports a wheel notch as a press and a release; counting both would scroll twice.
      if (!press) return;
      // One wheel notch is 120 in the high word of WPARAM; the position is in screen pixels.
      const std::int32_t delta = event.button == Button4 ? 120 : -120;
      const TPOINT at = ScreenPosition(event.x_root, event.y_root);
      // Masking keeps the sign inside the high word: -120 becomes 0xFF88, so a notch down with no
      // buttons or keys held gives 0xFF880000.
      QueueMessage(MSG{window, WM_MOUSEWHEEL,
                       (flags & 0xFFFF) | (static_cast<WPARAM>(delta & 0xFFFF) << 16),
                       MAKELPARAM(at.X, at.Y), static_cast<DWORD>(event.time), at, 0});
      return;
    }
    default:
      return;
  }
  // X reports the state before the event: the pressed button joins it, the released one leaves.
  if (press)
    flags |= ButtonFlag(event.button);
  else
    flags &= ~ButtonFlag(event.button);
  // LPARAM holds the position within the window, while the message's point holds the screen
  // position.
  QueueMessage(MSG{window, message, flags, MAKELPARAM(event.x, event.y),
                   static_cast<DWORD>(event.time), ScreenPosition(event.x_root, event.y_root), 0});
}

void HandleEvent(Display* display, XEvent& event) {
  // Comes before the window lookup, because a monitor change is reported for the root window and
  // would be dropped there as unknown.
  if (TakeMonitorChange(event)) return;
  HWND window = FindWindowByXid(event.xany.window);
  // Events still queued for a window that has since been destroyed end here.
  if (window == nullptr) return;
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      QueueKey(display, window, event.xkey, event.type == KeyPress);
      break;
    case ButtonPress:
    case ButtonRelease:
      QueueButton(window, event.xbutton, event.type == ButtonPress);
      break;
    case MotionNotify:
      QueueMessage(MSG{window, WM_MOUSEMOVE, MouseFlags(event.xmotion.state),
                       MAKELPARAM(event.xmotion.x, event.xmotion.y),
                       static_cast<DWORD>(event.xmotion.time),
                       ScreenPosition(event.xmotion.x_root, event.xmotion.y_root), 0});
      break;
    case Expose:
      // `count` is the number of Expose events still to follow; waiting for 0 marks one repaint
      // for the whole series.
      if (event.xexpose.count == 0) window->paint_pending = true;
      break;
    case ConfigureNotify:
      NativeWindowResized(window, event.xconfigure.width, event.xconfigure.height);
      break;
    case MapNotify:
      window->visible = true;
      break;
    case UnmapNotify:
      window->visible = false;
      break;
    case PropertyNotify:
      if (event.xproperty.atom == Atoms().net_frame_extents) ReadFrameExtentsOf(window);
      break;
    case ClientMessage:
      // The window manager asks whether the program still handles its events: it does.
      if (AnswerPing(display, event)) break;
      // The window manager's close request, as the system menu's close command.
      if (event.xclient.message_type == Atoms().wm_protocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == Atoms().wm_delete_window)
        QueueMessage(MSG{window, WM_SYSCOMMAND, SC_CLOSE, 0, 0, {0, 0}, 0});
      break;
    default:
      break;
  }
}

}  // namespace

void PumpNativeEvents() {
  Display* display = PlatformDisplay();
  if (display == nullptr) return;
  // XPending also flushes our own requests and returns 0 when nothing is waiting, so the loop does
  // not block in XNextEvent.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    HandleEvent(display, event);
  }
}

bool IsPing(const XEvent& event) {
  // The message type is shared with the close request; the first data item tells them apart.
  // Format 32 is what makes `data.l` the valid view of the data.
  return event.type == ClientMessage && event.xclient.message_type == Atoms().wm_protocols &&
         event.xclient.format == 32 &&
         static_cast<Atom>(event.xclient.data.l[0]) == Atoms().net_wm_ping;
}

bool AnswerPing(Display* display, const XEvent& event) {
  if (!IsPing(event)) return false;
  // The same message, timestamp and window unchanged, sent to the root window where the
  // window manager listens.
  XEvent reply = event;
  const Window root = DefaultRootWindow(display);
  reply.xclient.window = root;
  XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
  XFlush(display);
  return true;
}

void ReadFrameExtentsOf(HWND window) {
  Display* display = PlatformDisplay();
  long values[4];
  // On failure the window keeps the extents it had.
  if (display == nullptr || !ReadWindowProperty(display, XidOf(window), Atoms().net_frame_extents,
                                                XA_CARDINAL, values, 4))
    return;
  window->frame =
      FrameExtents{static_cast<std::int32_t>(values[0]), static_cast<std::int32_t>(values[1]),
                   static_cast<std::int32_t>(values[2]), static_cast<std::int32_t>(values[3])};
  Platform().frame_extents = window->frame;
}
