/*
 * Hands out heap memory through numbered handles rather than raw addresses. FindBlock turns a
 * handle into an entry of the block table in the shared state, and the calls that take a handle
 * refuse a bad or stale one through it. Freed entries go on a free list, and GlobalAlloc reuses
 * them under a new generation. Growing the table can move its entries but not the memory they own,
 * so a GlobalBlock pointer must not be kept across GlobalAlloc.
 */
#include "window/platform/gdi/global_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "window/platform/gdi/internal.h"

namespace {

// Block handles carry their own tag, so a graphics-object handle is never taken for one.
constexpr std::uintptr_t BLOCK_TAG = 0x20000000;
constexpr std::uint32_t MAX_BLOCKS = 0xFFFF;
constexpr std::uint16_t MAX_GENERATION = 0x0FFF;

// The low 16 bits hold index + 1 and the next 12 the generation: 0x20010001 is entry 0 in its
// first use. Comparing generations turns away a handle whose block was freed, even when the entry
// serves a newer block.
GlobalBlock* FindBlock(HGLOBAL handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  if ((value & ~std::uintptr_t{0x0FFFFFFF}) != BLOCK_TAG) return nullptr;
  const std::uint32_t index = static_cast<std::uint32_t>(value & 0xFFFF);
  const auto generation = static_cast<std::uint16_t>((value >> 16) & 0x0FFF);
  GdiState& state = Gdi();
  if (index == 0 || index > state.blocks.size()) return nullptr;
  GlobalBlock& block = state.blocks[index - 1];
  return block.in_use && block.generation == generation ? &block : nullptr;
}

void NoteSize(std::size_t bytes) {
  GdiState& state = Gdi();
  state.largest_block = std::max(state.largest_block, bytes);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  if (bytes > GLOBAL_MAX_BYTES) return nullptr;
  GdiState& state = Gdi();
  if (state.free_blocks.empty() && state.blocks.size() >= MAX_BLOCKS) return nullptr;
  void* memory = (flags & GMEM_ZEROINIT) ? std::calloc(std::max<std::size_t>(bytes, 1), 1)
                                         : std::malloc(std::max<std::size_t>(bytes, 1));
  if (memory == nullptr) return nullptr;
  std::uint32_t index;
  if (!state.free_blocks.empty()) {
    index = state.free_blocks.back();
    state.free_blocks.pop_back();
  } else {
    index = static_cast<std::uint32_t>(state.blocks.size());
    state.blocks.emplace_back();
  }
  GlobalBlock& block = state.blocks[index];
  // Runs from 1 to 4095 and then back to 1, skipping 0: 4095 % 4095 + 1 = 1.
  block.generation = static_cast<std::uint16_t>(block.generation % MAX_GENERATION + 1);
  block.in_use = true;
  block.memory = memory;
  block.size = bytes;
  block.flags = flags;
  block.locks = 0;
  ++state.live_blocks;
  NoteSize(bytes);
  return reinterpret_cast<HGLOBAL>(BLOCK_TAG | (std::uintptr_t{block.generation} << 16) |
                                   (index + 1));
}

void* GlobalLock(HGLOBAL handle) {
  GlobalBlock* block = FindBlock(handle);
  if (block == nullptr) return nullptr;
  ++block->locks;
  return block->memory;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  GlobalBlock* block = FindBlock(handle);
  if (block == nullptr || block->locks == 0) return 0;
  --block->locks;
  return block->locks > 0 ? 1 : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, std::size_t bytes, UINT flags) {
  GlobalBlock* block = FindBlock(handle);
  if (block == nullptr || bytes > GLOBAL_MAX_BYTES) return nullptr;
  if (block->locks > 0 && !(flags & GMEM_MOVEABLE)) return nullptr;
  // At least 1 byte is requested, because realloc to 0 may free the block. On failure the old
  // memory stays valid, so the entry is updated only afterwards.
  void* memory = std::realloc(block->memory, std::max<std::size_t>(bytes, 1));
  if (memory == nullptr) return nullptr;
  // The entry still holds the old size here: growing from 10 to 16 bytes clears bytes 10 to 15.
  if ((flags & GMEM_ZEROINIT) && bytes > block->size)
    std::memset(static_cast<std::uint8_t*>(memory) + block->size, 0, bytes - block->size);
  block->memory = memory;
  block->size = bytes;
  NoteSize(bytes);
  return handle;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  GlobalBlock* block = FindBlock(handle);
  if (block == nullptr) return handle;
  GdiState& state = Gdi();
  std::free(block->memory);
  block->memory = nullptr;
  block->in_use = false;
  state.free_blocks.push_back(static_cast<std::uint32_t>(block - state.blocks.data()));
  --state.live_blocks;
  return nullptr;
}

std::size_t GlobalSize(HGLOBAL handle) {
  const GlobalBlock* block = FindBlock(handle);
  return block != nullptr ? block->size : 0;
}

std::size_t LiveGlobalBlockCount() {
  return Gdi().live_blocks;
}
