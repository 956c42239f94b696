// The browser's key events give the virtual-key codes the X11 side gives for the same keys, so
// that the demo's keys mean the same in the page; and the characters key messages carry.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "tests/support/case_name.h"
#include "window/platform/virtual_keys.h"
#include "window/platform/web/dom_keys.h"

namespace {

struct SameKey {
  const char* name;
  const char* code;  // the browser's place of the key
  const char* key;   // what it types or names
  unsigned long keysym;
};

void PrintTo(const SameKey& c, std::ostream* out) {
  *out << c.name;
}

class DomKeys : public testing::TestWithParam<SameKey> {};

TEST_P(DomKeys, GiveTheCodeOfTheSameKeyOnX11) {
  const SameKey& c = GetParam();
  const std::int32_t expected = VirtualKeyFromKeySym(c.keysym);
  ASSERT_NE(expected, 0);
  EXPECT_EQ(VirtualKeyFromDom(c.code, c.key), expected);
}

const SameKey kSameKeys[] = {
    {"LetterP", "KeyP", "p", XK_p},
    {"ShiftedLetter", "KeyP", "P", XK_p},
    {"LetterWhereTheLayoutMovesIt", "KeyQ", "a", XK_a},  // an AZERTY keyboard's A
    {"Digit", "Digit5", "5", XK_5},
    {"DigitRowWithoutDigits", "Digit1", "&", XK_1},  // the AZERTY row: its place decides
    {"Space", "Space", " ", XK_space},
    {"Escape", "Escape", "Escape", XK_Escape},
    {"Enter", "Enter", "Enter", XK_Return},
    {"KeypadEnter", "NumpadEnter", "Enter", XK_KP_Enter},
    {"LeftArrow", "ArrowLeft", "ArrowLeft", XK_Left},
    {"DownArrow", "ArrowDown", "ArrowDown", XK_Down},
    {"F1", "F1", "F1", XK_F1},
    {"F10", "F10", "F10", XK_F10},
    {"F24", "F24", "F24", XK_F24},
    {"KeypadDigit", "Numpad4", "4", XK_KP_4},
    {"KeypadPlus", "NumpadAdd", "+", XK_KP_Add},
    {"Shift", "ShiftRight", "Shift", XK_Shift_R},
    {"Control", "ControlLeft", "Control", XK_Control_L},
    {"Alt", "AltLeft", "Alt", XK_Alt_L},
    {"Backspace", "Backspace", "Backspace", XK_BackSpace},
    {"PageDown", "PageDown", "PageDown", XK_Next},
    {"LeftBracket", "BracketLeft", "[", XK_bracketleft},
    {"Backquote", "Backquote", "`", XK_grave},
};

INSTANTIATE_TEST_SUITE_P(Keys, DomKeys, testing::ValuesIn(kSameKeys), CaseName{});

TEST(DomKeys, KeysWithoutACodeGiveNone) {
  EXPECT_EQ(VirtualKeyFromDom("", ""), 0);
  EXPECT_EQ(VirtualKeyFromDom("Unidentified", "Unidentified"), 0);
  EXPECT_EQ(VirtualKeyFromDom("F25", "F25"), 0);
  EXPECT_EQ(VirtualKeyFromDom("F0", "F0"), 0);
  EXPECT_EQ(VirtualKeyFromDom("KeyAB", ""), 0);
}

TEST(DomKeys, CharactersTyped) {
  EXPECT_EQ(CharacterFromDomKey("p"), static_cast<std::uint32_t>('p'));
  EXPECT_EQ(CharacterFromDomKey("P"), static_cast<std::uint32_t>('P'));
  EXPECT_EQ(CharacterFromDomKey(" "), static_cast<std::uint32_t>(' '));
  EXPECT_EQ(CharacterFromDomKey("Enter"), static_cast<std::uint32_t>('\r'));
  EXPECT_EQ(CharacterFromDomKey("Escape"), 0x1Bu);
  EXPECT_EQ(CharacterFromDomKey("Tab"), static_cast<std::uint32_t>('\t'));
  EXPECT_EQ(CharacterFromDomKey("ArrowLeft"), 0u);
  EXPECT_EQ(CharacterFromDomKey("\xC3\xA9"), 0u);  // é: beyond ASCII
}

}  // namespace
