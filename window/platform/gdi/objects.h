#pragma once
// The graphics-device handle table: every bitmap, palette, memory drawing context and region
// is a handle in one table. Tests read the live-object count to show that code releases what it
// makes; the state is kept in one place and cleared by ResetGdiState.

#include <cstddef>
#include <cstdint>

#include "window/platform/gdi/types.h"

// Objects made and not yet deleted (stock objects not counted).
std::size_t LiveGdiObjectCount();
// Figures a test can read about region building.
struct GdiStatistics {
  std::uint64_t region_creations;         // ExtCreateRegion calls that made a region
  std::uint32_t largest_region_creation;  // most rectangles handed to one of them
  std::size_t largest_memory_block;       // bytes of the largest GlobalAlloc/GlobalReAlloc
};
GdiStatistics CurrentGdiStatistics();
// Deletes every object and memory block and clears the counts and figures.
void ResetGdiState();

// A memory drawing context compatible with the true-colour screen, whatever `dc` is. It starts
// with a 1 x 1 monochrome bitmap and the default palette selected.
HDC CreateCompatibleDC(HDC dc);
// TRUE for a handle made by CreateCompatibleDC and not yet deleted.
bool IsMemoryDC(HDC dc);
// Selects a bitmap into a memory context (a region or palette handle is refused here; palettes
// go through SelectPalette). Returns the previously selected bitmap, or 0 on failure, also when
// the bitmap is already selected into another context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a memory context; what was selected into it is left as it is, unselected.
BOOL DeleteDC(HDC dc);
// Deletes a bitmap, palette or region. FALSE for a stock object, for a bitmap or palette still
// selected into a context, and for anything that is not a live object.
BOOL DeleteObject(HGDIOBJ object);
// Copies a bitmap's BITMAP record (or a palette's 16-bit entry count) into `buffer`. Returns
// the bytes written; with a null buffer, the bytes needed; 0 on failure or a too small buffer.
std::int32_t GetObjectA(HGDIOBJ object, std::int32_t size, void* buffer);

constexpr UINT OBJ_PAL = 5;
constexpr UINT OBJ_BITMAP = 7;
// The bitmap (OBJ_BITMAP) or palette (OBJ_PAL) selected into memory context `dc`; 0 otherwise.
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
