#pragma once
// Translation of the browser's key events to virtual-key codes.
#include <cstdint>
#include <string_view>

// The virtual-key code of a key event: CODE is the key's place on the keyboard ("KeyA",
// "Digit1", "ArrowLeft", "Numpad4", ...), KEY what it types or names in the current layout ("a",
// "é", "Enter", ...). Letters and digits follow the layout, as on the desktop, where a key's
// unshifted symbol decides; every other key follows its place. 0 for a key without a code.
std::int32_t VirtualKeyFromDom(std::string_view code, std::string_view key);

// The character a key press types for the key messages (control characters for Enter, Tab,
// Backspace and Escape); 0 when it types none or one beyond ASCII.
std::uint32_t CharacterFromDomKey(std::string_view key);
