#pragma once
// Loading a BMP picture with a palette fit to show it, and turning a picture into a window
// region: the union of its pixels that are not the transparent key colour, one-pixel-high runs
// row by row from the top.

#include <cstdint>

#include "window/platform/gdi/types.h"

// The rectangle block starts with room for ALLOC_UNIT rectangles and grows by as many.
inline constexpr std::uint32_t ALLOC_UNIT = 100;
// At most this many rectangles go into one region creation; the batches are merged.
inline constexpr std::uint32_t REGION_BATCH = 2000;

// Loads `FILENAME` exactly as given as a device-independent bitmap and makes its palette: the
// picture's own colour table (256 entries, black past the table's end) for 8 bits per pixel or
// fewer, the halftone palette otherwise. Returns the bitmap, 0 when the file does not load (then
// `PAL` is not written). The caller deletes the bitmap and the palette.
HBITMAP LOADBMPFROMFILE(const char* FILENAME, HPALETTE* PAL);

// The region of the picture in `BMPNAME` without the pixels whose red, green and blue lie in
// [key, min(key + TOLERANCE, 255)]; `TRANSCOLOR` is 0x00BBGGRR. Coordinates are the picture's,
// y downwards. 0 when the file does not load or an object or memory block cannot be made; every
// object made on the way is released on every path. The caller owns the region.
HRGN BITMAPTOREGION(const char* BMPNAME, DWORD TRANSCOLOR, BYTE TOLERANCE);

// The part of BITMAPTOREGION after loading: the region of bitmap `in_bmp` converted to 32 bits
// through palette `pal`. Both stay the caller's; everything else made here is released.
HRGN RegionFromBitmap(HBITMAP in_bmp, HPALETTE pal, DWORD TRANSCOLOR, BYTE TOLERANCE);
