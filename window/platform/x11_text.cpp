/*
 * Draws and measures UTF-8 text through Xft and turns RGB colours into pixel values. Drawing and
 * measuring share one font, opened on first use and kept in a static variable, so measured widths
 * match what is drawn. Without a display or a font, drawing does nothing and widths are 0.
 */
#include "window/platform/x11_text.h"

#include "window/platform/x11_internal.h"

namespace {
XftFont* g_font = nullptr;
}

XftFont* InterfaceFont() {
  Display* display = PlatformDisplay();
  // A failed open leaves the font null, so the next call tries again.
  if (g_font != nullptr || display == nullptr) return g_font;
  // A scalable font with the accented Latin letters of the messages.
  g_font = XftFontOpenName(display, DefaultScreen(display), "DejaVu Sans:size=10");
  if (g_font == nullptr) g_font = XftFontOpenName(display, DefaultScreen(display), "sans-10");
  return g_font;
}

void DrawText(XftDraw* draw, std::int32_t x, std::int32_t y, const char* text, std::size_t length,
              unsigned long rgb) {
  XftFont* font = InterfaceFont();
  if (font == nullptr || draw == nullptr) return;
  XRenderColor render{};
  // Multiplying by 257 spreads 8 bits over 16: 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
  render.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
  render.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
  render.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
  render.alpha = 0xFFFF;
  Display* display = PlatformDisplay();
  XftColor color;
  const int screen = DefaultScreen(display);
  XftColorAllocValue(display, DefaultVisual(display, screen), DefaultColormap(display, screen),
                     &render, &color);
  XftDrawStringUtf8(draw, &color, font, x, y, reinterpret_cast<const FcChar8*>(text),
                    static_cast<int>(length));
  // The colour is allocated for this call alone and released again.
  XftColorFree(display, DefaultVisual(display, screen), DefaultColormap(display, screen), &color);
}

std::int32_t TextWidth(const char* text, std::size_t length) {
  XftFont* font = InterfaceFont();
  if (font == nullptr) return 0;
  XGlyphInfo extents{};
  XftTextExtentsUtf8(PlatformDisplay(), font, reinterpret_cast<const FcChar8*>(text),
                     static_cast<int>(length), &extents);
  // The advance, unlike the width of the ink, counts trailing spaces, so text can be placed end to
  // end.
  return extents.xOff;
}

unsigned long SolidPixel(Display* display, unsigned long rgb) {
  XColor colour{};
  colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
  colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
  colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
  colour.flags = DoRed | DoGreen | DoBlue;
  XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &colour);
  return colour.pixel;
}
