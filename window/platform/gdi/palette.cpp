/*
 * Builds palettes as entries of the shared handle table and tracks which contexts hold them.
 * SelectPalette keeps each palette's selection count in step with the contexts, and DeleteObject
 * relies on that count to refuse a palette in use.
 */
#include "window/platform/gdi/palette.h"

#include <algorithm>
#include <cstring>

#include "window/platform/gdi/internal.h"

HPALETTE CreatePalette(const LOGPALETTE* description) {
  if (description == nullptr || description->palVersion != 0x300 ||
      description->palNumEntries == 0 || description->palNumEntries > 1024)
    return nullptr;
  GdiPalette palette;
  palette.entries.resize(description->palNumEntries);
  // The entries follow the header in the caller's block, which is longer than LOGPALETTE says.
  std::memcpy(palette.entries.data(), description->palPalEntry,
              palette.entries.size() * sizeof(PALETTEENTRY));
  return static_cast<HPALETTE>(AddObject(std::move(palette)));
}

HPALETTE CreateHalftonePalette(HDC) {
  GdiPalette palette;
  palette.entries.reserve(256);
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.entries.push_back(PALETTEENTRY{static_cast<BYTE>(51 * r), static_cast<BYTE>(51 * g),
                                               static_cast<BYTE>(51 * b), 0});
  for (int k = 0; k < 40; ++k) {
    // Adding half the divisor before dividing rounds to nearest in whole numbers. For k = 0, 551 /
    // 82 gives 6; for k = 39, 20441 / 82 gives 249, so black and white from the cube are not
    // repeated.
    const auto grey = static_cast<BYTE>((255 * (k + 1) * 2 + 41) / (2 * 41));
    palette.entries.push_back(PALETTEENTRY{grey, grey, grey, 0});
  }
  return static_cast<HPALETTE>(AddObject(std::move(palette)));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  GdiMemoryDC* context = FindObject<GdiMemoryDC>(dc);
  GdiPalette* chosen = FindObject<GdiPalette>(palette);
  if (context == nullptr || chosen == nullptr) return nullptr;
  const HPALETTE previous = context->palette;
  // Selecting the palette already held lowers and then raises the same count, leaving it
  // unchanged.
  if (GdiPalette* old = FindObject<GdiPalette>(previous); old != nullptr) --old->selections;
  ++chosen->selections;
  context->palette = palette;
  return previous;
}

UINT RealizePalette(HDC dc) {
  return FindObject<GdiMemoryDC>(dc) != nullptr ? 0 : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  const GdiPalette* found = FindObject<GdiPalette>(palette);
  if (found == nullptr) return 0;
  const std::size_t size = found->entries.size();
  if (entries == nullptr) return static_cast<UINT>(size);
  if (start >= size) return 0;
  // Start is below size here, so the subtraction cannot wrap: with 256 entries, start 250 and
  // count 10 copy 6.
  const std::size_t copied = std::min<std::size_t>(count, size - start);
  std::memcpy(entries, found->entries.data() + start, copied * sizeof(PALETTEENTRY));
  return static_cast<UINT>(copied);
}
