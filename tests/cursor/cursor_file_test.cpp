// The cursor-file reader on files written by our own writer: every depth, PNG, several sizes,
// icons and animations decode to the pictures that were drawn, with their hot spots and steps.

#include "window/platform/files/cursor_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "buttons/cursor_writer.h"
#include "tests/cursor/cursor_samples.h"
#include "tests/support/case_name.h"

// GoogleTest finds PrintTo through the namespace of the printed type, so this one stands outside
// the unnamed namespace, unlike those for the case types declared inside it.
void PrintTo(const CursorSample& sample, std::ostream* out) {
  *out << sample.name;
}

namespace {

// A failed ASSERT returns from this helper alone, and the caller goes on to the next picture.
// WHERE names the frame and size so that each message can be placed.
void ExpectSameImage(const CursorImage& got, const CursorImage& want, const std::string& where) {
  ASSERT_EQ(got.width, want.width) << where;
  ASSERT_EQ(got.height, want.height) << where;
  EXPECT_EQ(got.hot_x, want.hot_x) << where;
  EXPECT_EQ(got.hot_y, want.hot_y) << where;
  // Needed before the loop, which indexes both pixel lists by the length of one.
  ASSERT_EQ(got.argb.size(), want.argb.size()) << where;
  // Stops at the first wrong pixel instead of reporting thousands. The message turns the index
  // into a position: at a width of 6, index 14 is pixel (2, 2).
  for (std::size_t i = 0; i < got.argb.size(); ++i)
    ASSERT_EQ(got.argb[i], want.argb[i])
        << where << ": pixel (" << i % want.width << ", " << i / want.width << ")";
}

void ExpectSameFile(const CursorFile& got, const CursorFile& want) {
  EXPECT_EQ(got.animated, want.animated);
  EXPECT_EQ(got.icon_type, want.icon_type);
  // Asserted because the loop below indexes both lists; the two flags above are independent of
  // each other and can both be reported.
  ASSERT_EQ(got.frames.size(), want.frames.size());
  for (std::size_t f = 0; f < want.frames.size(); ++f) {
    ASSERT_EQ(got.frames[f].sizes.size(), want.frames[f].sizes.size()) << "frame " << f;
    for (std::size_t s = 0; s < want.frames[f].sizes.size(); ++s)
      ExpectSameImage(got.frames[f].sizes[s], want.frames[f].sizes[s],
                      "frame " + std::to_string(f) + " size " + std::to_string(s));
  }
  ASSERT_EQ(got.steps.size(), want.steps.size());
  for (std::size_t i = 0; i < want.steps.size(); ++i) {
    EXPECT_EQ(got.steps[i].frame, want.steps[i].frame) << "step " << i;
    EXPECT_EQ(got.steps[i].jiffies, want.steps[i].jiffies) << "step " << i;
  }
}

class Samples : public testing::TestWithParam<CursorSample> {};

TEST_P(Samples, DecodeToWhatWasDrawn) {
  const CursorSample& sample = GetParam();
  // The writer reports a refusal by returning no bytes. Checking that here keeps a writer's
  // failure from looking like a reader's.
  ASSERT_FALSE(sample.bytes.empty()) << "the writer refused the sample";
  CursorFile file;
  ASSERT_TRUE(ReadCursorFile(sample.bytes, file));
  ExpectSameFile(file, sample.expected);
}

INSTANTIATE_TEST_SUITE_P(Written, Samples, testing::ValuesIn(CursorSamples()), CaseName{});

// 16-bit pictures (which the writer does not make) go through the DIB reader too, their
// transparency from the mask: 2 x 2, red and blue over green and a mask-1 pair, one black
// (transparent) and one white (inverting, so opaque black).
TEST(Depth16, TakesItsTransparencyFromTheMask) {
  // Built by hand: a 6-byte header, then a 16-byte entry whose byte count is still zero and whose
  // picture offset is 22, where the DIB is appended.
  std::vector<std::uint8_t> file = {0,  0, 2, 0, 1, 0,                    // directory, one cursor
                                    2,  2, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0,  // 2 x 2, hot (1, 1)
                                    22, 0, 0, 0};
  // 40 bytes of header, two colour rows of 4 bytes and two mask rows of 4 bytes, 56 in all. A mask
  // row holds 2 bits but is padded to 4 bytes.
  const std::vector<std::uint8_t> dib = {
      40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 16, 0,  // 2 x (2 + 2), 16
                                                         // bits
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xFF,
      0x7F,                    // bottom row: black, white (5-5-5)
      0x00, 0x7C, 0x1F, 0x00,  // top row: red, blue
      0xC0, 0, 0, 0,           // mask, bottom row: both see through
      0x00, 0, 0, 0};          // mask, top row: both opaque
  // Fills in the entry's byte count, since a count of zero would be refused.
  SetLittleEndian32(file, 14, static_cast<std::uint32_t>(dib.size()));
  file.insert(file.end(), dib.begin(), dib.end());
  CursorFile cursor;
  ASSERT_TRUE(ReadCursorFile(file, cursor));
  const CursorImage& image = cursor.frames.at(0).sizes.at(0);
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.hot_x, 1);
  EXPECT_EQ(image.hot_y, 1);
  // The rows are stored bottom up and come out top down, so red and blue lead. Each 5-bit channel
  // at 31 widens to 255: 0x7C00 becomes 0xFFFF0000.
  EXPECT_EQ(image.argb, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF0000FFu, 0, 0xFF000000u}));
}

// Hot spots of a .cur file: wherever the entry puts them inside the picture, and moved to the
// nearest pixel inside when they lie outside.
struct HotSpotCase {
  std::string name;
  // The hot spot as written into the entry, then the one expected after reading. An entry has 16
  // bits for each coordinate, so 65535 is the farthest it can point.
  std::int32_t width, height, hot_x, hot_y, want_x, want_y;
};
void PrintTo(const HotSpotCase& c, std::ostream* out) {
  *out << c.name;
}

class HotSpots : public testing::TestWithParam<HotSpotCase> {};

TEST_P(HotSpots, AreTakenFromTheEntryAndKeptInsideThePicture) {
  const HotSpotCase& c = GetParam();
  CursorPicture picture = DrawCursorPicture(c.width, c.height, CursorPictureFormat::kBits24, 40);
  // Replaces the hot spot that came with the drawn picture, possibly by one outside it; the writer
  // is expected to store it unchanged, as the clamping under test is the reader's.
  picture.hot_x = c.hot_x;
  picture.hot_y = c.hot_y;
  CursorFile file;
  ASSERT_TRUE(ReadCursorFile(WriteCursorDirectory({picture}), file));
  ASSERT_EQ(file.frames.size(), 1u);
  ASSERT_EQ(file.frames[0].sizes.size(), 1u);
  EXPECT_EQ(file.frames[0].sizes[0].hot_x, c.want_x);
  EXPECT_EQ(file.frames[0].sizes[0].hot_y, c.want_y);

  // The same picture as an icon points from its centre.
  ASSERT_TRUE(ReadCursorFile(WriteCursorDirectory({picture}, true), file));
  EXPECT_TRUE(file.icon_type);
  // The halves round down: the 7 x 5 picture points from (3, 2) and the 1 x 1 one from (0, 0).
  EXPECT_EQ(file.frames[0].sizes[0].hot_x, c.width / 2);
  EXPECT_EQ(file.frames[0].sizes[0].hot_y, c.height / 2);
}

INSTANTIATE_TEST_SUITE_P(Cursor, HotSpots,
                         testing::Values(HotSpotCase{"top_left", 32, 24, 0, 0, 0, 0},
                                         HotSpotCase{"top_right", 32, 24, 31, 0, 31, 0},
                                         HotSpotCase{"bottom_left", 32, 24, 0, 23, 0, 23},
                                         HotSpotCase{"bottom_right", 32, 24, 31, 23, 31, 23},
                                         HotSpotCase{"inside", 32, 24, 13, 5, 13, 5},
                                         HotSpotCase{"right_of_picture", 32, 24, 32, 7, 31, 7},
                                         HotSpotCase{"below_picture", 32, 24, 3, 24, 3, 23},
                                         HotSpotCase{"far_outside", 7, 5, 65535, 65535, 6, 4},
                                         HotSpotCase{"one_pixel", 1, 1, 9, 9, 0, 0}),
                         CaseName{});

// NearestCursorSize compares the larger side; on a tie the larger picture, then the first.
struct NearestCase {
  std::string name;
  std::vector<std::pair<std::int32_t, std::int32_t>> sizes;
  std::int32_t preferred;
  std::size_t want;
};
void PrintTo(const NearestCase& c, std::ostream* out) {
  *out << c.name;
}

class Nearest : public testing::TestWithParam<NearestCase> {};

TEST_P(Nearest, PicksTheSizeNearestThePreferredOne) {
  const NearestCase& c = GetParam();
  // The sizes get a width and a height but no pixels, which is all the choice may depend on.
  CursorFrame frame;
  for (auto [w, h] : c.sizes) {
    frame.sizes.emplace_back();
    frame.sizes.back().width = w;
    frame.sizes.back().height = h;
  }
  // For 24 the sizes 16 and 32 are both 8 away and the larger wins, index 1. For -5 the distances
  // are 37 and 21, so the 16 wins. An empty frame also gives 0, so a caller must check for one
  // before indexing.
  EXPECT_EQ(NearestCursorSize(frame, c.preferred), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Nearest,
    testing::Values(NearestCase{"exact", {{16, 16}, {32, 32}, {48, 48}}, 32, 1},
                    NearestCase{"below_all", {{16, 16}, {32, 32}, {48, 48}}, 1, 0},
                    NearestCase{"above_all", {{48, 48}, {16, 16}, {32, 32}}, 200, 0},
                    NearestCase{"tie_takes_larger", {{16, 16}, {32, 32}, {48, 48}}, 24, 1},
                    NearestCase{"tie_takes_larger_in_any_order", {{48, 48}, {32, 32}}, 40, 0},
                    NearestCase{"larger_side_counts", {{16, 40}, {32, 32}}, 40, 0},
                    NearestCase{"same_size_takes_first", {{8, 8}, {32, 32}, {32, 32}}, 30, 1},
                    NearestCase{"negative_preference", {{32, 32}, {16, 16}}, -5, 1},
                    NearestCase{"empty_frame", {}, 32, 0}),
    CaseName{});

struct MillisecondsCase {
  std::string name;
  std::uint32_t jiffies, want;
};
void PrintTo(const MillisecondsCase& c, std::ostream* out) {
  *out << c.name;
}

class StepMilliseconds : public testing::TestWithParam<MillisecondsCase> {};

TEST_P(StepMilliseconds, RoundJiffiesToTheNearestMillisecond) {
  // A jiffy is 1/60 second: 1 gives 16.67, rounded to 17, and 2 gives 33.33, rounded to 33.
  // 257698037 is the last that fits in 32 bits; one more would be 4294967300, so larger values
  // stay at the maximum.
  EXPECT_EQ(CursorStepMilliseconds(GetParam().jiffies), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Jiffies, StepMilliseconds,
    testing::Values(MillisecondsCase{"zero_counts_as_one", 0, 17}, MillisecondsCase{"one", 1, 17},
                    MillisecondsCase{"two_rounds_down", 2, 33}, MillisecondsCase{"three", 3, 50},
                    MillisecondsCase{"six", 6, 100}, MillisecondsCase{"one_second", 60, 1000},
                    MillisecondsCase{"largest_that_fits", 257698037, 4294967283u},
                    MillisecondsCase{"too_long_saturates", 0xFFFFFFFFu,
                                     std::numeric_limits<std::uint32_t>::max()}),
    CaseName{});

// The writer refuses what its formats cannot hold rather than writing something else.
struct RefusedPictureCase {
  std::string name;
  CursorPicture picture;
};
void PrintTo(const RefusedPictureCase& c, std::ostream* out) {
  *out << c.name;
}

// Changes one pixel of a copy, which is enough to make a picture its format could hold into one it
// cannot.
CursorPicture WithPixel(CursorPicture picture, std::size_t at, std::uint32_t argb) {
  picture.argb.at(at) = argb;
  return picture;
}

std::vector<RefusedPictureCase> RefusedPictures() {
  const auto draw = [](std::int32_t width, std::int32_t height, CursorPictureFormat format,
                       std::uint32_t seed) {
    return DrawCursorPicture(width, height, format, seed);
  };
  using F = CursorPictureFormat;
  // Drawn as a valid 4-bit picture, then given 17 different opaque greys from 0x010101 to
  // 0x111111, one more than the 16 colours that 4 bits can index.
  CursorPicture too_many = draw(17, 1, F::kBits4, 0);
  for (std::size_t i = 0; i < 17; ++i)
    too_many.argb[i] = 0xFF000000u | static_cast<std::uint32_t>(0x010101 * (i + 1));
  // Below 32 bits a DIB has just the mask to say whether a pixel is seen, so the alpha values 0x80
  // and 0x01 have no place in the 24-bit and 8-bit cases.
  return {
      {"more_colours_than_4_bits_hold", too_many},
      {"three_colours_in_1_bit", WithPixel(draw(4, 4, F::kBits1, 0), 0, 0xFF123456)},
      {"partial_alpha_in_24_bits", WithPixel(draw(4, 4, F::kBits24, 0), 3, 0x80FFFFFF)},
      {"partial_alpha_in_8_bits", WithPixel(draw(4, 4, F::kBits8, 0), 3, 0x01000000)},
      {"pixel_count_not_the_size",
       [&] {
         CursorPicture p = draw(4, 4, F::kBits32, 0);
         // Leaves 15 pixels for a 4 x 4 picture, so a writer that trusted width and height would
         // read past the end of the list.
         p.argb.pop_back();
         return p;
       }()},
      {"zero_width", draw(0, 4, F::kBits32, 0)},
      {"inverted_opaque_pixel",
       [&] {
         CursorPicture p = draw(4, 4, F::kBits8, 0);
         // One flag for each of the 16 pixels. Pixel 5 is then marked as inverting and also given
         // an opaque green, two things the colour and mask bits cannot express at once.
         p.invert.assign(16, 0);
         p.invert[5] = 1;
         p.argb[5] = 0xFF00FF00;
         return p;
       }()},
  };
}

class WriterRefuses : public testing::TestWithParam<RefusedPictureCase> {};

TEST_P(WriterRefuses, WhatItsFormatCannotHold) {
  // Refusal shows as an empty result, so no partly written file can reach a caller.
  EXPECT_TRUE(WriteCursorDirectory({GetParam().picture}).empty());
}

INSTANTIATE_TEST_SUITE_P(Pictures, WriterRefuses, testing::ValuesIn(RefusedPictures()), CaseName{});

}  // namespace
