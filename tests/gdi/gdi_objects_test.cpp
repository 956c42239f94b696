// The graphics-device handle table: memory contexts, sections, palettes, regions and memory
// blocks, with the live counts that show what is still held.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "window/platform/gdi/bitmap.h"
#include "window/platform/gdi/global_memory.h"
#include "window/platform/gdi/objects.h"
#include "window/platform/gdi/palette.h"
#include "window/platform/gdi/region.h"

// Found by argument lookup: RECT lives in the global namespace.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

class Gdi : public testing::Test {
 protected:
  void SetUp() override { ResetGdiState(); }
  void TearDown() override { ResetGdiState(); }
};

// A section and its pixel address. `table` is used for 8 bits or fewer.
struct Section {
  HBITMAP bitmap;
  void* bits;
};
Section MakeSection(std::int32_t width, std::int32_t height, WORD bits,
                    const std::vector<RGBQUAD>& table = {}) {
  std::vector<std::uint8_t> block(sizeof(BITMAPINFOHEADER) +
                                  4 * std::max<std::size_t>(table.size(), 1));
  const BITMAPINFOHEADER header{
      40, width, height, 1, bits, BI_RGB, 0, 0, 0, static_cast<DWORD>(table.size()), 0};
  std::memcpy(block.data(), &header, sizeof header);
  if (!table.empty()) std::memcpy(block.data() + 40, table.data(), 4 * table.size());
  Section s{};
  s.bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(block.data()), DIB_RGB_COLORS,
                              &s.bits, nullptr, 0);
  return s;
}

TEST_F(Gdi, HandlesAreCountedAndAStaleHandleNeverReachesANewObject) {
  EXPECT_EQ(LiveGdiObjectCount(), 0u);
  HRGN first = CreateRectRgn(0, 0, 1, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(LiveGdiObjectCount(), 2u);
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_FALSE(DeleteObject(first));        // already gone
  HRGN second = CreateRectRgn(0, 0, 2, 2);  // reuses the slot under a new handle
  EXPECT_NE(second, first);
  EXPECT_FALSE(PtInRegion(first, 0, 0));
  EXPECT_TRUE(PtInRegion(second, 1, 1));
  EXPECT_FALSE(DeleteObject(dc));  // contexts go through DeleteDC
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(second)));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_EQ(LiveGdiObjectCount(), 1u);
  ResetGdiState();
  EXPECT_EQ(LiveGdiObjectCount(), 0u);
  EXPECT_FALSE(PtInRegion(second, 1, 1));
}

TEST_F(Gdi, AMemoryContextStartsWithAOnePixelMonochromeStockBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(IsMemoryDC(dc));
  Section s = MakeSection(3, 2, 32);
  HGDIOBJ stock = SelectObject(dc, s.bitmap);
  ASSERT_NE(stock, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(stock, sizeof bm, &bm), static_cast<std::int32_t>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_FALSE(DeleteObject(stock));
  EXPECT_EQ(GetObjectA(s.bitmap, 0, nullptr), static_cast<std::int32_t>(sizeof(BITMAP)));
  EXPECT_EQ(GetObjectA(s.bitmap, sizeof bm - 1, &bm), 0);
  EXPECT_EQ(SelectObject(dc, stock), s.bitmap);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(s.bitmap));
}

TEST_F(Gdi, ABitmapSitsInOneContextAndIsNotDeletedWhileSelected) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  Section s = MakeSection(2, 2, 24);
  HGDIOBJ stock = SelectObject(a, s.bitmap);
  EXPECT_EQ(SelectObject(b, s.bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(s.bitmap));
  EXPECT_EQ(SelectObject(a, CreateRectRgn(0, 0, 1, 1)), nullptr);  // not a bitmap
  EXPECT_TRUE(DeleteDC(a));                                        // leaves the bitmap unselected
  EXPECT_NE(SelectObject(b, s.bitmap), nullptr);
  EXPECT_EQ(SelectObject(b, stock), s.bitmap);
  EXPECT_TRUE(DeleteDC(b));
  EXPECT_TRUE(DeleteObject(s.bitmap));
  EXPECT_EQ(LiveGdiObjectCount(), 1u);  // the region
}

struct SectionCase {
  const char* name;
  LONG width, height;
  WORD planes, bits;
  DWORD compression, colors_used;
  UINT usage;
  bool made;
};

TEST_F(Gdi, CreateDIBSectionAcceptsUncompressedDepthsOnly) {
  const SectionCase cases[] = {
      {"1 bit", 9, 3, 1, 1, BI_RGB, 0, DIB_RGB_COLORS, true},
      {"4 bits", 9, 3, 1, 4, BI_RGB, 0, DIB_RGB_COLORS, true},
      {"8 bits short table", 9, 3, 1, 8, BI_RGB, 1, DIB_RGB_COLORS, true},
      {"16 bits", 9, 3, 1, 16, BI_RGB, 0, DIB_RGB_COLORS, true},
      {"24 bits top-down", 9, -3, 1, 24, BI_RGB, 0, DIB_RGB_COLORS, true},
      {"32 bits", 9, 3, 1, 32, BI_RGB, 0, DIB_RGB_COLORS, true},
      {"2 bits", 9, 3, 1, 2, BI_RGB, 0, DIB_RGB_COLORS, false},
      {"2 planes", 9, 3, 2, 32, BI_RGB, 0, DIB_RGB_COLORS, false},
      {"compressed", 9, 3, 1, 8, 1, 0, DIB_RGB_COLORS, false},
      {"zero width", 0, 3, 1, 32, BI_RGB, 0, DIB_RGB_COLORS, false},
      {"zero height", 9, 0, 1, 32, BI_RGB, 0, DIB_RGB_COLORS, false},
      {"too many colours", 9, 3, 1, 4, BI_RGB, 17, DIB_RGB_COLORS, false},
      {"palette indices", 9, 3, 1, 8, BI_RGB, 0, DIB_PAL_COLORS, false},
      {"absurd size", 100000, 100000, 1, 32, BI_RGB, 0, DIB_RGB_COLORS, false},
  };
  std::vector<std::uint8_t> block(40 + 4 * 256, 0);
  for (const SectionCase& c : cases) {
    const BITMAPINFOHEADER header{40, c.width, c.height, c.planes,      c.bits, c.compression,
                                  0,  0,       0,        c.colors_used, 0};
    std::memcpy(block.data(), &header, sizeof header);
    void* bits = reinterpret_cast<void*>(1);
    HBITMAP made = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(block.data()), c.usage,
                                    &bits, nullptr, 0);
    EXPECT_EQ(made != nullptr, c.made) << c.name;
    EXPECT_EQ(bits != nullptr, c.made) << c.name;
    if (made != nullptr) {
      EXPECT_TRUE(DeleteObject(made)) << c.name;
    }
  }
  EXPECT_EQ(LiveGdiObjectCount(), 0u);
}

TEST_F(Gdi, BitBltCopiesExactColoursBetweenDepthsAndClipsToBothBitmaps) {
  // A 4-bit picture with a three-entry table into a bottom-up 32-bit and a top-down 24-bit one.
  Section indexed = MakeSection(4, 2, 4, {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}});
  auto* nibbles = static_cast<std::uint8_t*>(indexed.bits);
  nibbles[0] = 0x01;  // bottom row: 0 1 2 0
  nibbles[1] = 0x20;
  nibbles[4] = 0x22;  // top row: 2 2 1 1
  nibbles[5] = 0x11;
  Section direct = MakeSection(5, 3, 32);
  Section top_down = MakeSection(4, -2, 24);
  HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr),
      other = CreateCompatibleDC(nullptr);
  HGDIOBJ a = SelectObject(from, indexed.bitmap);
  HGDIOBJ b = SelectObject(to, direct.bitmap);
  HGDIOBJ c = SelectObject(other, top_down.bitmap);
  // Asks for more than either bitmap holds, one pixel right and down: the rest is clipped.
  ASSERT_TRUE(BitBlt(to, 1, 1, 10, 10, from, 0, 0, SRCCOPY));
  const auto* px = static_cast<const std::uint32_t*>(direct.bits);  // bottom row first
  const std::uint32_t expected[3][5] = {{0, 0, 0, 0, 0},
                                        {0, 0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00},
                                        {0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF0000}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(px[(2 - y) * 5 + x], expected[y][x]) << x << "," << y;
  ASSERT_TRUE(BitBlt(other, 0, 0, 4, 2, to, 1, 1, SRCCOPY));
  const auto* bgr = static_cast<const std::uint8_t*>(top_down.bits);  // top row first
  EXPECT_EQ(bgr[0], 0xFF);                                            // blue of (0, 0)
  EXPECT_EQ(bgr[12 + 2], 0xFF);                                       // red of (0, 1), stride 12
  ASSERT_TRUE(BitBlt(to, 0, 0, 1, 3, nullptr, 0, 0, WHITENESS));
  EXPECT_EQ(px[0], 0xFFFFFFu);
  EXPECT_FALSE(BitBlt(to, 0, 0, 1, 1, from, 0, 0, 0x00EE0086));  // an operation not supported
  EXPECT_FALSE(BitBlt(to, 0, 0, 1, 1, reinterpret_cast<HDC>(indexed.bitmap), 0, 0, SRCCOPY));
  // Into the indexed picture: the nearest table colour.
  px = static_cast<const std::uint32_t*>(direct.bits);
  const_cast<std::uint32_t*>(px)[10] = 0x10F020;  // (0, 0): nearly green
  ASSERT_TRUE(BitBlt(from, 0, 0, 1, 1, to, 0, 0, SRCCOPY));
  EXPECT_EQ(nibbles[4] >> 4, 1);
  SelectObject(from, a);
  SelectObject(to, b);
  SelectObject(other, c);
  for (HDC dc : {from, to, other}) DeleteDC(dc);
  for (HBITMAP bm : {indexed.bitmap, direct.bitmap, top_down.bitmap}) EXPECT_TRUE(DeleteObject(bm));
  EXPECT_EQ(LiveGdiObjectCount(), 0u);
}

TEST_F(Gdi, GetDIBColorTableReadsTheSelectedSectionsOwnTable) {
  Section indexed = MakeSection(2, 2, 8, {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}});
  Section direct = MakeSection(2, 2, 24);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ stock = SelectObject(dc, indexed.bitmap);
  RGBQUAD table[256] = {};
  EXPECT_EQ(GetDIBColorTable(dc, 0, 256, table), 3u);
  EXPECT_EQ(table[2].rgbRed, 9);
  EXPECT_EQ(GetDIBColorTable(dc, 1, 1, table), 1u);
  EXPECT_EQ(table[0].rgbBlue, 4);
  EXPECT_EQ(GetDIBColorTable(dc, 3, 1, table), 0u);
  SelectObject(dc, direct.bitmap);
  EXPECT_EQ(GetDIBColorTable(dc, 0, 256, table), 0u);
  SelectObject(dc, stock);
  DeleteDC(dc);
  DeleteObject(indexed.bitmap);
  DeleteObject(direct.bitmap);
}

std::vector<std::uint8_t> Description(const std::vector<PALETTEENTRY>& entries, WORD version) {
  std::vector<std::uint8_t> block(4 + 4 * entries.size());
  const WORD header[2] = {version, static_cast<WORD>(entries.size())};
  std::memcpy(block.data(), header, 4);
  if (!entries.empty()) std::memcpy(block.data() + 4, entries.data(), 4 * entries.size());
  return block;
}

TEST_F(Gdi, PalettesKeepTheirEntriesAndSelectingThemChangesNoPixel) {
  std::vector<PALETTEENTRY> entries = {{255, 0, 0, 0}, {0, 0, 255, 0}, {9, 9, 9, 0}};
  auto block = Description(entries, 0x300);
  HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(block.data()));
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(CreatePalette(reinterpret_cast<LOGPALETTE*>(Description(entries, 0x200).data())),
            nullptr);
  EXPECT_EQ(CreatePalette(reinterpret_cast<LOGPALETTE*>(Description({}, 0x300).data())), nullptr);
  EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3u);
  PALETTEENTRY read[4] = {};
  EXPECT_EQ(GetPaletteEntries(palette, 1, 4, read), 2u);
  EXPECT_EQ(read[0].peBlue, 255);
  EXPECT_EQ(read[1].peRed, 9);
  WORD count = 0;
  EXPECT_EQ(GetObjectA(palette, sizeof count, &count), 2);
  EXPECT_EQ(count, 3);

  // An 8-bit picture whose table disagrees with the palette: the copy shows the table's colours.
  Section indexed = MakeSection(1, 1, 8, {{0, 255, 0, 0}});
  Section out = MakeSection(1, 1, 32);
  HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
  HGDIOBJ a = SelectObject(from, indexed.bitmap), b = SelectObject(to, out.bitmap);
  HPALETTE previous = SelectPalette(from, palette, 1);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(RealizePalette(from), 0u);
  EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
  EXPECT_FALSE(DeleteObject(palette));  // still selected
  ASSERT_TRUE(BitBlt(to, 0, 0, 1, 1, from, 0, 0, SRCCOPY));
  EXPECT_EQ(*static_cast<std::uint32_t*>(out.bits), 0x00FF00u);
  EXPECT_EQ(SelectPalette(from, previous, 0), palette);
  EXPECT_FALSE(DeleteObject(previous));  // the stock palette
  SelectObject(from, a);
  SelectObject(to, b);
  DeleteDC(from);
  DeleteDC(to);
  EXPECT_TRUE(DeleteObject(palette));
  DeleteObject(indexed.bitmap);
  DeleteObject(out.bitmap);
  EXPECT_EQ(LiveGdiObjectCount(), 0u);
}

TEST_F(Gdi, TheHalftonePaletteIsTheColourCubeThenFortyGreys) {
  HPALETTE halftone = CreateHalftonePalette(nullptr);
  PALETTEENTRY entries[256];
  ASSERT_EQ(GetPaletteEntries(halftone, 0, 256, entries), 256u);
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        const PALETTEENTRY& e = entries[36 * r + 6 * g + b];
        ASSERT_EQ(e.peRed, 51 * r);
        ASSERT_EQ(e.peGreen, 51 * g);
        ASSERT_EQ(e.peBlue, 51 * b);
      }
  const int greys[] = {6,   12,  19,  25,  31,  37,  44,  50,  56,  62,  68,  75,  81,  87,
                       93,  100, 106, 112, 118, 124, 131, 137, 143, 149, 155, 162, 168, 174,
                       180, 187, 193, 199, 205, 211, 218, 224, 230, 236, 243, 249};
  for (int k = 0; k < 40; ++k) {
    EXPECT_EQ(entries[216 + k].peRed, greys[k]) << k;
    EXPECT_EQ(entries[216 + k].peRed, entries[216 + k].peBlue);
  }
  DeleteObject(halftone);
}

std::vector<std::uint8_t> RectList(const std::vector<RECT>& rects, DWORD declared) {
  std::vector<std::uint8_t> block(32 + 16 * rects.size());
  const RGNDATAHEADER header{32, RDH_RECTANGLES, declared, 0, RECT{}};
  std::memcpy(block.data(), &header, 32);
  std::memcpy(block.data() + 32, rects.data(), 16 * rects.size());
  return block;
}

std::vector<RECT> RectsOf(HRGN region) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<std::uint8_t> block(size);
  EXPECT_EQ(GetRegionData(region, size, reinterpret_cast<RGNDATA*>(block.data())), size);
  EXPECT_EQ(GetRegionData(region, size - 1, reinterpret_cast<RGNDATA*>(block.data())), 0u);
  RGNDATAHEADER header;
  std::memcpy(&header, block.data(), 32);
  std::vector<RECT> rects(header.nCount);
  if (!rects.empty()) std::memcpy(rects.data(), block.data() + 32, 16 * rects.size());
  return rects;
}

TEST_F(Gdi, RegionsFromRectangleListsAndTheirCombinations) {
  const auto list = RectList({{0, 0, 2, 1}, {5, 5, 5, 9}, {1, 1, 3, 2}}, 3);  // one is empty
  HRGN a = ExtCreateRegion(nullptr, static_cast<DWORD>(list.size()),
                           reinterpret_cast<const RGNDATA*>(list.data()));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(RectsOf(a), (std::vector<RECT>{{0, 0, 2, 1}, {1, 1, 3, 2}}));
  EXPECT_TRUE(PtInRegion(a, 1, 0));
  EXPECT_FALSE(PtInRegion(a, 2, 0));  // right and bottom lie outside
  EXPECT_FALSE(PtInRegion(a, 5, 5));
  RECT box;
  EXPECT_EQ(GetRgnBox(a, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 3, 2}));
  // Lists that claim more than they hold, or are not rectangles, or come with a transform.
  EXPECT_EQ(ExtCreateRegion(nullptr, static_cast<DWORD>(list.size() - 1),
                            reinterpret_cast<const RGNDATA*>(list.data())),
            nullptr);
  auto wrong_type = list;
  wrong_type[4] = 2;
  EXPECT_EQ(ExtCreateRegion(nullptr, static_cast<DWORD>(list.size()),
                            reinterpret_cast<const RGNDATA*>(wrong_type.data())),
            nullptr);
  EXPECT_EQ(
      ExtCreateRegion(reinterpret_cast<const XFORM*>(list.data()), static_cast<DWORD>(list.size()),
                      reinterpret_cast<const RGNDATA*>(list.data())),
      nullptr);
  EXPECT_EQ(ExtCreateRegion(nullptr, 31, reinterpret_cast<const RGNDATA*>(list.data())), nullptr);
  EXPECT_EQ(CurrentGdiStatistics().region_creations, 1u);

  struct CombineCase {
    std::int32_t mode, kind;
    std::vector<RECT> rects;
  };
  const CombineCase cases[] = {
      {RGN_OR, COMPLEXREGION, {{0, 0, 2, 1}, {1, 1, 4, 2}}},
      {RGN_AND, SIMPLEREGION, {{1, 1, 3, 2}}},
      {RGN_DIFF, SIMPLEREGION, {{0, 0, 2, 1}}},
      {RGN_XOR, COMPLEXREGION, {{0, 0, 2, 1}, {3, 1, 4, 2}}},
      {RGN_COPY, COMPLEXREGION, {{0, 0, 2, 1}, {1, 1, 3, 2}}},
  };
  HRGN b = CreateRectRgn(1, 1, 4, 2);
  for (const CombineCase& c : cases) {
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
    EXPECT_EQ(RectsOf(out), c.rects) << c.mode;
    DeleteObject(out);
  }
  EXPECT_EQ(CombineRgn(a, a, b, 9), REGION_ERROR);
  EXPECT_EQ(CombineRgn(a, a, nullptr, RGN_OR), REGION_ERROR);
  HRGN empty = CreateRectRgn(3, 3, 3, 3);
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  EXPECT_EQ(box, (RECT{0, 0, 0, 0}));
  EXPECT_EQ(CombineRgn(a, a, empty, RGN_OR), COMPLEXREGION);  // the destination may be a source
  for (HRGN r : {a, b, empty}) EXPECT_TRUE(DeleteObject(r));
  EXPECT_EQ(LiveGdiObjectCount(), 0u);
}

TEST_F(Gdi, MemoryBlocksKeepTheirContentsAcrossResizingAndAreCounted) {
  HGLOBAL block = GlobalAlloc(GHND, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(LiveGlobalBlockCount(), 1u);
  auto* bytes = static_cast<std::uint8_t*>(GlobalLock(block));
  EXPECT_EQ(bytes[7], 0);  // cleared
  std::memcpy(bytes, "abcdefgh", 8);
  EXPECT_EQ(GlobalReAlloc(block, 16, 0), nullptr);  // locked and not allowed to move
  EXPECT_FALSE(GlobalUnlock(block));                // no lock left
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GlobalReAlloc(block, 4000, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
  EXPECT_EQ(GlobalSize(block), 4000u);
  bytes = static_cast<std::uint8_t*>(GlobalLock(block));
  EXPECT_EQ(std::memcmp(bytes, "abcdefgh", 8), 0);
  EXPECT_EQ(bytes[3999], 0);
  EXPECT_EQ(GlobalReAlloc(block, GLOBAL_MAX_BYTES + 1, GMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, GLOBAL_MAX_BYTES + 1), nullptr);
  EXPECT_EQ(CurrentGdiStatistics().largest_memory_block, 4000u);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalFree(block), block);  // already freed
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalLock(CreateRectRgn(0, 0, 1, 1)), nullptr);  // not a block
  EXPECT_EQ(LiveGlobalBlockCount(), 0u);
}

}  // namespace
