// Translation of X key symbols to virtual-key codes: the ranges that map one to one, then a
// table of single symbols.

#include "window/platform/virtual_keys.h"

#include <X11/keysym.h>

namespace {

struct KeySymToVirtualKey {
  unsigned long keysym;
  std::int32_t vk;
};

// Keypad keys give the code of the key they double for; punctuation is that of a US layout, by
// its unshifted key.
constexpr KeySymToVirtualKey kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_KP_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_KP_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_KP_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_KP_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_KP_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_KP_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_KP_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_KP_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_KP_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_KP_Delete, VK_DELETE},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_LWIN + 1},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_semicolon, 0xBA},
    {XK_equal, 0xBB},
    {XK_comma, 0xBC},
    {XK_minus, 0xBD},
    {XK_period, 0xBE},
    {XK_slash, 0xBF},
    {XK_grave, 0xC0},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, 0xDC},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, 0xDE},
};

}  // namespace

std::int32_t VirtualKeyFromKeySym(unsigned long keysym) {
  // Letters are their upper-case code, digits their own code, whatever the shift state.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<std::int32_t>(keysym - XK_a) + 'A';
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<std::int32_t>(keysym - XK_A) + 'A';
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<std::int32_t>(keysym - XK_0) + '0';
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<std::int32_t>(keysym - XK_F1) + VK_F1;
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
    return static_cast<std::int32_t>(keysym - XK_KP_0) + VK_NUMPAD0;
  for (const KeySymToVirtualKey& key : kKeys)
    if (key.keysym == keysym) return key.vk;
  return 0;
}
