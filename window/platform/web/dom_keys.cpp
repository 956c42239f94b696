#include "window/platform/web/dom_keys.h"

#include "window/platform/virtual_keys.h"

namespace {

struct CodeToVirtualKey {
  std::string_view code;
  std::int32_t vk;
};

// Keypad keys give the code of the key they double for only when they are that key (the browser
// names the digits Numpad0 to Numpad9); punctuation is that of a US layout, by its place.
constexpr CodeToVirtualKey kKeys[] = {
    {"Backspace", VK_BACK},       {"Tab", VK_TAB},
    {"Enter", VK_RETURN},         {"NumpadEnter", VK_RETURN},
    {"ShiftLeft", VK_SHIFT},      {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},  {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},         {"AltRight", VK_MENU},
    {"Pause", VK_PAUSE},          {"CapsLock", VK_CAPITAL},
    {"Escape", VK_ESCAPE},        {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR},         {"PageDown", VK_NEXT},
    {"End", VK_END},              {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},       {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},     {"ArrowDown", VK_DOWN},
    {"Insert", VK_INSERT},        {"Delete", VK_DELETE},
    {"MetaLeft", VK_LWIN},        {"MetaRight", VK_LWIN + 1},
    {"OSLeft", VK_LWIN},          {"OSRight", VK_LWIN + 1},
    {"NumpadMultiply", VK_MULTIPLY}, {"NumpadAdd", VK_ADD},
    {"NumpadSubtract", VK_SUBTRACT}, {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},  {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},    {"Semicolon", 0xBA},
    {"Equal", 0xBB},              {"Comma", 0xBC},
    {"Minus", 0xBD},              {"Period", 0xBE},
    {"Slash", 0xBF},              {"Backquote", 0xC0},
    {"BracketLeft", 0xDB},        {"Backslash", 0xDC},
    {"BracketRight", 0xDD},       {"Quote", 0xDE},
};

// A number from 1 to 24 written as the rest of a name; 0 otherwise.
int SmallNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 2) return 0;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 24 ? value : 0;
}

}  // namespace

std::int32_t VirtualKeyFromDom(std::string_view code, std::string_view key) {
  // A letter or digit key: what the layout puts on it, whatever the shift state.
  if (key.size() == 1) {
    const char c = key[0];
    const bool digit_key = code.starts_with("Digit");
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= '0' && c <= '9' && digit_key) return c;
  }
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return code[3];
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return code[5];
  if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9')
    return VK_NUMPAD0 + (code[6] - '0');
  if (code.starts_with("F"))
    if (const int n = SmallNumber(code.substr(1))) return VK_F1 + n - 1;
  for (const CodeToVirtualKey& entry : kKeys)
    if (entry.code == code) return entry.vk;
  return 0;
}

std::uint32_t CharacterFromDomKey(std::string_view key) {
  if (key == "Enter") return '\r';
  if (key == "Tab") return '\t';
  if (key == "Backspace") return '\b';
  if (key == "Escape") return 0x1B;
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 0x20 &&
      static_cast<unsigned char>(key[0]) < 0x7F)
    return static_cast<unsigned char>(key[0]);
  return 0;
}
