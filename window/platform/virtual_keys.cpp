// Translation of X key symbols to virtual-key codes.

#include "window/platform/virtual_keys.h"

#include <X11/keysym.h>

// Maps an X key symbol to one virtual-key code, or to 0 when there is none. Contiguous runs such
// as letters, digits and function keys are converted by their offset from the first symbol, and
// the switch handles the rest one by one. The result names a key, not a character, so several
// symbols may share a code.
std::int32_t VirtualKeyFromKeySym(unsigned long keysym) {
  // Letters are their upper-case code, digits their own code, whatever the shift state.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<std::int32_t>(keysym - XK_a) + 'A';
  // Both cases meet in one code: XK_c and XK_C are each 2 past their first letter and give 'C'.
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<std::int32_t>(keysym - XK_A) + 'A';
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<std::int32_t>(keysym - XK_0) + '0';
  // Relies on both sets being consecutive: XK_F5 is 4 past XK_F1 and gives VK_F1 + 4.
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<std::int32_t>(keysym - XK_F1) + VK_F1;
  // Keypad digits keep codes apart from the main row, so a program can tell the two apart.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
    return static_cast<std::int32_t>(keysym - XK_KP_0) + VK_NUMPAD0;
  switch (keysym) {
    case XK_BackSpace:
      return VK_BACK;
    case XK_Tab:
    // X commonly reports Shift+Tab as this separate symbol; without it that combination would give
    // 0.
    case XK_ISO_Left_Tab:
      return VK_TAB;
    case XK_Return:
    case XK_KP_Enter:
      return VK_RETURN;
    // Left and right modifiers are merged, so the side is lost; the Super keys below keep theirs.
    case XK_Shift_L:
    case XK_Shift_R:
      return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R:
      return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
      return VK_MENU;
    case XK_Pause:
      return VK_PAUSE;
    case XK_Caps_Lock:
      return VK_CAPITAL;
    case XK_Escape:
      return VK_ESCAPE;
    case XK_space:
      return VK_SPACE;
    case XK_Prior:
    // With Num Lock off the keypad sends these navigation symbols, which share codes with the
    // dedicated keys.
    case XK_KP_Prior:
      return VK_PRIOR;
    case XK_Next:
    case XK_KP_Next:
      return VK_NEXT;
    case XK_End:
    case XK_KP_End:
      return VK_END;
    case XK_Home:
    case XK_KP_Home:
      return VK_HOME;
    case XK_Left:
    case XK_KP_Left:
      return VK_LEFT;
    case XK_Up:
    case XK_KP_Up:
      return VK_UP;
    case XK_Right:
    case XK_KP_Right:
      return VK_RIGHT;
    case XK_Down:
    case XK_KP_Down:
      return VK_DOWN;
    case XK_Insert:
    case XK_KP_Insert:
      return VK_INSERT;
    case XK_Delete:
    case XK_KP_Delete:
      return VK_DELETE;
    case XK_Super_L:
      return VK_LWIN;
    case XK_Super_R:
      return VK_LWIN + 1;
    case XK_KP_Multiply:
      return VK_MULTIPLY;
    case XK_KP_Add:
      return VK_ADD;
    case XK_KP_Subtract:
      return VK_SUBTRACT;
    case XK_KP_Decimal:
      return VK_DECIMAL;
    case XK_KP_Divide:
      return VK_DIVIDE;
    case XK_Num_Lock:
      return VK_NUMLOCK;
    case XK_Scroll_Lock:
      return VK_SCROLL;
    // Punctuation of a US layout, by its unshifted key.
    case XK_semicolon:
      // Only unshifted symbols are listed: XK_semicolon is found, while XK_colon from the same key
      // falls through to 0.
      return 0xBA;
    case XK_equal:
      return 0xBB;
    case XK_comma:
      return 0xBC;
    case XK_minus:
      return 0xBD;
    case XK_period:
      return 0xBE;
    case XK_slash:
      return 0xBF;
    case XK_grave:
      return 0xC0;
    case XK_bracketleft:
      return 0xDB;
    case XK_backslash:
      return 0xDC;
    case XK_bracketright:
      return 0xDD;
    case XK_apostrophe:
      return 0xDE;
    default:
      return 0;
  }
}
