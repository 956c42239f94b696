#pragma once
// Handle, record and constant types of the graphics-device services: bitmaps, palettes, memory
// drawing contexts, regions and movable memory blocks. No X11 header is visible from here.

#include <cstdint>

#include "window/platform/gdi/basic_types.h"

// Opaque handles of the graphics-device handle table; a null handle (0) marks an absent object.
// They are numbers, never addresses, and convert to HGDIOBJ like every graphics object.
using HBITMAP = struct PlatformBitmap*;
using HPALETTE = struct PlatformPalette*;
using HRGN = struct PlatformRegion*;
using HANDLE = void*;
using HGLOBAL = void*;
using LONG = std::int32_t;

// ---- Bitmaps --------------------------------------------------------------------------------
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD BI_RGB = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: bottom row first in memory; negative: top row first
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

// The header and a colour table of as many entries as the header declares (at least one).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// What GetObjectA tells about a bitmap.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;      // always positive
  LONG bmWidthBytes;  // bytes from one row to the next
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;  // the pixel rows of a section, in the section's own order
};

// ---- Palettes -------------------------------------------------------------------------------
struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

// A palette description: `palNumEntries` entries follow the header.
struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};

// ---- Regions --------------------------------------------------------------------------------
constexpr std::int32_t RGN_AND = 1;
constexpr std::int32_t RGN_OR = 2;
constexpr std::int32_t RGN_XOR = 3;
constexpr std::int32_t RGN_DIFF = 4;
constexpr std::int32_t RGN_COPY = 5;
// What a region operation reports about its result.
constexpr std::int32_t REGION_ERROR = 0;
constexpr std::int32_t NULLREGION = 1;
constexpr std::int32_t SIMPLEREGION = 2;
constexpr std::int32_t COMPLEXREGION = 3;
constexpr DWORD RDH_RECTANGLES = 1;

// The 32-byte header of a rectangle list; `nCount` rectangles (RECT) follow it.
struct RGNDATAHEADER {
  DWORD dwSize;  // 32
  DWORD iType;   // RDH_RECTANGLES
  DWORD nCount;
  DWORD nRgnSize;
  RECT rcBound;
};

struct RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];
};

// ---- Memory blocks --------------------------------------------------------------------------
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGNDATAHEADER) == 32 &&
              sizeof(RGBQUAD) == 4 && sizeof(PALETTEENTRY) == 4);
