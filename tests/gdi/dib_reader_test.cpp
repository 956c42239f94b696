// The DIB reader and LoadImageA on a generated corpus of every supported variant (checked
// against the intended pixels and, where it reads them right, against Pillow), and on damaged
// files, which must all be refused without a leak.

#include "window/platform/files/dib_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/gdi/bmp_writer.h"
#include "window/platform/gdi/bitmap.h"
#include "window/platform/gdi/objects.h"

namespace {

struct CorpusEntry {
  std::string name;
  bool pillow;
};

std::vector<CorpusEntry> Manifest() {
  std::vector<CorpusEntry> entries;
  std::ifstream file(std::string(BMP_CORPUS_DIR) + "/manifest.txt");
  std::string name, checker;
  while (file >> name >> checker) entries.push_back({name, checker == "pillow"});
  return entries;
}

std::string CorpusPath(const std::string& name, const char* extension) {
  return std::string(BMP_CORPUS_DIR) + "/" + name + extension;
}

struct Pixels {
  std::int32_t width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

Pixels ReadPixelsFile(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  Pixels out;
  if (bytes.size() < 8) return out;
  std::memcpy(&out.width, bytes.data(), 4);
  std::memcpy(&out.height, bytes.data() + 4, 4);
  out.pixels.resize((bytes.size() - 8) / 4);
  std::memcpy(out.pixels.data(), bytes.data() + 8, out.pixels.size() * 4);
  return out;
}

void ExpectSamePixels(const DibImage& image, const Pixels& reference, const char* what) {
  ASSERT_EQ(image.width, reference.width) << what;
  ASSERT_EQ(image.height, reference.height) << what;
  ASSERT_EQ(image.pixels.size(), reference.pixels.size()) << what;
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    ASSERT_EQ(image.pixels[i], reference.pixels[i])
        << what << ": pixel (" << i % image.width << ", " << i / image.width << ")";
}

class Corpus : public testing::TestWithParam<CorpusEntry> {
 protected:
  void SetUp() override { ResetGdiState(); }
};

TEST_P(Corpus, DecodesToTheIntendedPixelsAndAgreesWithPillow) {
  const CorpusEntry& entry = GetParam();
  const std::vector<std::uint8_t> bytes = ReadFileBytes(CorpusPath(entry.name, ".bmp"));
  DibImage image;
  ASSERT_TRUE(ReadBmpFile(bytes, image));
  ExpectSamePixels(image, ReadPixelsFile(CorpusPath(entry.name, ".expected")), "intended");
  if (entry.pillow)
    ExpectSamePixels(image, ReadPixelsFile(CorpusPath(entry.name, ".pillow")), "Pillow");

  // The same picture packed (no file header, pixels right after the table) reads the same.
  DibImage packed;
  ASSERT_TRUE(ReadPackedDib(std::span(bytes).subspan(14), packed));
  EXPECT_EQ(packed.pixels, image.pixels);
}

TEST_P(Corpus, LoadsAsASectionThatCopiesToTheSamePixels) {
  const CorpusEntry& entry = GetParam();
  const Pixels expected = ReadPixelsFile(CorpusPath(entry.name, ".expected"));
  const std::string path = CorpusPath(entry.name, ".bmp");
  HBITMAP loaded = static_cast<HBITMAP>(
      LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(loaded, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(loaded, sizeof bm, &bm), static_cast<std::int32_t>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, expected.width);
  EXPECT_EQ(bm.bmHeight, expected.height);
  DibImage image;
  ReadBmpFile(ReadFileBytes(path), image);
  EXPECT_EQ(bm.bmBitsPixel, image.bits_per_pixel <= 8 ? image.bits_per_pixel : 32);

  BITMAPINFO info{};
  info.bmiHeader = {40, expected.width, -expected.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HGDIOBJ old_from = SelectObject(from, loaded);
  HGDIOBJ old_to = SelectObject(to, section);
  ASSERT_TRUE(BitBlt(to, 0, 0, expected.width, expected.height, from, 0, 0, SRCCOPY));
  const auto* copied = static_cast<const std::uint32_t*>(bits);
  for (std::size_t i = 0; i < expected.pixels.size(); ++i)
    ASSERT_EQ(copied[i] & 0xFFFFFF, expected.pixels[i]) << "pixel " << i;
  SelectObject(from, old_from);
  SelectObject(to, old_to);
  EXPECT_TRUE(DeleteDC(from) && DeleteDC(to));
  EXPECT_TRUE(DeleteObject(section) && DeleteObject(loaded));
  EXPECT_EQ(LiveGdiObjectCount(), 0u);
}

TEST_P(Corpus, EveryTruncationIsRefused) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(CorpusPath(GetParam().name, ".bmp"));
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    DibImage image;
    ASSERT_FALSE(ReadBmpFile(std::span(bytes.data(), length), image)) << "length " << length;
    ASSERT_TRUE(image.pixels.empty());
  }
}

TEST(CorpusManifest, ListsEveryVariant) {
  EXPECT_GE(Manifest().size(), 60u) << "the corpus in " << BMP_CORPUS_DIR << " is incomplete";
}

INSTANTIATE_TEST_SUITE_P(Generated, Corpus, testing::ValuesIn(Manifest()),
                         [](const testing::TestParamInfo<CorpusEntry>& info) {
                           return info.param.name;
                         });

// ---- Damaged and unsupported files ----------------------------------------------------------

void Set16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Set32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}

// Offsets in a file with a 40-byte header.
constexpr std::size_t OFFSET = 10, HEADER_SIZE = 14, WIDTH = 18, HEIGHT = 22, PLANES = 26,
                      BITS = 28, COMPRESSION = 30, COLORS_USED = 46, MASKS = 54;

std::vector<std::uint8_t> Plain24() {
  return Bmp24(4, 3, std::vector<std::uint32_t>(12, 0x123456));
}
std::vector<std::uint8_t> Plain8() {
  return Bmp8(4, 3, std::vector<std::uint8_t>(12, 1), {{1, 2, 3, 0}, {4, 5, 6, 0}});
}
std::vector<std::uint8_t> Rle8(std::int32_t width, std::int32_t height,
                               const std::vector<std::uint8_t>& stream) {
  return BmpRaw(width, height, 8, DIB_RLE8, {{0, 0, 0, 0}, {9, 9, 9, 0}}, stream);
}
std::vector<std::uint8_t> Rle4(std::int32_t width, std::int32_t height,
                               const std::vector<std::uint8_t>& stream) {
  return BmpRaw(width, height, 4, DIB_RLE4, {{0, 0, 0, 0}, {9, 9, 9, 0}}, stream);
}
std::vector<std::uint8_t> Fields(std::uint16_t bits, std::uint32_t r, std::uint32_t g,
                                 std::uint32_t b) {
  std::vector<std::uint8_t> data(16 * static_cast<std::size_t>(bits) / 8 + 12, 0);
  for (int i = 0; i < 3; ++i)
    Set32(data, 4 * static_cast<std::size_t>(i), (i == 0 ? r : i == 1 ? g : b));
  // The masks sit where a colour table would: right after the 40-byte header.
  std::vector<std::uint8_t> out = BmpRaw(4, 4, bits, DIB_BITFIELDS, {}, data);
  Set32(out, OFFSET, MASKS + 12);
  return out;
}
template <typename F>
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, F patch) {
  patch(bytes);
  return bytes;
}

struct DamagedCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

std::vector<DamagedCase> DamagedFiles() {
  const auto plain24 = Plain24();
  const auto size = static_cast<std::uint32_t>(plain24.size());
  return {
      {"not_bm", Patched(plain24, [](auto& b) { b[1] = 'A'; })},
      {"offset_at_end", Patched(plain24, [&](auto& b) { Set32(b, OFFSET, size); })},
      {"offset_past_end", Patched(plain24, [&](auto& b) { Set32(b, OFFSET, size + 100); })},
      {"offset_huge", Patched(plain24, [](auto& b) { Set32(b, OFFSET, 0xFFFFFFFF); })},
      {"offset_inside_header", Patched(plain24, [](auto& b) { Set32(b, OFFSET, 20); })},
      {"offset_leaves_too_few_rows", Patched(plain24, [](auto& b) { Set32(b, OFFSET, 60); })},
      {"offset_inside_colour_table", Patched(Plain8(), [](auto& b) { Set32(b, OFFSET, 58); })},
      {"header_size_0", Patched(plain24, [](auto& b) { Set32(b, HEADER_SIZE, 0); })},
      {"header_size_64", Patched(plain24, [](auto& b) { Set32(b, HEADER_SIZE, 64); })},
      {"header_size_past_end", Patched(plain24, [](auto& b) { Set32(b, HEADER_SIZE, 124); })},
      {"header_size_huge", Patched(plain24, [](auto& b) { Set32(b, HEADER_SIZE, 0xFFFFFFF0); })},
      {"width_0", Patched(plain24, [](auto& b) { Set32(b, WIDTH, 0); })},
      {"width_negative", Patched(plain24, [](auto& b) { Set32(b, WIDTH, 0xFFFFFFFC); })},
      {"height_0", Patched(plain24, [](auto& b) { Set32(b, HEIGHT, 0); })},
      {"height_int_min", Patched(plain24, [](auto& b) { Set32(b, HEIGHT, 0x80000000); })},
      {"huge_dimensions", Patched(plain24,
                                  [](auto& b) {
                                    Set32(b, WIDTH, 0x7FFFFFFF);
                                    Set32(b, HEIGHT, 0x7FFFFFFF);
                                  })},
      {"huge_top_down", Patched(plain24,
                                [](auto& b) {
                                  Set32(b, WIDTH, 0x10000);
                                  Set32(b, HEIGHT, 0xFFFF0000);
                                })},
      {"more_rows_than_data", Patched(plain24, [](auto& b) { Set32(b, HEIGHT, 4); })},
      {"wider_than_data", Patched(plain24, [](auto& b) { Set32(b, WIDTH, 5); })},
      {"planes_2", Patched(plain24, [](auto& b) { Set16(b, PLANES, 2); })},
      {"bits_2", Patched(plain24, [](auto& b) { Set16(b, BITS, 2); })},
      {"bits_0", Patched(plain24, [](auto& b) { Set16(b, BITS, 0); })},
      {"bits_64", Patched(plain24, [](auto& b) { Set16(b, BITS, 64); })},
      {"compression_jpeg", Patched(plain24, [](auto& b) { Set32(b, COMPRESSION, 4); })},
      {"compression_png", Patched(plain24, [](auto& b) { Set32(b, COMPRESSION, 5); })},
      {"compression_unknown", Patched(plain24, [](auto& b) { Set32(b, COMPRESSION, 77); })},
      {"rle8_on_24_bits", Patched(plain24, [](auto& b) { Set32(b, COMPRESSION, DIB_RLE8); })},
      {"bitfields_on_8_bits", Patched(Plain8(), [](auto& b) { Set32(b, COMPRESSION, 3); })},
      {"colours_used_past_depth", Patched(Plain8(), [](auto& b) { Set32(b, COLORS_USED, 257); })},
      {"colours_used_huge", Patched(Plain8(), [](auto& b) { Set32(b, COLORS_USED, 0xFFFFFFFF); })},
      {"colours_used_past_end", Patched(Plain8(), [](auto& b) { Set32(b, COLORS_USED, 200); })},
      {"mask_zero", Fields(32, 0xFF0000, 0, 0xFF)},
      {"mask_with_gap", Fields(32, 0xF0F000, 0xFF00, 0xFF)},
      {"masks_overlap", Fields(32, 0xFFFF00, 0xFF00, 0xFF)},
      {"mask_wider_than_16_bits", Fields(16, 0x1F0000, 0x7E0, 0x1F)},
      {"masks_past_end",
       Patched(Fields(32, 0xFF0000, 0xFF00, 0xFF), [](auto& b) { b.resize(MASKS + 6); })},
      {"rle8_top_down", Patched(Rle8(2, 2, {2, 1, 0, 0, 2, 1, 0, 1}),
                                [](auto& b) { Set32(b, HEIGHT, 0xFFFFFFFE); })},
      {"rle8_run_past_row", Rle8(4, 2, {5, 1, 0, 1})},
      {"rle8_runs_past_row", Rle8(4, 2, {3, 1, 2, 1, 0, 1})},
      {"rle8_literal_past_row", Rle8(4, 2, {0, 5, 1, 1, 1, 1, 1, 0, 0, 1})},
      {"rle8_run_past_image", Rle8(2, 2, {2, 1, 0, 0, 2, 1, 0, 0, 1, 1, 0, 1})},
      {"rle8_line_ends_past_image", Rle8(2, 1, {0, 0, 0, 0, 0, 1})},
      {"rle8_move_past_right", Rle8(4, 2, {0, 2, 5, 0, 0, 1})},
      {"rle8_move_past_top", Rle8(4, 2, {0, 2, 0, 3, 0, 1})},
      {"rle8_no_end_code", Rle8(2, 1, {2, 1})},
      {"rle8_literal_cut_short", Rle8(8, 1, {0, 6, 1, 1})},
      {"rle8_move_cut_short", Rle8(8, 1, {0, 2, 1})},
      {"rle8_huge_picture", Patched(Rle8(2, 1, {0, 1}),
                                    [](auto& b) {
                                      Set32(b, WIDTH, 40000);
                                      Set32(b, HEIGHT, 40000);
                                    })},
      {"rle4_run_past_row", Rle4(3, 1, {4, 0x11, 0, 1})},
      {"rle4_literal_past_row", Rle4(3, 1, {0, 4, 0x11, 0x11, 0, 1})},
      {"rle4_literal_cut_short", Rle4(8, 1, {0, 7, 0x11})},
  };
}

class Damaged : public testing::TestWithParam<DamagedCase> {
 protected:
  void SetUp() override { ResetGdiState(); }
};

TEST_P(Damaged, IsRefusedByTheReaderAndTheLoaderWithoutALeak) {
  const std::vector<std::uint8_t>& bytes = GetParam().bytes;
  DibImage image;
  EXPECT_FALSE(ReadBmpFile(bytes, image));
  EXPECT_TRUE(image.pixels.empty() && image.color_table.empty());

  const std::string path = testing::TempDir() + "/damaged_" + GetParam().name + ".bmp";
  WriteFileBytes(path, bytes);
  EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LiveGdiObjectCount(), 0u);
  unlink(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Files, Damaged, testing::ValuesIn(DamagedFiles()),
                         [](const testing::TestParamInfo<DamagedCase>& info) {
                           return std::string(info.param.name);
                         });

// The damaged cases differ from these accepted ones only in the damage.
TEST(DamagedBaselines, TheUndamagedFilesAreAccepted) {
  DibImage image;
  EXPECT_TRUE(ReadBmpFile(Plain24(), image));
  EXPECT_TRUE(ReadBmpFile(Plain8(), image));
  EXPECT_TRUE(ReadBmpFile(Fields(32, 0xFF0000, 0xFF00, 0xFF), image));
  EXPECT_TRUE(ReadBmpFile(Fields(16, 0xF800, 0x7E0, 0x1F), image));
  EXPECT_TRUE(ReadBmpFile(Rle8(4, 2, {4, 1, 0, 0, 0, 2, 1, 0, 1, 1, 0, 1}), image));
  EXPECT_TRUE(ReadBmpFile(Rle8(2, 2, {2, 1, 0, 0, 2, 1, 0, 0, 0, 1}), image));
  EXPECT_TRUE(ReadBmpFile(Rle4(3, 1, {3, 0x11, 0, 1}), image));
  EXPECT_TRUE(ReadBmpFile(Rle4(8, 1, {0, 7, 0x11, 0x11, 0x11, 0x10, 0, 1}), image));
}

TEST(LoadImage, LoadsOnlyBitmapFilesAtTheirNaturalSize) {
  ResetGdiState();
  const std::string path = CorpusPath("info40_24bpp_w3", ".bmp");
  struct Case {
    const char* name;
    const char* file;
    UINT type, flags;
    std::int32_t width, height;
    bool loads;
  };
  const Case cases[] = {
      {"a file", path.c_str(), IMAGE_BITMAP, LR_LOADFROMFILE | LR_CREATEDIBSECTION, 0, 0, true},
      {"no section flag", path.c_str(), IMAGE_BITMAP, LR_LOADFROMFILE, 0, 0, true},
      {"a resource", path.c_str(), IMAGE_BITMAP, LR_CREATEDIBSECTION, 0, 0, false},
      {"an icon", path.c_str(), 1, LR_LOADFROMFILE, 0, 0, false},
      {"scaled", path.c_str(), IMAGE_BITMAP, LR_LOADFROMFILE, 8, 8, false},
      {"no name", nullptr, IMAGE_BITMAP, LR_LOADFROMFILE, 0, 0, false},
      {"a directory", BMP_CORPUS_DIR, IMAGE_BITMAP, LR_LOADFROMFILE, 0, 0, false},
  };
  for (const Case& c : cases) {
    HANDLE loaded = LoadImageA(nullptr, c.file, c.type, c.width, c.height, c.flags);
    EXPECT_EQ(loaded != nullptr, c.loads) << c.name;
    if (loaded != nullptr) {
      EXPECT_TRUE(DeleteObject(loaded)) << c.name;
    }
  }
  EXPECT_EQ(LiveGdiObjectCount(), 0u);
}

TEST(PackedDib, ADeepPictureSkipsItsOptionalColourTable) {
  const std::vector<std::uint32_t> pixels = {0x010203, 0x040506, 0x070809, 0x0A0B0C};
  const std::vector<std::uint8_t> file = Bmp24(2, 2, pixels);
  std::vector<std::uint8_t> packed(file.begin() + 14, file.begin() + 54);
  Set32(packed, COLORS_USED - 14, 2);
  packed.insert(packed.end(), 8, 0xEE);  // two table entries
  packed.insert(packed.end(), file.begin() + 54, file.end());
  DibImage image;
  ASSERT_TRUE(ReadPackedDib(packed, image));
  EXPECT_EQ(image.pixels, pixels);
  packed.resize(40 + 4);  // the table cut short
  EXPECT_FALSE(ReadPackedDib(packed, image));
}

TEST(ShortColourTable, IndicesPastTheTableReadAsBlackAndTheTableKeepsItsLength) {
  const std::vector<std::uint8_t> indices = {0, 1, 2, 200};
  DibImage image;
  ASSERT_TRUE(ReadBmpFile(Bmp8(4, 1, indices, {{10, 20, 30, 0}, {40, 50, 60, 0}}), image));
  EXPECT_EQ(image.color_table.size(), 2u);
  EXPECT_EQ(image.indices, indices);
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0x1E140A, 0x3C3228, 0, 0}));
}

TEST(LargestPicture, ThePixelLimitIsOnlyEnforcedAboveIt) {
  // An all-zero run-length picture exactly at a small limit, and one pixel wider.
  DibImage image;
  EXPECT_TRUE(ReadBmpFile(Rle8(64, 64, {0, 1}), image, 64 * 64));
  EXPECT_FALSE(ReadBmpFile(Rle8(65, 64, {0, 1}), image, 64 * 64));
}

}  // namespace
