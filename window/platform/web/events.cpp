// Turns the page's keyboard, pointer (mouse and touch) and wheel events into the messages of the
// queue, in the order they happen. The listeners run while the program waits (it waits in every
// frame, see gl_context.cpp), and queue the messages at once; PumpNativeEvents has nothing left
// to read.

#include <emscripten.h>

#include <string_view>

#include "window/platform/messages.h"
#include "window/platform/native_window.h"
#include "window/platform/tick_count.h"
#include "window/platform/virtual_keys.h"
#include "window/platform/web/dom_keys.h"
#include "window/platform/web/internal.h"

namespace {

// Where the listeners write a key event's names (code, then key) before calling in.
char key_text[2][32];

constexpr int kShift = 1, kControl = 2, kAlt = 4;

WPARAM MouseFlags(int buttons, int modifiers) {
  WPARAM flags = 0;
  if (buttons & 1) flags |= MK_LBUTTON;
  if (buttons & 2) flags |= MK_RBUTTON;
  if (buttons & 4) flags |= MK_MBUTTON;
  if (modifiers & kShift) flags |= MK_SHIFT;
  if (modifiers & kControl) flags |= MK_CONTROL;
  return flags;
}

}  // namespace

// The page's listeners: keys anywhere but in the page's own controls and dialogs; presses on the
// canvas, and moves and releases over it or, while it holds the capture, anywhere (with client
// coordinates that may be negative); a touch screen's first finger as the left button. Client
// coordinates are in canvas pixels, screen coordinates in stage pixels.
EM_JS(void, InstallPageListeners, (), {
  const canvas = document.getElementById("canvas");
  const stage = document.getElementById("stage");
  const platform = Module.gelva2dPlatform = Module.gelva2dPlatform || {};
  platform.captured = false;
  const text = _gelva2d_web_key_text();
  const modifiers = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
  const place = (e) => {
    const r = canvas.getBoundingClientRect();
    const s = stage.getBoundingClientRect();
    const sx = r.width > 0 ? canvas.width / r.width : 1;
    const sy = r.height > 0 ? canvas.height / r.height : 1;
    return [Math.floor((e.clientX - r.left) * sx), Math.floor((e.clientY - r.top) * sy),
            Math.floor(e.clientX - s.left), Math.floor(e.clientY - s.top)];
  };
  const elsewhere = (e) => {
    const t = e.target;
    if (!t || !t.tagName) return false;
    return t.tagName === "INPUT" || t.tagName === "SELECT" || t.tagName === "TEXTAREA" ||
           t.tagName === "BUTTON" || t.isContentEditable || (t.closest && t.closest("dialog"));
  };
  const key = (e, down) => {
    if (elsewhere(e)) return;
    stringToUTF8(e.code || "", text, 32);
    stringToUTF8(e.key || "", text + 32, 32);
    if (_gelva2d_web_key(down ? 1 : 0, modifiers(e))) e.preventDefault();
  };
  window.addEventListener("keydown", (e) => key(e, true));
  window.addEventListener("keyup", (e) => key(e, false));
  const bit = [1, 4, 2];
  const pointer = (e, kind) => {
    const touch = e.pointerType === "touch";
    if (touch && !e.isPrimary) return;
    if (kind !== 0 && e.target !== canvas && !platform.captured) return;
    let button = touch ? 0 : e.button;
    const buttons = touch ? (kind === 1 ? 0 : 1) : e.buttons;
    // A second mouse button pressed or released while another is held comes as a move.
    if (kind === 2 && !touch && button >= 0 && button <= 2)
      kind = (buttons & bit[button]) ? 0 : 1;
    if (kind !== 2 && (button < 0 || button > 2)) return;
    const p = place(e);
    _gelva2d_web_pointer(kind, kind === 2 ? -1 : button, buttons, modifiers(e), p[0], p[1], p[2],
                         p[3]);
  };
  canvas.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    pointer(e, 0);
  });
  window.addEventListener("pointermove", (e) => pointer(e, 2));
  window.addEventListener("pointerup", (e) => pointer(e, 1));
  window.addEventListener("pointercancel", (e) => pointer(e, 1));
  canvas.addEventListener("wheel", (e) => {
    e.preventDefault();
    if (e.deltaY === 0) return;
    const p = place(e);
    _gelva2d_web_wheel(e.deltaY < 0 ? 120 : -120, e.buttons, modifiers(e), p[2], p[3]);
  }, {passive: false});
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  const fit = () => { if (platform.fit) platform.fit(); };
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);
});

extern "C" {

EMSCRIPTEN_KEEPALIVE char* gelva2d_web_key_text() {
  return &key_text[0][0];
}

// A key went down or up; true when the page should not act on it as well (scrolling on Space,
// the arrows and the page keys).
EMSCRIPTEN_KEEPALIVE int gelva2d_web_key(int down, int modifiers) {
  HWND window = Web().canvas_window;
  const std::string_view code(key_text[0]);
  const std::string_view key(key_text[1]);
  const std::int32_t vk = VirtualKeyFromDom(code, key);
  if (window == nullptr || vk <= 0 || vk > 255) return 0;
  const bool press = down != 0;
  const bool alt = (modifiers & kAlt) != 0;
  const bool system = alt || vk == VK_F10;
  bool& is_down = Web().key_down[static_cast<std::size_t>(vk)];
  const bool was_down = is_down;
  is_down = press;
  // Repeat count 1 and the previous and transition states, as key messages carry; the browser
  // tells no scan code.
  std::uint32_t bits = 1u;
  if (alt) bits |= 1u << 29;
  if (!press || was_down) bits |= 1u << 30;
  if (!press) bits |= 1u << 31;
  UINT message;
  if (press)
    message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  else
    message = system ? WM_SYSKEYUP : WM_KEYUP;
  QueueMessage(MSG{window, message, static_cast<WPARAM>(vk),
                   static_cast<LPARAM>(static_cast<std::int32_t>(bits)), GetTickCount(),
                   Web().pointer, press ? CharacterFromDomKey(key) : 0});
  switch (vk) {
    case VK_SPACE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      return 1;
    default:
      return 0;
  }
}

// KIND: 0 a press, 1 a release, 2 a move. BUTTON: 0 left, 1 middle, 2 right. BUTTONS: the
// buttons held after the event (1 left, 2 right, 4 middle).
EMSCRIPTEN_KEEPALIVE void gelva2d_web_pointer(int kind, int button, int buttons, int modifiers,
                                              int x, int y, int screen_x, int screen_y) {
  HWND window = Web().canvas_window;
  Web().pointer = TPOINT{screen_x, screen_y};
  if (window == nullptr) return;
  UINT message = WM_MOUSEMOVE;
  if (kind == 0 || kind == 1) {
    const bool press = kind == 0;
    switch (button) {
      case 0:
        message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        break;
      case 1:
        message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        break;
      case 2:
        message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        break;
      default:
        return;
    }
  }
  QueueMessage(MSG{window, message, MouseFlags(buttons, modifiers), MAKELPARAM(x, y),
                   GetTickCount(), Web().pointer, 0});
}

// One wheel notch (DELTA 120 away from the user, -120 towards); the position in screen pixels.
EMSCRIPTEN_KEEPALIVE void gelva2d_web_wheel(int delta, int buttons, int modifiers, int screen_x,
                                            int screen_y) {
  HWND window = Web().canvas_window;
  if (window == nullptr) return;
  const TPOINT at{screen_x, screen_y};
  QueueMessage(MSG{window, WM_MOUSEWHEEL,
                   (MouseFlags(buttons, modifiers) & 0xFFFF) |
                       (static_cast<WPARAM>(delta & 0xFFFF) << 16),
                   MAKELPARAM(at.X, at.Y), GetTickCount(), at, 0});
}

}  // extern "C"

void PumpNativeEvents() {
  // The listeners have queued everything already: events happen only while the program waits.
  PageReady();
}
