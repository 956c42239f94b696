#pragma once
// A modal message box: the caption as its title, the text (UTF-8), and OK or Yes/No buttons.
// Answered by a click, by Enter or Space on the focused button, Tab to move the focus, and Y
// or N in a Yes/No box. Escape or closing the box answers an OK box with OK. The window
// manager sees a dialog, transient for the owner's top-level window; the box is centred over
// that window, or on the screen without an owner.

#include "window/platform/types.h"

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_ICONQUESTION = 0x20;

constexpr std::int32_t IDOK = 1;
constexpr std::int32_t IDYES = 6;
constexpr std::int32_t IDNO = 7;

// The button pressed; 0 when no X display can be opened or `owner` is neither null nor a window.
std::int32_t MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
