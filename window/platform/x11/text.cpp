/*
 * Opens one interface font on first use, then draws and measures UTF-8 text with it through Xft.
 * Drawing and measuring take the same font, so a caller can centre text by its measured width;
 * without a font, nothing is drawn and widths are 0.
 */
#include "window/platform/x11/text.h"

#include "window/platform/x11/internal.h"

XftFont* InterfaceFont() {
  Display* display = PlatformDisplay();
  // A reference into the shared X state, so the opened font is kept for later calls. If both names
  // fail it stays null and the next call tries again.
  XftFont*& font = X11().font;
  if (font != nullptr || display == nullptr) return font;
  // A scalable font with the accented Latin letters of the messages.
  font = XftFontOpenName(display, DefaultScreen(display), "DejaVu Sans:size=10");
  if (font == nullptr) font = XftFontOpenName(display, DefaultScreen(display), "sans-10");
  return font;
}

// `y` is the baseline, not the top of the text.
void DrawText(XftDraw* draw, std::int32_t x, std::int32_t y, const char* text, std::size_t length,
              unsigned long rgb) {
  XftFont* font = InterfaceFont();
  if (font == nullptr || draw == nullptr) return;
  const Rgb16 channels = ToRgb16(rgb);
  XRenderColor render{channels.red, channels.green, channels.blue, 0xFFFF};
  Display* display = PlatformDisplay();
  XftColor color;
  const int screen = DefaultScreen(display);
  XftColorAllocValue(display, DefaultVisual(display, screen), DefaultColormap(display, screen),
                     &render, &color);
  XftDrawStringUtf8(draw, &color, font, x, y, reinterpret_cast<const FcChar8*>(text),
                    static_cast<int>(length));
  XftColorFree(display, DefaultVisual(display, screen), DefaultColormap(display, screen), &color);
}

std::int32_t TextWidth(const char* text, std::size_t length) {
  XftFont* font = InterfaceFont();
  if (font == nullptr) return 0;
  XGlyphInfo extents{};
  XftTextExtentsUtf8(PlatformDisplay(), font, reinterpret_cast<const FcChar8*>(text),
                     static_cast<int>(length), &extents);
  // The advance rather than the inked width, so trailing spaces count.
  return extents.xOff;
}

unsigned long SolidPixel(Display* display, unsigned long rgb) {
  return PixelForRgb(display, rgb, 0);
}
