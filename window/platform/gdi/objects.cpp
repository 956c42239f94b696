/*
 * Keeps bitmaps, palettes, memory contexts and regions in one slot table and gives callers numbers
 * instead of pointers. AddObject fills a slot and encodes its handle, FindSlot checks and decodes
 * it, and RemoveSlot empties the slot for reuse. Contexts refer to their bitmap and palette by
 * handle, while a bitmap records its context and a palette counts its own; selection and deletion
 * must keep both sides in step. AddObject can grow the table and move its slots, so object
 * pointers must be looked up again after it.
 */
#include "window/platform/gdi/objects.h"

#include <cstdlib>
#include <cstring>

#include "window/platform/gdi/internal.h"

namespace {

// A handle is a number: a tag, the slot's generation and its index + 1. Generations wrap
// within 12 bits and skip 0, which marks the stock objects.
constexpr std::uintptr_t GDI_TAG = 0x10000000;
// Index + 1 has to fit the low 16 bits of a handle, so this limit includes the two stock slots.
constexpr std::uint32_t MAX_SLOTS = 0xFFFF;
constexpr std::uint16_t MAX_GENERATION = 0x0FFF;

// Slot 2 in its first use becomes 0x10010003; the stock bitmap in slot 0, with generation 0, is
// 0x10000001. Adding 1 to the index leaves 0 free to mean no slot.
void* Encode(std::uint32_t index, std::uint16_t generation) {
  return reinterpret_cast<void*>(GDI_TAG | (std::uintptr_t{generation} << 16) | (index + 1));
}

// Returns the state without seeding it, so ResetGdiState can replace it before the stock objects
// are added.
GdiState& FreshState() {
  static GdiState state;
  return state;
}

std::uint32_t g_default_bitmap_slot = 0;
std::uint32_t g_default_palette_slot = 0;

// The first use and every reset put the two stock objects in slots 0 and 1.
void AddStockObjects(GdiState& state) {
  GdiBitmap bitmap;  // 1 x 1, one bit per pixel, black
  bitmap.width = 1;
  bitmap.height = 1;
  bitmap.bits_per_pixel = 1;
  // One pixel needs a single bit, but rows are padded to a multiple of 4 bytes.
  bitmap.stride = 4;
  bitmap.bits.assign(4, 0);
  bitmap.color_table = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  GdiPalette palette;  // the sixteen basic colours
  const BYTE basic[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                             {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                             {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                             {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  for (const auto& c : basic) palette.entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
  state.slots.clear();
  state.slots.push_back(GdiSlot{0, true, std::move(bitmap)});
  state.slots.push_back(GdiSlot{0, true, std::move(palette)});
  g_default_bitmap_slot = 0;
  g_default_palette_slot = 1;
}

}  // namespace

// The table is empty only before its first use, since removed slots stay in it and a reset adds
// the stock objects at once.
GdiState& Gdi() {
  GdiState& state = FreshState();
  if (state.slots.empty()) AddStockObjects(state);
  return state;
}

GdiSlot* FindSlot(const void* handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  if ((value & ~std::uintptr_t{0x0FFFFFFF}) != GDI_TAG) return nullptr;
  const std::uint32_t index = static_cast<std::uint32_t>(value & 0xFFFF);
  const auto generation = static_cast<std::uint16_t>((value >> 16) & 0x0FFF);
  GdiState& state = Gdi();
  if (index == 0 || index > state.slots.size()) return nullptr;
  GdiSlot& slot = state.slots[index - 1];
  // Removing an object leaves the slot's generation unchanged until reuse, so the empty check is
  // what rejects a handle just deleted.
  if (slot.generation != generation || std::holds_alternative<std::monostate>(slot.object))
    return nullptr;
  return &slot;
}

// Reuses the most recently freed slot before growing the table. The object is taken by value, so
// it is destroyed when a full table makes this return null.
void* AddObject(GdiObject object) {
  GdiState& state = Gdi();
  std::uint32_t index;
  if (!state.free_slots.empty()) {
    index = state.free_slots.back();
    state.free_slots.pop_back();
  } else {
    if (state.slots.size() >= MAX_SLOTS) return nullptr;
    index = static_cast<std::uint32_t>(state.slots.size());
    state.slots.emplace_back();
  }
  GdiSlot& slot = state.slots[index];
  // The first use gives generation 1, and 4095 wraps to 1. Stock slots are never freed, so they
  // keep 0.
  slot.generation = static_cast<std::uint16_t>(slot.generation % MAX_GENERATION + 1);
  slot.object = std::move(object);
  ++state.live_objects;
  return Encode(index, slot.generation);
}

HBITMAP DefaultBitmap() {
  Gdi();
  return static_cast<HBITMAP>(Encode(g_default_bitmap_slot, 0));
}

HPALETTE DefaultPalette() {
  Gdi();
  return static_cast<HPALETTE>(Encode(g_default_palette_slot, 0));
}

namespace {

// Empties a slot and puts it back on the free list.
void RemoveSlot(GdiSlot& slot) {
  GdiState& state = Gdi();
  slot.object = std::monostate{};
  state.free_slots.push_back(static_cast<std::uint32_t>(&slot - state.slots.data()));
  --state.live_objects;
}

}  // namespace

std::size_t LiveGdiObjectCount() {
  return Gdi().live_objects;
}

GdiStatistics CurrentGdiStatistics() {
  const GdiState& state = Gdi();
  return GdiStatistics{state.region_creations, state.largest_region_creation, state.largest_block};
}

// Block memory is held by raw pointers and must be freed by hand; assigning a new state destroys
// the rest. Generations start over too, so handles from before a reset must not be used after it.
void ResetGdiState() {
  GdiState& state = FreshState();
  for (GlobalBlock& block : state.blocks) std::free(block.memory);
  state = GdiState{};
  AddStockObjects(state);
}

HDC CreateCompatibleDC(HDC) {
  GdiMemoryDC dc;
  dc.bitmap = DefaultBitmap();
  dc.palette = DefaultPalette();
  HDC handle = static_cast<HDC>(AddObject(dc));
  if (handle == nullptr) return nullptr;
  // Counted only once the context has a slot, so a full table leaves the count unchanged. The
  // palette is looked up after AddObject, which may have moved it.
  ++FindObject<GdiPalette>(dc.palette)->selections;
  return handle;
}

bool IsMemoryDC(HDC dc) {
  return FindObject<GdiMemoryDC>(dc) != nullptr;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  GdiMemoryDC* context = FindObject<GdiMemoryDC>(dc);
  GdiSlot* slot = FindSlot(object);
  if (context == nullptr || slot == nullptr) return nullptr;
  GdiBitmap* bitmap = std::get_if<GdiBitmap>(&slot->object);
  if (bitmap == nullptr) return nullptr;
  const HBITMAP previous = context->bitmap;
  // Selecting the same bitmap again must succeed; the next check would refuse it, because its
  // selected_in already names this context.
  if (previous == object) return previous;
  if (!slot->stock && bitmap->selected_in != nullptr) return nullptr;
  if (GdiBitmap* old = FindObject<GdiBitmap>(previous); old != nullptr) old->selected_in = nullptr;
  context->bitmap = static_cast<HBITMAP>(object);
  // The stock bitmap may sit in many contexts at once, so it records none of them.
  if (!slot->stock) bitmap->selected_in = dc;
  return previous;
}

BOOL DeleteDC(HDC dc) {
  GdiSlot* slot = FindSlot(dc);
  GdiMemoryDC* context = slot != nullptr ? std::get_if<GdiMemoryDC>(&slot->object) : nullptr;
  if (context == nullptr) return 0;
  // The links are undone before the slot is emptied, because the context's handles are lost with
  // it. Otherwise DeleteObject would go on refusing the bitmap and palette as selected.
  if (GdiBitmap* bitmap = FindObject<GdiBitmap>(context->bitmap); bitmap != nullptr)
    bitmap->selected_in = nullptr;
  if (GdiPalette* palette = FindObject<GdiPalette>(context->palette); palette != nullptr)
    --palette->selections;
  RemoveSlot(*slot);
  return 1;
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiSlot* slot = FindSlot(object);
  if (slot == nullptr || slot->stock) return 0;
  if (std::holds_alternative<GdiMemoryDC>(slot->object)) return 0;  // DeleteDC's job
  if (const GdiBitmap* bitmap = std::get_if<GdiBitmap>(&slot->object);
      bitmap != nullptr && bitmap->selected_in != nullptr)
    return 0;
  if (const GdiPalette* palette = std::get_if<GdiPalette>(&slot->object);
      palette != nullptr && palette->selections > 0)
    return 0;
  RemoveSlot(*slot);
  return 1;
}

std::int32_t GetObjectA(HGDIOBJ object, std::int32_t size, void* buffer) {
  GdiSlot* slot = FindSlot(object);
  if (slot == nullptr || size < 0) return 0;
  if (const GdiBitmap* bitmap = std::get_if<GdiBitmap>(&slot->object); bitmap != nullptr) {
    if (buffer == nullptr) return sizeof(BITMAP);
    if (static_cast<std::size_t>(size) < sizeof(BITMAP)) return 0;
    BITMAP record{};
    record.bmType = 0;
    record.bmWidth = bitmap->width;
    record.bmHeight = bitmap->height;
    record.bmWidthBytes = static_cast<LONG>(bitmap->stride);
    record.bmPlanes = 1;
    record.bmBitsPixel = bitmap->bits_per_pixel;
    // The address stays good until the bitmap is deleted: moving a slot moves the vector, not its
    // pixel buffer. The stock bitmap, shared by contexts, gives no address.
    record.bmBits = slot->stock ? nullptr : const_cast<std::uint8_t*>(bitmap->bits.data());
    std::memcpy(buffer, &record, sizeof record);
    return sizeof(BITMAP);
  }
  if (const GdiPalette* palette = std::get_if<GdiPalette>(&slot->object); palette != nullptr) {
    if (buffer == nullptr) return sizeof(WORD);
    if (static_cast<std::size_t>(size) < sizeof(WORD)) return 0;
    const auto count = static_cast<WORD>(palette->entries.size());
    std::memcpy(buffer, &count, sizeof count);
    return sizeof(WORD);
  }
  return 0;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  const GdiMemoryDC* context = FindObject<GdiMemoryDC>(dc);
  if (context == nullptr) return nullptr;
  if (type == OBJ_BITMAP) return context->bitmap;
  if (type == OBJ_PAL) return context->palette;
  return nullptr;
}
