#pragma once
// Memory blocks handed out by handle: allocate, lock to get the address, unlock, resize, free.
// Tests read the live-block count (gdi/objects.h clears it with everything else).

#include <cstddef>

#include "window/platform/gdi/types.h"

// Largest block handed out: 256 MiB. Anything larger is refused.
constexpr std::size_t GLOBAL_MAX_BYTES = std::size_t{1} << 28;

// A block of `bytes` (at least 1 byte is reserved); GMEM_ZEROINIT clears it. 0 on failure.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's address; each lock must be matched by an unlock. Null for a bad handle.
void* GlobalLock(HGLOBAL block);
// TRUE while the block is still locked after this unlock.
BOOL GlobalUnlock(HGLOBAL block);
// Resizes a block, keeping its contents up to the smaller size; new bytes are cleared with
// GMEM_ZEROINIT. A locked block is resized only when GMEM_MOVEABLE allows its address to change.
// Returns the same handle, or 0 on failure (the block is then left as it was).
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags);
// Frees a block: 0 on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL block);
// The block's size in bytes, 0 for a bad handle.
std::size_t GlobalSize(HGLOBAL block);
// Blocks allocated and not yet freed.
std::size_t LiveGlobalBlockCount();
