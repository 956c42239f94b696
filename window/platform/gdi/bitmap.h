#pragma once
// Device-independent bitmaps (sections): made from a header, loaded from BMP files, copied
// between memory drawing contexts. Palettes take no part in copying: every colour is exact.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "window/platform/gdi/types.h"

struct DibImage;

// A section of 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel, uncompressed, its rows bottom-up
// for a positive height and top-down for a negative one, with a colour table of `biClrUsed`
// (or all) entries from `info` for 8 bits or fewer (DIB_RGB_COLORS only). Its pixels are zero;
// `*bits` receives their address. `dc` plays no part; `section` must be null. 0 on failure, and
// then `*bits` is null.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Largest BMP file LoadImageA reads: 256 MiB.
inline constexpr std::size_t BMP_FILE_MAX_BYTES = std::size_t{1} << 28;

// A bitmap file as a section (`type` IMAGE_BITMAP, LR_LOADFROMFILE, natural size: `width` and
// `height` 0; the instance plays no part). Pictures of 8 bits or fewer keep their depth, their
// indices and their colour table; deeper ones become 32-bit sections. 0 for a file that is
// missing, damaged or unsupported.
HANDLE LoadImageA(HINSTANCE instance, const char* name, UINT type, std::int32_t width,
                  std::int32_t height, UINT flags);
// The same for a picture already decoded: a bottom-up section as above.
HBITMAP CreateBitmapFromDib(const DibImage& image);
// Copies entries `start` .. `start + count - 1` of the colour table of the section selected into
// memory context `dc`; the number copied, 0 when the section has no colour table.
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
// Copies a rectangle between the bitmaps of two memory contexts (SRCCOPY), or fills it
// (BLACKNESS, WHITENESS); from a memory context onto a window's context, SRCCOPY only, through
// the copy the window system installs (SetWindowDCCopy). The rectangle is clipped to both bitmaps.
// Colours are converted exactly; an indexed destination takes the nearest entry of its colour
// table.
BOOL BitBlt(HDC destination, std::int32_t x, std::int32_t y, std::int32_t width,
            std::int32_t height, HDC source, std::int32_t source_x, std::int32_t source_y,
            DWORD operation);

// The copy onto a window's device context: the window system installs it when it hands out a
// window's context (GetDC, BeginPaint), so this library stays free of it.
using WindowDCCopy = BOOL (*)(HDC destination, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, HDC source, std::int32_t source_x,
                              std::int32_t source_y);
void SetWindowDCCopy(WindowDCCopy copy);
// The pixels (0x00RRGGBB, rows from the top) of the section selected into memory context
// `source` within `area`, which is first clipped to the section; FALSE when nothing is left.
bool ReadSectionPixels(HDC source, RECT* area, std::vector<std::uint32_t>& pixels);
