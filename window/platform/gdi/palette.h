#pragma once
// Logical palettes. The screens this platform drives are true-colour: palettes exist and answer
// as on a palette display, but selecting and realising one changes no pixel anywhere.

#include <cstdint>

#include "window/platform/gdi/types.h"

// A palette from a description of version 0x300 with 1 to 1024 entries; 0 otherwise.
HPALETTE CreatePalette(const LOGPALETTE* description);
// The halftone palette, the same for every context (`dc` may be null): entries 0 to 215 are the
// 6 x 6 x 6 colour cube with levels 0, 51, 102, 153, 204 and 255, entry 36 r + 6 g + b; entries
// 216 to 255 are forty greys between them, 255 (k + 1) / 41 rounded to nearest for k = 0 to 39.
HPALETTE CreateHalftonePalette(HDC dc);
// Selects a palette into a memory context; the previous palette, or 0 on failure.
// `force_background` is recorded nowhere: it only matters on a palette display.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL force_background);
// Maps the context's palette into the system palette: nothing to map on a true-colour display,
// so 0 entries change; GDI_ERROR for a handle that is not a memory context.
constexpr UINT GDI_ERROR = 0xFFFFFFFF;
UINT RealizePalette(HDC dc);
// Copies entries `start` .. `start + count - 1` (those that exist); the number copied. With a
// null `entries`, the palette's number of entries. 0 for a handle that is not a palette.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
