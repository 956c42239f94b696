// The cursor-file reader on damaged files: truncated anywhere, counts, offsets, sizes and chunk
// sizes that lie, values past the limits, animations that name frames that do not exist. Each is
// refused with the file left empty (these run under AddressSanitizer too: nothing leaks or reads
// out of bounds). And the few liberties the reader takes with files that are merely unusual.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "buttons/cursor_writer.h"
#include "tests/cursor/cursor_samples.h"
#include "tests/support/case_name.h"
#include "window/platform/files/cursor_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Format = CursorPictureFormat;

// Where things are in a .cur file of one picture, and in an .ani file.
constexpr std::size_t ENTRY_WIDTH = 6;
// The 6-byte directory header comes first, then a 16-byte entry. The entry's byte count is 8 bytes
// into it (6 + 8 = 14) and its picture offset 12 bytes into it (6 + 12 = 18).
constexpr std::size_t ENTRY_BYTES = 14;
constexpr std::size_t ENTRY_OFFSET = 18;
// With a single entry the picture follows the directory at 6 + 16 = 22. These offsets hold for
// one-picture files; with more entries the pictures move back by 16 bytes for each.
constexpr std::size_t DIB = 22;
constexpr std::size_t DIB_WIDTH = DIB + 4;
// The stored height counts the colour rows and the mask rows together, so a 4 x 4 picture has 8
// here and an odd value cannot be valid.
constexpr std::size_t DIB_HEIGHT = DIB + 8;
constexpr std::size_t DIB_PLANES = DIB + 12;
constexpr std::size_t DIB_BITS = DIB + 14;
constexpr std::size_t DIB_COMPRESSION = DIB + 16;
constexpr std::size_t RIFF_SIZE = 4;
// The RIFF tag, the size and the form type take 12 bytes, so the first chunk's tag is at 12, its
// size at 16 and its data from 20 to 56. This relies on the writer putting "anih" first.
constexpr std::size_t ANIH_SIZE = 16;
constexpr std::size_t ANIH_CB = 20;
constexpr std::size_t ANIH_FRAMES = 24;
constexpr std::size_t ANIH_STEPS = 28;
// Bit 1 says that the frames are stored as whole icon or cursor files, bit 2 that a "seq " chunk
// orders them. The cases below write 0, 1 and 3 here.
constexpr std::size_t ANIH_FLAGS = 52;
constexpr std::size_t AFTER_ANIH = 56;

// Little-endian, low byte first. The checked at() throws if a patch aims outside the file, so a
// wrong offset cannot quietly corrupt memory and pass for a damaged file.
void Set16(Bytes& b, std::size_t at, std::uint16_t v) {
  b.at(at) = static_cast<std::uint8_t>(v);
  b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  SetLittleEndian32(b, at, v);
}
std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return LittleEndian32(b, at);
}

// Takes the bytes by value and patches that copy, so many cases can start from the same good file
// without affecting each other.
Bytes Patched(Bytes bytes, const std::function<void(Bytes&)>& patch) {
  patch(bytes);
  return bytes;
}

// The fixed seed 3 makes repeated calls with the same arguments draw the same picture, which lets
// a patched file and its baseline be built separately.
Bytes Cur(Format format, std::int32_t width = 4, std::int32_t height = 4, bool alpha = false) {
  return WriteCursorDirectory({DrawCursorPicture(width, height, format, 3, false, alpha)});
}

// A one-picture .cur without the last `cut` bytes of its picture (the mask's end), the
// directory entry's size mended.
Bytes WithoutMaskBytes(Bytes cur, std::size_t cut) {
  // The mask is the last part of a DIB and the picture the last part of the file, so shortening
  // the file removes mask bytes first. This holds for one-picture files.
  cur.resize(cur.size() - cut);
  // Without this the entry would reach past the end of the file and the reader could refuse it for
  // that reason, leaving the missing mask untested.
  Set32(cur, ENTRY_BYTES, Get32(cur, ENTRY_BYTES) - static_cast<std::uint32_t>(cut));
  return cur;
}
// One bit per pixel, each row padded to 4 bytes. A width of 4 gives 35 / 32 = 1 word, so 4 x 4
// needs 16 bytes; 5 x 3 needs 12; a width of 33 would need 8 bytes a row.
std::size_t MaskBytes(std::int32_t width, std::int32_t height) {
  return static_cast<std::size_t>((width + 31) / 32 * 4 * height);
}

// Rates come first and the sequence second. Options({}, {1, 0}) therefore plays frame 1 and then
// frame 0 and gives no rates of its own.
AnimatedCursorOptions Options(std::vector<std::uint32_t> rates,
                              std::vector<std::uint32_t> sequence) {
  AnimatedCursorOptions options;
  options.rates = std::move(rates);
  options.sequence = std::move(sequence);
  return options;
}

// Mixes the picture kinds on purpose: frame 0 is a 1-bit DIB, frame 1 a 3 x 5 PNG with alpha, and
// later frames are 8-bit DIBs. The cases that patch the header's counts rely on the default of
// three frames.
Bytes Ani(const AnimatedCursorOptions& options = {}, std::size_t frames = 3) {
  std::vector<Bytes> files;
  for (std::size_t i = 0; i < frames; ++i)
    files.push_back(i == 1 ? Cur(Format::kPng, 3, 5, true)
                           : Cur(i == 0 ? Format::kBits1 : Format::kBits8));
  return WriteAnimatedCursor(files, options);
}

// The offset of the first chunk `tag` at or after `from` in an .ani file (the writer's layout).
std::size_t Find(const Bytes& b, const char (&tag)[5], std::size_t from = 12) {
  // Moves byte by byte rather than from chunk to chunk, so it would also match the same four
  // letters inside a chunk's data. It starts at 12, past the RIFF header.
  for (std::size_t at = from; at + 4 <= b.size(); ++at)
    if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at))) return at;
  ADD_FAILURE() << "no " << tag;
  return 0;
}

// A file whose directory holds `count` entries, all pointing at the one picture of `cur`.
Bytes SamePictureTimes(const Bytes& cur, std::size_t count) {
  // Keeps the 6-byte header and then rebuilds the directory, as a larger one pushes the picture
  // back: two entries put it at 6 + 32 = 38.
  Bytes out(cur.begin(), cur.begin() + 6);
  Set16(out, 4, static_cast<std::uint16_t>(count));
  const std::uint32_t image_at = static_cast<std::uint32_t>(6 + 16 * count);
  for (std::size_t i = 0; i < count; ++i) {
    out.insert(out.end(), cur.begin() + 6, cur.begin() + 22);
    // The offset is the last field of an entry, so right after the copy it is the last four bytes
    // of the output.
    Set32(out, out.size() - 4, image_at);
  }
  // The picture is stored once however many entries share it, which lets a small file ask for a
  // very large number of decoded pixels.
  out.insert(out.end(), cur.begin() + 22, cur.end());
  return out;
}

// Checks the flags as well as the lists, because a reader that cleared the frames but left a flag
// set would hand its caller a half-filled result.
bool IsEmpty(const CursorFile& file) {
  return !file.animated && !file.icon_type && file.frames.empty() && file.steps.empty();
}

// A file that decoded, to show that a failure empties what it was given.
CursorFile Filled() {
  CursorFile file;
  // An animation with a sequence sets the animated flag and fills both frames and steps, so the
  // emptiness checked after a failure has something to undo.
  EXPECT_TRUE(ReadCursorFile(Ani(Options({}, {1, 0})), file));
  EXPECT_FALSE(IsEmpty(file));
  return file;
}

struct DamagedCase {
  std::string name;
  Bytes bytes;
};
void PrintTo(const DamagedCase& c, std::ostream* out) {
  *out << c.name;
}

// Each case starts from a file the reader accepts and breaks one rule, mending the other fields
// where the damage would otherwise trip a second check. Some cases get their damage from the
// writer instead, by giving it sizes past the limit or rates and sequences that do not fit.
std::vector<DamagedCase> DamagedFiles() {
  const Bytes cur8 = Cur(Format::kBits8);
  // The header case flips a bit at 16 bytes into the PNG, the top byte of its width. The data case
  // flips one 20 bytes before the end, ahead of the 12-byte end chunk and the previous chunk's
  // 4-byte CRC. Either way a CRC no longer matches.
  const Bytes png = Cur(Format::kPng, 6, 5, true);
  // The picture fills the file from 22 to the end, so size8 - 22 is its true byte count and one
  // more is the smallest overrun. An offset of size8 starts exactly at the end.
  const std::uint32_t size8 = static_cast<std::uint32_t>(cur8.size());
  const Bytes ani = Ani();
  // A RIFF size leaves out the first 8 bytes, so the true value is ani_size - 8. The cases use
  // ani_size - 7, one byte past the end, and ani_size - 10, which ends inside the last chunk.
  const std::uint32_t ani_size = static_cast<std::uint32_t>(ani.size());
  // The list's size is 4 bytes after its tag and its "fram" type 8 bytes after, so list + 11 is
  // the type's last letter. The duplicate list copies from list + 8 to the file's end, which
  // relies on the list being the last chunk.
  const std::size_t list = Find(ani, "LIST");
  // Giving this frame the size of the whole list makes it overrun: its data starts after the
  // list's 4-byte type and its own 8-byte header, so it would end at least 12 bytes past the list.
  const std::size_t first_icon = Find(ani, "icon");
  // Clears the fourth byte of each of the 16 pixels after the 40-byte header. With no alpha left
  // the mask is what decides transparency, so this picture cannot do without it.
  const Bytes zero_alpha_32 = Patched(Cur(Format::kBits32), [](Bytes& b) {
    for (std::size_t i = 0; i < 16; ++i) b.at(DIB + 40 + 4 * i + 3) = 0;
  });
  return {
      // Icon directories.
      {"empty", {}},
      {"directory_header_only", Bytes(cur8.begin(), cur8.begin() + 6)},
      {"reserved_not_zero", Patched(cur8, [](Bytes& b) { b[0] = 1; })},
      {"type_0", Patched(cur8, [](Bytes& b) { Set16(b, 2, 0); })},
      {"type_3", Patched(cur8, [](Bytes& b) { Set16(b, 2, 3); })},
      {"count_0", Patched(cur8, [](Bytes& b) { Set16(b, 4, 0); })},
      {"count_past_end", Patched(cur8, [](Bytes& b) { Set16(b, 4, 40); })},
      {"count_huge", Patched(cur8, [](Bytes& b) { Set16(b, 4, 0xFFFF); })},
      {"offset_past_end", Patched(cur8, [&](Bytes& b) { Set32(b, ENTRY_OFFSET, size8); })},
      {"offset_huge", Patched(cur8, [](Bytes& b) { Set32(b, ENTRY_OFFSET, 0xFFFFFFFF); })},
      {"offset_inside_directory", Patched(cur8, [](Bytes& b) { Set32(b, ENTRY_OFFSET, 6); })},
      {"offset_and_bytes_wrap_around", Patched(cur8,
                                               [](Bytes& b) {
                                                 // In 32 bits 0xFFFFFF00 + 0x200 wraps around to
                                                 // 0x100, a small and plausible end. A bounds check
                                                 // that adds the two fields without widening them
                                                 // would be fooled.
                                                 Set32(b, ENTRY_OFFSET, 0xFFFFFF00);
                                                 Set32(b, ENTRY_BYTES, 0x200);
                                               })},
      {"bytes_in_resource_past_end",
       Patched(cur8, [&](Bytes& b) { Set32(b, ENTRY_BYTES, size8 - 22 + 1); })},
      {"bytes_in_resource_huge",
       Patched(cur8, [](Bytes& b) { Set32(b, ENTRY_BYTES, 0xFFFFFFFF); })},
      {"bytes_in_resource_zero", Patched(cur8, [](Bytes& b) { Set32(b, ENTRY_BYTES, 0); })},
      {"second_entry_past_end",
       Patched(SamePictureTimes(cur8, 2), [](Bytes& b) { Set32(b, 6 + 16 + 12, 0xFFFF); })},
      // The pictures' headers.
      {"dib_header_size_0", Patched(cur8, [](Bytes& b) { Set32(b, DIB, 0); })},
      {"dib_header_size_past_picture", Patched(cur8, [](Bytes& b) { Set32(b, DIB, 124); })},
      {"dib_width_0", Patched(cur8, [](Bytes& b) { Set32(b, DIB_WIDTH, 0); })},
      {"dib_width_negative", Patched(cur8, [](Bytes& b) { Set32(b, DIB_WIDTH, 0xFFFFFFFC); })},
      {"dib_width_huge", Patched(cur8, [](Bytes& b) { Set32(b, DIB_WIDTH, 0x7FFFFFFF); })},
      {"dib_height_0", Patched(cur8, [](Bytes& b) { Set32(b, DIB_HEIGHT, 0); })},
      {"dib_height_odd", Patched(cur8, [](Bytes& b) { Set32(b, DIB_HEIGHT, 7); })},
      {"dib_height_huge", Patched(cur8, [](Bytes& b) { Set32(b, DIB_HEIGHT, 0x7FFFFFFE); })},
      {"dib_height_huge_top_down",
       Patched(cur8, [](Bytes& b) { Set32(b, DIB_HEIGHT, 0x80000002); })},
      {"dib_huge_both", Patched(cur8,
                                [](Bytes& b) {
                                  // The halved height is 32767 rows. Colour rows of 65536 bytes
                                  // come to 2147418112 bytes, just inside a signed 32-bit number,
                                  // and the mask's 8192 bytes a row push the sum past it.
                                  Set32(b, DIB_WIDTH, 0xFFFF);
                                  Set32(b, DIB_HEIGHT, 0xFFFE);
                                })},
      {"dib_more_rows_than_data", Patched(cur8, [](Bytes& b) { Set32(b, DIB_HEIGHT, 12); })},
      {"dib_planes_2", Patched(cur8, [](Bytes& b) { Set16(b, DIB_PLANES, 2); })},
      {"dib_bits_2", Patched(cur8, [](Bytes& b) { Set16(b, DIB_BITS, 2); })},
      {"dib_run_length", Patched(cur8, [](Bytes& b) { Set32(b, DIB_COMPRESSION, 1); })},
      {"dib_compression_unknown", Patched(cur8, [](Bytes& b) { Set32(b, DIB_COMPRESSION, 9); })},
      {"dib_wider_than_limit", Cur(Format::kBits1, CURSOR_MAX_SIDE + 1, 1)},
      {"dib_taller_than_limit", Cur(Format::kBits1, 1, CURSOR_MAX_SIDE + 1)},
      // A mask is needed below 32 bits, and at 32 bits when every alpha byte is 0.
      {"mask_missing_8_bits", WithoutMaskBytes(cur8, MaskBytes(4, 4))},
      {"mask_cut_short_4_bits", WithoutMaskBytes(Cur(Format::kBits4), 1)},
      {"mask_missing_24_bits", WithoutMaskBytes(Cur(Format::kBits24), MaskBytes(4, 4))},
      {"mask_missing_32_bits_without_alpha", WithoutMaskBytes(zero_alpha_32, MaskBytes(4, 4))},
      // PNG pictures.
      {"png_signature_only", Patched(png,
                                     [](Bytes& b) {
                                       // Leaves the 8-byte signature and sets the entry's size to
                                       // match, so the directory is in order and the refusal must
                                       // come from the PNG itself.
                                       b.resize(22 + 8);
                                       Set32(b, ENTRY_BYTES, 8);
                                     })},
      {"png_cut_short", Patched(png,
                                [](Bytes& b) {
                                  // Read before the file is cut and written back afterwards, so
                                  // that the entry fits the shortened file and the cut is found by
                                  // the PNG decoding.
                                  const std::uint32_t half = (Get32(b, ENTRY_BYTES) / 2);
                                  b.resize(22 + half);
                                  Set32(b, ENTRY_BYTES, half);
                                })},
      {"png_header_damaged", Patched(png, [](Bytes& b) { b.at(22 + 16) ^= 0x40; })},
      {"png_data_damaged", Patched(png, [](Bytes& b) { b.at(b.size() - 20) ^= 0x01; })},
      {"png_wider_than_limit", Cur(Format::kPng, CURSOR_MAX_SIDE + 1, 1)},
      {"png_taller_than_limit", Cur(Format::kPng, 1, CURSOR_MAX_SIDE + 1)},
      // Animations: the RIFF container.
      {"riff_only", {'R', 'I', 'F', 'F'}},
      {"riff_size_past_end", Patched(ani, [&](Bytes& b) { Set32(b, RIFF_SIZE, ani_size - 7); })},
      {"riff_size_huge", Patched(ani, [](Bytes& b) { Set32(b, RIFF_SIZE, 0xFFFFFFFF); })},
      {"riff_size_below_its_type", Patched(ani, [](Bytes& b) { Set32(b, RIFF_SIZE, 3); })},
      {"riff_ends_inside_a_chunk",
       Patched(ani, [&](Bytes& b) { Set32(b, RIFF_SIZE, ani_size - 8 - 2); })},
      {"not_acon", Patched(ani, [](Bytes& b) { b[8] = 'X'; })},
      {"chunk_size_past_riff", Patched(ani, [](Bytes& b) { Set32(b, ANIH_SIZE, 0xFFFFFFF0); })},
      {"list_size_past_riff",
       Patched(ani, [&](Bytes& b) { Set32(b, list + 4, Get32(b, list + 4) + 2); })},
      {"icon_size_past_list",
       Patched(ani, [&](Bytes& b) { Set32(b, first_icon + 4, Get32(b, list + 4)); })},
      {"chunk_header_cut_by_riff_end", Patched(ani,
                                               [](Bytes& b) {
                                                 // Adds a chunk's tag without its size, so that 4 of
                                                 // the 8 header bytes exist. The RIFF size below
                                                 // takes them in, which makes them part of the
                                                 // container rather than forgiven trailing bytes.
                                                 b.insert(b.end(), {'j', 'u', 'n', 'k'});
                                                 Set32(b, RIFF_SIZE,
                                                       static_cast<std::uint32_t>(b.size() - 8));
                                               })},
      // The animation header.
      {"no_header", Patched(ani, [](Bytes& b) { b[15] = 'x'; })},
      {"two_headers", InsertAniChunk(ani, "anih", Bytes(ani.begin() + 20, ani.begin() + 56))},
      {"header_size_field_wrong", Patched(ani, [](Bytes& b) { Set32(b, ANIH_CB, 32); })},
      {"header_chunk_too_short", InsertAniChunk(Patched(ani, [](Bytes& b) { b[15] = 'x'; }), "anih",
                                                Bytes(ani.begin() + 20, ani.begin() + 52))},
      {"frames_not_files", Patched(ani, [](Bytes& b) { Set32(b, ANIH_FLAGS, 0); })},
      {"frames_0", Patched(ani, [](Bytes& b) { Set32(b, ANIH_FRAMES, 0); })},
      {"frames_past_limit",
       Patched(ani, [](Bytes& b) { Set32(b, ANIH_FRAMES, CURSOR_MAX_FRAMES + 1); })},
      {"frames_huge", Patched(ani, [](Bytes& b) { Set32(b, ANIH_FRAMES, 0xFFFFFFFF); })},
      {"steps_0", Patched(ani, [](Bytes& b) { Set32(b, ANIH_STEPS, 0); })},
      {"steps_past_limit", Patched(Ani(Options({}, {0, 1})),
                                   [](Bytes& b) { Set32(b, ANIH_STEPS, CURSOR_MAX_STEPS + 1); })},
      {"more_frames_said_than_stored", Patched(ani, [](Bytes& b) { Set32(b, ANIH_FRAMES, 4); })},
      {"fewer_frames_said_than_stored", Patched(ani,
                                                [](Bytes& b) {
                                                  // The steps go down along with the frames. Three
                                                  // steps over two frames without a sequence would be
                                                  // refused for another reason, hiding the surplus
                                                  // stored frame this case is about.
                                                  Set32(b, ANIH_FRAMES, 2);
                                                  Set32(b, ANIH_STEPS, 2);
                                                })},
      {"more_steps_than_frames_without_sequence",
       Patched(ani, [](Bytes& b) { Set32(b, ANIH_STEPS, 4); })},
      {"zero_frames", WriteAnimatedCursor({}, {})},
      // Rates and sequences.
      {"sequence_flag_without_sequence", Patched(ani, [](Bytes& b) { Set32(b, ANIH_FLAGS, 3); })},
      {"sequence_index_past_frames", Ani(Options({}, {0, 2, 3}))},
      {"sequence_index_huge", Ani(Options({}, {0xFFFFFFFF}))},
      {"sequence_shorter_than_steps",
       Patched(Ani(Options({}, {0, 1})), [](Bytes& b) { Set32(b, ANIH_STEPS, 3); })},
      {"rates_shorter_than_steps", Ani(Options({1, 2}, {}))},
      {"rates_longer_than_steps", Ani(Options({1, 2, 3, 4}, {}))},
      {"two_sequences", InsertAniChunk(Ani(Options({}, {0, 1})), "seq ", {0, 0, 0, 0, 1, 0, 0, 0})},
      // The frames.
      {"no_frame_list", Patched(ani, [&](Bytes& b) { b.at(list + 11) = 'x'; })},
      {"two_frame_lists",
       InsertAniChunk(ani, "LIST",
                      Bytes(ani.begin() + static_cast<std::ptrdiff_t>(list) + 8, ani.end()))},
      {"animation_inside_an_animation", WriteAnimatedCursor({ani}, {})},
      {"frame_empty", WriteAnimatedCursor(std::vector<Bytes>{Bytes{}}, {})},
      {"frame_damaged",
       WriteAnimatedCursor({cur8, Patched(cur8, [](Bytes& b) { Set16(b, 4, 0); })}, {})},
      {"frame_picture_past_limit", WriteAnimatedCursor({Cur(Format::kPng, 1, 1025)}, {})},
  };
}

class Damaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(Damaged, IsRefusedAndLeavesTheFileEmpty) {
  // Starting from a filled object matters: with a fresh one the emptiness check would pass even if
  // the reader left its argument alone.
  CursorFile file = Filled();
  EXPECT_FALSE(ReadCursorFile(GetParam().bytes, file));
  EXPECT_TRUE(IsEmpty(file));
}

INSTANTIATE_TEST_SUITE_P(Files, Damaged, testing::ValuesIn(DamagedFiles()), CaseName{});

// Each damaged file above differs from one of these by the damage alone.
TEST(DamagedBaselines, AreAccepted) {
  // One object takes all the files in turn, so each successful read must also cope with what the
  // previous one left in it.
  CursorFile file;
  // Includes pictures exactly CURSOR_MAX_SIDE wide or high. Together with the refused ones a pixel
  // larger they pin the limit down from both sides.
  for (const Bytes& bytes :
       {Cur(Format::kBits8), Cur(Format::kBits4), Cur(Format::kBits24), Cur(Format::kBits32),
        Cur(Format::kPng, 6, 5, true), Ani(), Ani(Options({}, {0, 1})), Ani(Options({1, 2, 3}, {})),
        SamePictureTimes(Cur(Format::kBits8), 2), Cur(Format::kBits1, CURSOR_MAX_SIDE, 1),
        Cur(Format::kBits1, 1, CURSOR_MAX_SIDE), Cur(Format::kPng, CURSOR_MAX_SIDE, 1),
        Cur(Format::kPng, 1, CURSOR_MAX_SIDE)})
    EXPECT_TRUE(ReadCursorFile(bytes, file));
}

// Cut anywhere, a file is refused: small files at every byte.
struct SmallFileCase {
  std::string name;
  Bytes bytes;
};
void PrintTo(const SmallFileCase& c, std::ostream* out) {
  *out << c.name;
}

class Truncated : public testing::TestWithParam<SmallFileCase> {};

TEST_P(Truncated, AtEveryByteIsRefused) {
  const Bytes& bytes = GetParam().bytes;
  CursorFile file;
  // The whole file has to be accepted first; otherwise each shorter length would be refused for a
  // fault that has nothing to do with the cut.
  ASSERT_TRUE(ReadCursorFile(bytes, file));
  // Starts at the empty file and stops one byte short of the full length, which is the length that
  // must be accepted.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    // Filled again for each length, since the failure before it has just emptied the object.
    file = Filled();
    ASSERT_FALSE(ReadCursorFile(std::span(bytes.data(), length), file)) << length << " bytes";
    ASSERT_TRUE(IsEmpty(file)) << length << " bytes";
  }
}

// The size fields inside these files stay as written. Even a cut the reader would forgive with the
// sizes mended, such as a PNG's end chunk, is refused here because an entry or the RIFF size
// reaches past the end.
INSTANTIATE_TEST_SUITE_P(
    SmallFiles, Truncated,
    testing::Values(SmallFileCase{"cur_1bit", Cur(Format::kBits1, 3, 2)},
                    SmallFileCase{"cur_32bit", Cur(Format::kBits32, 2, 2, true)},
                    SmallFileCase{"cur_png", Cur(Format::kPng, 2, 3, true)},
                    SmallFileCase{"ico_two_sizes",
                                  WriteCursorDirectory({DrawCursorPicture(2, 2, Format::kBits4, 1),
                                                        DrawCursorPicture(1, 1, Format::kPng, 2)},
                                                       true)},
                    SmallFileCase{
                        "ani_rates_and_sequence",
                        WriteAnimatedCursor({Cur(Format::kBits1, 1, 1), Cur(Format::kBits24, 1, 2)},
                                            Options({3, 4}, {1, 0}))}),
    CaseName{});

// Every offset where one structure of `bytes` ends and another begins (give or take a byte):
// the directory's header and entries, each picture's header, colours and mask; each chunk's
// header and data, and the same inside every frame.
void AddDirectoryBoundaries(const Bytes& b, std::size_t base, std::size_t end,
                            std::set<std::size_t>& cuts) {
  auto add = [&](std::size_t at) {
    // For an offset of 0 the subtraction wraps to the largest size_t. That does no harm, because
    // the test skips cuts at or beyond the file's length.
    for (std::size_t cut : {at - 1, at, at + 1}) cuts.insert(cut);
  };
  // Steps over the three 16-bit fields, reserved, type and count, up to the first entry at base +
  // 6.
  for (std::size_t at = base; at <= base + 6; at += 2) add(at);
  const std::size_t count = b.at(base + 4) | (b.at(base + 5) << 8);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = base + 6 + 16 * i;
    add(entry + 16);
    // Picture offsets count from the start of their own directory. Inside an animation that is the
    // frame's data, not the file, hence the added base.
    const std::size_t image = base + Get32(b, entry + 12);
    const std::size_t image_end = image + Get32(b, entry + 8);
    // A picture reaching past its directory's data has no inner boundaries to find, and reading
    // its header could run off the end of the file.
    if (image_end > end) continue;
    add(image);
    add(image_end);
    // A PNG starts with 0x89, a DIB with its header size, 40. The PNG's header chunk ends at 8 +
    // 25 = 33: length 4, tag 4, data 13, CRC 4.
    if (b.at(image) == 0x89) {  // PNG: signature, header chunk
      add(image + 8);
      add(image + 33);
    } else {  // DIB: header, then the mask at the end
      add(image + 40);
      const std::uint32_t width = Get32(b, image + 4);
      const std::uint32_t height = Get32(b, image + 8) / 2;
      // Finds the mask from the back, which spares working out the colour table's size. A 3 x 2
      // picture's mask takes 2 rows of 4 bytes, so it begins 8 bytes before the end.
      add(image_end - (width + 31) / 32 * 4 * height);
    }
  }
}

// Tests one position and answers false near the end of the file, where Find would search on and
// report a failure.
bool Tag(const Bytes& b, std::size_t at, const char (&tag)[5]) {
  return at + 4 <= b.size() &&
         std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

std::set<std::size_t> StructureBoundaries(const Bytes& b) {
  std::set<std::size_t> cuts;
  // An icon directory starts with a zero byte, so an 'R' is enough to tell a RIFF file from it.
  if (b.size() >= 12 && b[0] == 'R') {
    for (std::size_t at = 12; at + 8 <= b.size();) {
      const std::size_t size = Get32(b, at + 4);
      // Cuts before the chunk, between its tag and size, after its header, and one byte into its
      // data.
      for (std::size_t cut : {at - 1, at, at + 4, at + 8, at + 9}) cuts.insert(cut);
      if (Tag(b, at, "LIST") && Tag(b, at + 8, "fram")) {
        // The frames start at + 12, after the list's 8-byte header and its 4-byte "fram" type. The
        // list's size counts the type, so its end is at + 8 + size.
        for (std::size_t sub = at + 12; sub + 8 <= at + 8 + size;) {
          const std::size_t sub_size = Get32(b, sub + 4);
          for (std::size_t cut : {sub - 1, sub, sub + 4, sub + 8, sub + 9}) cuts.insert(cut);
          if (Tag(b, sub, "icon")) AddDirectoryBoundaries(b, sub + 8, sub + 8 + sub_size, cuts);
          // Chunks start at even offsets: an odd size is followed by a pad byte that the size does
          // not count. A size of 3 moves on by 8 + 3 + 1 = 12.
          sub += 8 + sub_size + (sub_size & 1);
        }
      }
      at += 8 + size + (size & 1);
    }
  } else {
    AddDirectoryBoundaries(b, 0, b.size(), cuts);
  }
  return cuts;
}

class SampleCuts : public testing::TestWithParam<CursorSample> {};

TEST_P(SampleCuts, AtEveryStructureBoundaryAreRefused) {
  const Bytes& bytes = GetParam().bytes;
  const std::set<std::size_t> cuts = StructureBoundaries(bytes);
  // Guards against a walk that ends early and leaves the loop nothing to test. A one-picture file
  // gives 21 cuts: 9 around the directory header, then 3 each at the entry's end, the picture's
  // end and two places inside the picture.
  ASSERT_GE(cuts.size(), 20u);
  for (std::size_t length : cuts) {
    // The boundary at the very end gives cuts at the full length and one past it. The full length
    // is the undamaged file, which would rightly be accepted.
    if (length >= bytes.size()) continue;
    CursorFile file = Filled();
    ASSERT_FALSE(ReadCursorFile(std::span(bytes.data(), length), file)) << length << " bytes";
    ASSERT_TRUE(IsEmpty(file)) << length << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Written, SampleCuts, testing::ValuesIn(CursorSamples()), CaseName{});

// What the reader forgives, because nothing is missing or ambiguous.
struct LenientCase {
  std::string name;
  Bytes bytes;
  Bytes same_as;  // decodes to what this file does
};
void PrintTo(const LenientCase& c, std::ostream* out) {
  *out << c.name;
}

// Each case pairs an unusual file with a regular one. Where bytes are removed or added inside a
// structure its size field is mended too, as a wrong size would be refused.
std::vector<LenientCase> LenientFiles() {
  const Bytes alpha32 = Cur(Format::kBits32, 5, 3, true);
  const Bytes png = Cur(Format::kPng, 6, 5, true);
  const Bytes ani = Ani();
  return {
      // libpng reads a PNG whose pixels are all there without its end chunk.
      {"png_without_its_end_chunk",
       Patched(png,
               [](Bytes& b) {
                 // A PNG's end chunk has no data, so it is 12 bytes: length, tag and CRC.
                 b.resize(b.size() - 12);
                 Set32(b, ENTRY_BYTES, Get32(b, ENTRY_BYTES) - 12);
               }),
       png},
      {"alpha_32_bits_without_mask", WithoutMaskBytes(alpha32, MaskBytes(5, 3)), alpha32},
      {"bytes_after_the_riff", Patched(ani, [](Bytes& b) { b.insert(b.end(), 9, 0xEE); }), ani},
      {"last_chunk_without_its_pad_byte",
       Patched(ani,
               [](Bytes& b) {
                 // Three bytes of data would call for a pad byte, but the file and the RIFF both
                 // end right after the third. The unknown tag also shows that such chunks are
                 // skipped.
                 b.insert(b.end(), {'j', 'u', 'n', 'k', 3, 0, 0, 0, 1, 2, 3});
                 Set32(b, RIFF_SIZE, static_cast<std::uint32_t>(b.size() - 8));
               }),
       ani},
      // The header's flag says whether the sequence counts.
      {"sequence_without_its_flag",
       Patched(Ani(Options({}, {2, 1, 0})), [](Bytes& b) { Set32(b, ANIH_FLAGS, 1); }), ani},
  };
}

class Lenient : public testing::TestWithParam<LenientCase> {};

TEST_P(Lenient, DecodesAsTheRegularFile) {
  CursorFile got, want;
  // The regular file is decoded first, so that a failure there is not mistaken for the reader
  // rejecting the unusual one.
  ASSERT_TRUE(ReadCursorFile(GetParam().same_as, want));
  ASSERT_TRUE(ReadCursorFile(GetParam().bytes, got));
  // The counts are asserted, not just expected, because the loops below index both results by the
  // regular file's sizes.
  ASSERT_EQ(got.frames.size(), want.frames.size());
  for (std::size_t f = 0; f < want.frames.size(); ++f) {
    ASSERT_EQ(got.frames[f].sizes.size(), want.frames[f].sizes.size());
    for (std::size_t s = 0; s < want.frames[f].sizes.size(); ++s) {
      EXPECT_EQ(got.frames[f].sizes[s].argb, want.frames[f].sizes[s].argb);
      EXPECT_EQ(got.frames[f].sizes[s].hot_x, want.frames[f].sizes[s].hot_x);
    }
  }
  ASSERT_EQ(got.steps.size(), want.steps.size());
  for (std::size_t i = 0; i < want.steps.size(); ++i) {
    EXPECT_EQ(got.steps[i].frame, want.steps[i].frame);
    EXPECT_EQ(got.steps[i].jiffies, want.steps[i].jiffies);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Lenient, testing::ValuesIn(LenientFiles()), CaseName{});

// The pixel budget covers every picture of a file: 16 pictures of 1024 x 1024 fit, one pixel
// more does not, whether in one frame or spread over an animation's frames.
TEST(PixelLimit, CoversEveryPictureOfTheFile) {
  const Bytes big = Cur(Format::kBits1, CURSOR_MAX_SIDE, CURSOR_MAX_SIDE);
  // Both limits come from the reader, and the next check pins their ratio, so changing either of
  // them makes this test stop and be looked at again.
  const std::size_t fit = CURSOR_MAX_TOTAL_PIXELS / (CURSOR_MAX_SIDE * CURSOR_MAX_SIDE);
  ASSERT_EQ(fit, 16u);
  CursorFile file;
  // The entries share one stored picture, so the file is small while its decoded pixels number 16
  // x 1048576 = 16777216. The budget has to count decoded pictures, not bytes in the file.
  EXPECT_TRUE(ReadCursorFile(SamePictureTimes(big, fit), file));
  EXPECT_EQ(file.frames.at(0).sizes.size(), fit);
  EXPECT_FALSE(ReadCursorFile(SamePictureTimes(big, fit + 1), file));
  EXPECT_TRUE(IsEmpty(file));
  // The first frame uses up the whole budget and the second asks for a single pixel, so a count
  // that started afresh for each frame would accept this file.
  EXPECT_FALSE(ReadCursorFile(
      WriteAnimatedCursor({SamePictureTimes(big, fit), Cur(Format::kBits1, 1, 1)}, {}), file));
  EXPECT_TRUE(IsEmpty(file));
}

}  // namespace
