// The reader against Pillow, an independent decoder, on the samples it reads right (see
// pillow_cursor_decode.py for what it cannot read).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "window/platform/files/cursor_file.h"

namespace {

// Decodes each corpus file that has a Pillow check with ReadCursorFile and compares the result,
// pixel by pixel, with a dump stored beside it. The manifest supplies the parameters:
// PillowChecked turns its lines into CorpusFile values, and each becomes one run of the Pillow
// test. The dump is a run of records, each a 16-byte header followed by 32-bit pixels, walked with
// a single offset. A last test reads the manifest again and looks for certain names, since a
// shorter list alone would just run fewer comparisons.
struct CorpusFile {
  std::string name, extension, check;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the name for a parameter.
void PrintTo(const CorpusFile& c, std::ostream* out) {
  *out << c.name;
}

// A manifest that cannot be opened gives an empty list, not an error.
std::vector<CorpusFile> PillowChecked() {
  std::vector<CorpusFile> files;
  std::ifstream manifest(std::string(CURSOR_CORPUS_DIR) + "/manifest.txt");
  CorpusFile file;
  while (manifest >> file.name >> file.extension >> file.check)
    if (file.check != "none") files.push_back(file);
  return files;
}

// A file that cannot be opened reads as empty, so callers must check for that.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Copies in host byte order from any alignment; the caller must make sure that four bytes remain
// at `at`.
std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

class Pillow : public testing::TestWithParam<CorpusFile> {};

TEST_P(Pillow, ReadsTheSamePixels) {
  const std::string base = std::string(CURSOR_CORPUS_DIR) + "/" + GetParam().name;
  CursorFile file;
  ASSERT_TRUE(ReadCursorFile(ReadBytes(base + GetParam().extension), file));
  ASSERT_EQ(file.frames.size(), 1u);
  const std::vector<CursorImage>& sizes = file.frames[0].sizes;

  const std::vector<std::uint8_t> pillow = ReadBytes(base + ".pillow");
  ASSERT_FALSE(pillow.empty()) << "Pillow wrote nothing";
  std::size_t at = 0;
  std::size_t pictures = 0;
  while (at < pillow.size()) {
    // The whole header must fit before its four fields are read.
    ASSERT_LE(at + 16, pillow.size());
    const std::uint32_t index = U32(pillow, at);
    const bool masked = U32(pillow, at + 4) != 0;
    const std::int32_t width = static_cast<std::int32_t>(U32(pillow, at + 8));
    const std::int32_t height = static_cast<std::int32_t>(U32(pillow, at + 12));
    at += 16;
    ASSERT_LT(index, sizes.size());
    const CursorImage& ours = sizes[index];
    ASSERT_EQ(ours.width, width) << "picture " << index;
    ASSERT_EQ(ours.height, height) << "picture " << index;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // Keeps the pixel reads inside the dump: a 16 x 16 picture needs 1024 bytes after its header.
    ASSERT_LE(at + 4 * count, pillow.size());
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t theirs = U32(pillow, at + 4 * i);
      // Without the mask Pillow shows the colour image: transparent pixels are black there,
      // as they are in ours.
      const std::uint32_t got = masked ? ours.argb[i] : ours.argb[i] & 0x00FFFFFF;
      // Without the mask the top byte is dropped on both sides, so 0xFF102030 and 0x00102030
      // compare equal.
      const std::uint32_t want = masked ? theirs : theirs & 0x00FFFFFF;
      ASSERT_EQ(got, want) << "picture " << index << " pixel (" << i % width << ", " << i / width
                           << ")";
    }
    at += 4 * count;
    ++pictures;
  }
  // Pillow reads an .ico's every picture, a .cur's largest alone.
  EXPECT_EQ(pictures, GetParam().check == "colour_alpha" ? sizes.size() : 1u);
}

INSTANTIATE_TEST_SUITE_P(Corpus, Pillow, testing::ValuesIn(PillowChecked()), CaseName{});

TEST(PillowCorpus, ChecksCursorsOfEveryDepthAndIcons) {
  // Guards against a corpus that silently lost its Pillow-checked files.
  std::vector<std::string> names;
  for (const CorpusFile& file : PillowChecked()) names.push_back(file.name);
  for (const char* name : {"cur_1bit", "cur_4bit", "cur_8bit", "cur_24bit",
                           "cur_32bit_partial_alpha", "cur_several_sizes", "ico_several_sizes"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

}  // namespace
