#pragma once
// Regions: sets of pixels built from rectangles, kept by pixman's region code. A region's own
// rectangle list is in bands from the top, left to right within a band; bands of the same
// horizontal spans that touch are merged into one taller band.

#include <cstdint>

#include "window/platform/gdi/types.h"

// A region from a rectangle list of `size` bytes: a 32-byte header of type RDH_RECTANGLES and
// `nCount` rectangles after it. Empty rectangles add nothing. Transforms are not supported:
// `transform` must be null. 0 for a list that is shorter than it claims or not rectangles.
struct XFORM;
HRGN ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data);
// A rectangular region (empty when right <= left or bottom <= top).
HRGN CreateRectRgn(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// Sets `destination` to `a` combined with `b` (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF; RGN_COPY
// copies `a`). The destination may be one of the sources. Returns NULLREGION, SIMPLEREGION,
// COMPLEXREGION, or REGION_ERROR for a bad handle or mode.
std::int32_t CombineRgn(HRGN destination, HRGN a, HRGN b, std::int32_t mode);
// TRUE when pixel (x, y) belongs to the region.
BOOL PtInRegion(HRGN region, std::int32_t x, std::int32_t y);
// The region's bounding rectangle (all 0 when empty) and its kind, REGION_ERROR for a bad handle.
std::int32_t GetRgnBox(HRGN region, RECT* box);
// Writes the region's rectangle list (header and rectangles) into `data`. With a null `data`,
// returns the bytes needed; with room for them, returns `size`; 0 when it does not fit.
DWORD GetRegionData(HRGN region, DWORD size, RGNDATA* data);
