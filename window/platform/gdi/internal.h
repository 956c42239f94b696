#pragma once
// Private to the graphics-device .cpp files: the one handle table behind bitmaps, palettes,
// memory drawing contexts and regions, and the table of movable memory blocks. No X11 here.

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "window/platform/gdi/types.h"

// Shared between the graphics-device .cpp files only: not exported from a shared library.
#pragma GCC visibility push(hidden)

// A device-independent bitmap: its rows in the order its header asked for, stride a multiple
// of 4 bytes. Pictures of 8 bits per pixel or fewer carry a colour table.
struct GdiBitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t bits_per_pixel = 0;
  bool top_down = false;
  std::size_t stride = 0;
  std::vector<std::uint8_t> bits;
  std::vector<RGBQUAD> color_table;
  HDC selected_in = nullptr;  // a bitmap sits in one drawing context at most
};

struct GdiPalette {
  std::vector<PALETTEENTRY> entries;
  std::uint32_t selections = 0;  // drawing contexts that hold it
};

// A memory drawing context: the bitmap it draws into and the palette selected into it.
struct GdiMemoryDC {
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
};

struct GdiRegion {
  GdiRegion() { pixman_region32_init(&region); }
  ~GdiRegion() { pixman_region32_fini(&region); }
  GdiRegion(const GdiRegion&) = delete;
  GdiRegion& operator=(const GdiRegion&) = delete;
  pixman_region32_t region;
};

using GdiObject =
    std::variant<std::monostate, GdiBitmap, GdiPalette, GdiMemoryDC, std::unique_ptr<GdiRegion>>;

struct GdiSlot {
  std::uint16_t generation = 0;  // part of the handle, so a stale handle never finds a new object
  bool stock = false;            // never deleted, not counted as live
  GdiObject object;
};

struct GlobalBlock {
  std::uint16_t generation = 0;
  bool in_use = false;
  void* memory = nullptr;
  std::size_t size = 0;
  UINT flags = 0;
  std::uint32_t locks = 0;
};

// Everything the graphics-device services keep, in one place; ResetGdiState clears it.
struct GdiState {
  std::vector<GdiSlot> slots;
  std::vector<std::uint32_t> free_slots;
  std::size_t live_objects = 0;
  std::vector<GlobalBlock> blocks;
  std::vector<std::uint32_t> free_blocks;
  std::size_t live_blocks = 0;
  std::uint64_t region_creations = 0;
  std::uint32_t largest_region_creation = 0;  // rectangles in the largest ExtCreateRegion
  std::size_t largest_block = 0;              // bytes of the largest memory block
};

GdiState& Gdi();

// The object behind a handle, or null for a stale, foreign or null handle.
GdiSlot* FindSlot(const void* handle);
template <typename T>
T* FindObject(const void* handle) {
  GdiSlot* slot = FindSlot(handle);
  return slot != nullptr ? std::get_if<T>(&slot->object) : nullptr;
}
inline GdiRegion* FindRegion(const void* handle) {
  std::unique_ptr<GdiRegion>* region = FindObject<std::unique_ptr<GdiRegion>>(handle);
  return region != nullptr ? region->get() : nullptr;
}

// Stores a new object; its handle, or null when the table is full.
void* AddObject(GdiObject object);

// The stock objects a fresh memory context starts with.
HBITMAP DefaultBitmap();
HPALETTE DefaultPalette();

#pragma GCC visibility pop
