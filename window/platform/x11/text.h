#pragma once
// Private to the files of x11/: UTF-8 text drawing with an anti-aliased font, and the solid colours
// the platform's own controls paint with.

#include <X11/Xft/Xft.h>

#include <cstdint>

// Shared between the platform's .cpp files only: not exported from the shared library.
#pragma GCC visibility push(hidden)

// The pixel value of an RGB colour (0xRRGGBB) in the screen's default colour map.
unsigned long SolidPixel(Display* display, unsigned long rgb);

// The user-interface font, opened on first use; null when no font can be opened.
XftFont* InterfaceFont();
// Draws UTF-8 text with its baseline at (x, y) in an RGB colour.
void DrawText(XftDraw* draw, std::int32_t x, std::int32_t y, const char* text, std::size_t length,
              unsigned long rgb);
// The advance width of UTF-8 text in pixels.
std::int32_t TextWidth(const char* text, std::size_t length);

#pragma GCC visibility pop
