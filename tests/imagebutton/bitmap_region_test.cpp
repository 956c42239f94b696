// LOADBMPFROMFILE and BITMAPTOREGION: the run scan, the key window, the batches of 2000
// rectangles, the palettes, and the release of every object on every path.

#include "imagebutton/bitmap_region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "imagebutton/region_rows.h"
#include "tests/gdi/bmp_writer.h"
#include "window/platform/gdi/global_memory.h"
#include "window/platform/gdi/objects.h"
#include "window/platform/gdi/palette.h"
#include "window/platform/gdi/region.h"

// Kept outside the unnamed namespace because the comparison of vectors finds it by
// argument-dependent lookup, which does not see functions of an unnamed namespace nested in that
// of the type.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

// Magenta reads the same in both byte orders, so tests using it cannot reveal a swap of red and
// blue; the red 250 cases of KeyWindow can.
constexpr DWORD MAGENTA = 0x00FF00FF;    // 0x00BBGGRR
constexpr std::uint32_t KEY = 0xFF00FF;  // the same as a 0x00RRGGBB pixel
constexpr std::uint32_t INK = 0x336699;

// Starts each test from a reset GDI state and requires at the end that no object or global block
// is left. A test therefore has to delete each region, bitmap and palette it receives. The counts
// are read before ResetGdiState so that they describe what the test itself left behind.
class BitmapRegion : public testing::Test {
 protected:
  void SetUp() override { ResetGdiState(); }
  void TearDown() override {
    // Nothing made on the way is left, whatever the path.
    EXPECT_EQ(LiveGdiObjectCount(), 0u);
    EXPECT_EQ(LiveGlobalBlockCount(), 0u);
    ResetGdiState();
  }
  // The pixels are 0x00RRGGBB, row by row from the top. The path depends on the name alone, so two
  // pictures with the same name would share one file.
  std::string Picture(const char* name, std::int32_t width, std::int32_t height,
                      const std::vector<std::uint32_t>& pixels) {
    const std::string path = testing::TempDir() + "/" + name + ".bmp";
    WriteFileBytes(path, Bmp24(width, height, pixels));
    return path;
  }
  // The region's rows, then the region deleted.
  std::vector<RECT> Rows(HRGN region) {
    // The rows are copied out first, since the handle is no longer valid after DeleteObject.
    std::vector<RECT> rows = RegionRows(region);
    EXPECT_TRUE(DeleteObject(region));
    return rows;
  }
};

// Row 0 is ink, key, ink, which gives the runs [0, 1) and [2, 3); row 1 is all key and gives none.
// Right and bottom edges are exclusive, so a single pixel at x = 2 is {2, 0, 3, 1}.
TEST_F(BitmapRegion, TheThreeByTwoExample) {
  const std::string path = Picture("three_by_two", 3, 2, {INK, KEY, INK, KEY, KEY, KEY});
  HRGN region = BITMAPTOREGION(path.c_str(), MAGENTA, 1);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(Rows(region), (std::vector<RECT>{{0, 0, 1, 1}, {2, 0, 3, 1}}));
}

// RegionRows is expected to list each scan line by itself, so the solid block appears as three
// rectangles and not as {0, 0, 4, 3}.
TEST_F(BitmapRegion, NoKeyPixelsGivesOneFullRunPerRow) {
  const std::string path = Picture("no_key", 4, 3, std::vector<std::uint32_t>(12, INK));
  EXPECT_EQ(Rows(BITMAPTOREGION(path.c_str(), MAGENTA, 1)),
            (std::vector<RECT>{{0, 0, 4, 1}, {0, 1, 4, 2}, {0, 2, 4, 3}}));
}

TEST_F(BitmapRegion, AllKeyPixelsGiveAnEmptyRegionNotZero) {
  const std::string path = Picture("all_key", 5, 4, std::vector<std::uint32_t>(20, KEY));
  HRGN region = BITMAPTOREGION(path.c_str(), MAGENTA, 1);
  // A null handle stands for failure. A picture that is wholly transparent is a success, with a
  // region that exists but covers nothing.
  ASSERT_NE(region, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
  EXPECT_TRUE(DeleteObject(region));
}

// The key and the pixel use opposite byte orders: key 0x0000FA and pixel 0xFA0000 are both red
// 250. The cases show that each channel's window starts at the key's value and reaches upwards by
// the tolerance, at most to 255, so red 240 and 249 fail for key 250 although they are within 10
// of it.
struct KeyCase {
  const char* name;
  DWORD key;  // 0x00BBGGRR
  BYTE tolerance;
  std::uint32_t pixel;  // 0x00RRGGBB
  bool transparent;
};

// Deriving from BitmapRegion brings its leak check to each key case; WithParamInterface adds the
// parameter without a second Test base.
class KeyWindow : public BitmapRegion, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyWindow, DecidesWhichPixelsAreTransparent) {
  const KeyCase& c = GetParam();
  const std::string path = Picture(c.name, 1, 1, {c.pixel});
  HRGN region = BITMAPTOREGION(path.c_str(), c.key, c.tolerance);
  ASSERT_NE(region, nullptr);
  // The region covers the opaque pixels, so a result of 0, meaning outside, marks the picture's
  // one pixel as transparent.
  EXPECT_EQ(PtInRegion(region, 0, 0) == 0, c.transparent);
  DeleteObject(region);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyWindow,
                         testing::Values(
                             // Magenta with tolerance 1: red 255, green 0 or 1, blue 255.
                             KeyCase{"magenta", MAGENTA, 1, 0xFF00FF, true},
                             KeyCase{"magenta_green_1", MAGENTA, 1, 0xFF01FF, true},
                             KeyCase{"magenta_green_2", MAGENTA, 1, 0xFF02FF, false},
                             KeyCase{"magenta_red_254", MAGENTA, 1, 0xFE00FF, false},
                             KeyCase{"magenta_blue_254", MAGENTA, 1, 0xFF00FE, false},
                             KeyCase{"magenta_all_plus_1", MAGENTA, 1, 0xFF01FF, true},
                             KeyCase{"magenta_tolerance_0_green_1", MAGENTA, 0, 0xFF01FF, false},
                             // Key red 250 with tolerance 10: the red window is [250, 255].
                             KeyCase{"red250_red_250", 0x0000FA, 10, 0xFA0000, true},
                             KeyCase{"red250_red_255", 0x0000FA, 10, 0xFF0000, true},
                             KeyCase{"red250_red_249", 0x0000FA, 10, 0xF90000, false},
                             KeyCase{"red250_red_240", 0x0000FA, 10, 0xF00000, false},
                             KeyCase{"red250_green_10", 0x0000FA, 10, 0xFA0A00, true},
                             KeyCase{"red250_green_11", 0x0000FA, 10, 0xFA0B00, false},
                             KeyCase{"red250_blue_10", 0x0000FA, 10, 0xFA000A, true},
                             KeyCase{"red250_blue_11", 0x0000FA, 10, 0xFA000B, false}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and each must be unique; the same string also names the
                           // picture file.
                           return std::string(info.param.name);
                         });

TEST_F(BitmapRegion, TwoThousandAndOneRowsMakeTwoBatchesAndGrowTheBlockTo2000) {
  std::vector<std::uint32_t> pixels;
  // Each row holds one run, [1, 2), so 2001 rows give 2001 rectangles: one more than fits in a
  // batch.
  for (int y = 0; y < 2001; ++y) pixels.insert(pixels.end(), {KEY, INK, KEY});
  const std::string path = Picture("tall", 3, 2001, pixels);
  HRGN region = BITMAPTOREGION(path.c_str(), MAGENTA, 1);
  ASSERT_NE(region, nullptr);
  // Taken before Rows works on the region, so that the figures describe BITMAPTOREGION alone.
  const GdiStatistics statistics = CurrentGdiStatistics();
  EXPECT_EQ(statistics.region_creations, 2u);
  EXPECT_EQ(statistics.largest_region_creation, 2000u);
  // A region data header is 32 bytes and a RECT 16, so the full batch needs 32 + 16 * 2000 = 32032
  // bytes.
  EXPECT_EQ(statistics.largest_memory_block, 32u + 16u * 2000u);
  const std::vector<RECT> rows = Rows(region);
  ASSERT_EQ(rows.size(), 2001u);
  for (int y = 0; y < 2001; ++y) ASSERT_EQ(rows[y], (RECT{1, y, 2, y + 1}));
}

TEST_F(BitmapRegion, TheRunsAreThoseOfTheDecodedPixelsInScanOrder) {
  // A pseudo-random picture, about one pixel in three the key colour.
  std::vector<std::uint32_t> pixels;
  std::uint32_t seed = 7;
  std::vector<RECT> runs;
  for (int y = 0; y < 40; ++y) {
    int start = -1;
    for (int x = 0; x <= 50; ++x) {
      // The unsigned arithmetic wraps modulo 2^32, which gives the same picture on each run. The
      // test below uses the bits from 16 up, because the low bits of such a generator repeat after
      // short cycles.
      seed = seed * 1103515245 + 12345;
      // Column 50 lies past the right edge and counts as key, so a run that reaches the edge is
      // closed like the others.
      const bool key = x == 50 || (seed >> 16) % 3 == 0;
      if (x < 50) pixels.push_back(key ? KEY : (seed & 0xFFFFFF) | 0x010000);
      if (!key && start < 0) start = x;
      if (key && start >= 0) {
        runs.push_back(RECT{start, y, x, y + 1});
        start = -1;
      }
    }
  }
  const std::string path = Picture("random", 50, 40, pixels);
  EXPECT_EQ(Rows(BITMAPTOREGION(path.c_str(), MAGENTA, 1)), runs);
}

TEST_F(BitmapRegion, MissingFilesGiveZeroAndLeaveThePaletteUnwritten) {
  const std::string missing = testing::TempDir() + "/no_such_picture.bmp";
  // A marker value that is compared but not used as a handle: if it is still there after the call,
  // the palette was not written.
  HPALETTE palette = reinterpret_cast<HPALETTE>(0x1234);
  EXPECT_EQ(LOADBMPFROMFILE(missing.c_str(), &palette), nullptr);
  EXPECT_EQ(palette, reinterpret_cast<HPALETTE>(0x1234));
  EXPECT_EQ(BITMAPTOREGION(missing.c_str(), MAGENTA, 1), nullptr);
  // A damaged file fails the same way.
  const std::string damaged = testing::TempDir() + "/damaged.bmp";
  std::vector<std::uint8_t> bytes = Bmp24(2, 2, {INK, INK, INK, INK});
  // A file just one byte short must already be refused.
  bytes.resize(bytes.size() - 1);
  WriteFileBytes(damaged, bytes);
  EXPECT_EQ(LOADBMPFROMFILE(damaged.c_str(), &palette), nullptr);
  EXPECT_EQ(BITMAPTOREGION(damaged.c_str(), MAGENTA, 1), nullptr);
}

std::vector<PALETTEENTRY> EntriesOf(HPALETTE palette) {
  // With a null buffer GetPaletteEntries returns the number of entries, which sizes the vector for
  // the second call.
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
  GetPaletteEntries(palette, 0, static_cast<UINT>(entries.size()), entries.data());
  return entries;
}

bool SameEntries(const std::vector<PALETTEENTRY>& a, const std::vector<PALETTEENTRY>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) {
           return x.peRed == y.peRed && x.peGreen == y.peGreen && x.peBlue == y.peBlue &&
                  x.peFlags == y.peFlags;
         });
}

TEST_F(BitmapRegion, IndexedPicturesGetTheirColourTableAndDeepOnesTheHalftonePalette) {
  const std::string indexed = testing::TempDir() + "/indexed.bmp";
  WriteFileBytes(indexed, Bmp8(2, 1, {0, 2}, {{10, 20, 30, 0}, {40, 50, 60, 0}, {1, 2, 3, 0}}));
  HPALETTE palette = nullptr;
  HBITMAP bitmap = LOADBMPFROMFILE(indexed.c_str(), &palette);
  ASSERT_NE(bitmap, nullptr);
  // The file's colour table stores blue, green, red, so its entry {10, 20, 30} is expected as red
  // 30, green 20, blue 10. The palette has 256 entries whatever the table's length; those after
  // the three given stay zero.
  std::vector<PALETTEENTRY> expected(256, PALETTEENTRY{0, 0, 0, 0});
  expected[0] = {30, 20, 10, 0};
  expected[1] = {60, 50, 40, 0};
  expected[2] = {3, 2, 1, 0};
  EXPECT_TRUE(SameEntries(EntriesOf(palette), expected));
  EXPECT_TRUE(DeleteObject(palette) && DeleteObject(bitmap));

  const std::string deep = Picture("deep", 2, 1, {INK, INK});
  bitmap = LOADBMPFROMFILE(deep.c_str(), &palette);
  ASSERT_NE(bitmap, nullptr);
  HPALETTE halftone = CreateHalftonePalette(nullptr);
  EXPECT_TRUE(SameEntries(EntriesOf(palette), EntriesOf(halftone)));
  // The handles are converted to HGDIOBJ because the list needs a single element type.
  for (HGDIOBJ object : {HGDIOBJ(palette), HGDIOBJ(bitmap), HGDIOBJ(halftone)})
    EXPECT_TRUE(DeleteObject(object));
}

TEST_F(BitmapRegion, AnIndexedPictureIsScannedThroughItsOwnColours) {
  const std::string path = testing::TempDir() + "/indexed_key.bmp";
  // Index 0 is the key colour and index 1 is black, so the indices 1, 0, 1 leave columns 0 and 2
  // opaque.
  WriteFileBytes(path, Bmp8(3, 1, {1, 0, 1}, {{255, 0, 255, 0}, {0, 0, 0, 0}}));
  EXPECT_EQ(Rows(BITMAPTOREGION(path.c_str(), MAGENTA, 1)),
            (std::vector<RECT>{{0, 0, 1, 1}, {2, 0, 3, 1}}));
}

// Fills the handle table (or the block table) but for `room` entries, so that creation fails
// at every step in turn: each path must still release everything it made.
TEST_F(BitmapRegion, EveryFailurePathReleasesEverything) {
  std::vector<std::uint32_t> pixels;
  // One run per row gives 2100 rectangles, enough for a second batch, so that its creation can
  // fail as well.
  for (int y = 0; y < 2100; ++y) pixels.insert(pixels.end(), {INK, KEY});
  const std::string path = Picture("failures", 2, 2100, pixels);
  std::vector<HRGN> filler;
  while (HRGN r = CreateRectRgn(0, 0, 1, 1)) filler.push_back(r);
  bool succeeded = false;
  std::size_t room = 0;
  for (; room < 12 && !succeeded; ++room) {
    // Frees exactly `room` entries of the full table, which lets BITMAPTOREGION hold that many
    // objects before a creation fails.
    for (std::size_t i = 0; i < room; ++i) DeleteObject(filler[filler.size() - 1 - i]);
    // The baseline is taken after the entries are freed and before the call, so a leaked object
    // shows as a higher count below.
    const std::size_t live = LiveGdiObjectCount();
    HRGN region = BITMAPTOREGION(path.c_str(), MAGENTA, 1);
    succeeded = region != nullptr;
    if (succeeded) {
      EXPECT_EQ(RegionRows(region).size(), 2100u);
      DeleteObject(region);
    }
    EXPECT_EQ(LiveGdiObjectCount(), live) << "room " << room;
    EXPECT_EQ(LiveGlobalBlockCount(), 0u) << "room " << room;
    // Fills the table again, so the next round starts full and its room is exact.
    for (std::size_t i = 0; i < room; ++i)
      filler[filler.size() - 1 - i] = CreateRectRgn(0, 0, 1, 1);
  }
  // Six objects live at most at once: bitmap, palette, memory context, section, then the second
  // memory context or, once it is gone, the two batches (2000 rectangles, then 100). So rooms
  // 0 to 5 each failed a different creation, and room 6 was the first to succeed.
  EXPECT_TRUE(succeeded);
  // The loop adds one to room after the successful round before it tests succeeded, so success at
  // 6 leaves room at 7.
  EXPECT_EQ(room - 1, 6u);
  for (HRGN r : filler) DeleteObject(r);

  // No memory block to be had: refused, and nothing held.
  std::vector<HGLOBAL> blocks;
  while (HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 1)) blocks.push_back(b);
  // The handle table is empty again by now, so this refusal comes from the exhausted memory
  // blocks.
  EXPECT_EQ(BITMAPTOREGION(path.c_str(), MAGENTA, 1), nullptr);
  EXPECT_EQ(LiveGdiObjectCount(), 0u);
  // TearDown expects no live block, so the fillers have to go too.
  for (HGLOBAL b : blocks) GlobalFree(b);
}

}  // namespace
