#pragma once
// Virtual-key codes, and their translation from X key symbols.

#include <cstdint>

constexpr std::int32_t VK_BACK = 0x08;
constexpr std::int32_t VK_TAB = 0x09;
constexpr std::int32_t VK_RETURN = 0x0D;
constexpr std::int32_t VK_SHIFT = 0x10;
constexpr std::int32_t VK_CONTROL = 0x11;
constexpr std::int32_t VK_MENU = 0x12;
constexpr std::int32_t VK_PAUSE = 0x13;
constexpr std::int32_t VK_CAPITAL = 0x14;
constexpr std::int32_t VK_ESCAPE = 0x1B;
constexpr std::int32_t VK_SPACE = 0x20;
constexpr std::int32_t VK_PRIOR = 0x21;
constexpr std::int32_t VK_NEXT = 0x22;
constexpr std::int32_t VK_END = 0x23;
constexpr std::int32_t VK_HOME = 0x24;
constexpr std::int32_t VK_LEFT = 0x25;
constexpr std::int32_t VK_UP = 0x26;
constexpr std::int32_t VK_RIGHT = 0x27;
constexpr std::int32_t VK_DOWN = 0x28;
constexpr std::int32_t VK_INSERT = 0x2D;
constexpr std::int32_t VK_DELETE = 0x2E;
constexpr std::int32_t VK_LWIN = 0x5B;
constexpr std::int32_t VK_NUMPAD0 = 0x60;
constexpr std::int32_t VK_MULTIPLY = 0x6A;
constexpr std::int32_t VK_ADD = 0x6B;
constexpr std::int32_t VK_SUBTRACT = 0x6D;
constexpr std::int32_t VK_DECIMAL = 0x6E;
constexpr std::int32_t VK_DIVIDE = 0x6F;
constexpr std::int32_t VK_F1 = 0x70;
constexpr std::int32_t VK_F10 = 0x79;
constexpr std::int32_t VK_F24 = 0x87;
constexpr std::int32_t VK_NUMLOCK = 0x90;
constexpr std::int32_t VK_SCROLL = 0x91;
// The keys of [ and ] on a US keyboard.
constexpr std::int32_t VK_OEM_4 = 0xDB;
constexpr std::int32_t VK_OEM_6 = 0xDD;

// The virtual-key code of an X key symbol (the unshifted symbol of the key); 0 for a symbol
// without one.
std::int32_t VirtualKeyFromKeySym(unsigned long keysym);
