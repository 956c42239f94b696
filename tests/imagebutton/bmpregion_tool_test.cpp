// gelva2d-bmpregion run as a program: on every corpus picture its rectangles are exactly the
// one-pixel-high runs of the picture's pixels, in scan order; its PNG shows the same shape;
// bad arguments and files that do not load end it with the documented status.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace {

const std::string TOOL = BMPREGION_TOOL;
const std::string CORPUS = BMP_CORPUS_DIR;

std::vector<std::string> CorpusNames() {
  std::vector<std::string> names;
  std::ifstream file(CORPUS + "/manifest.txt");
  std::string name, checker;
  while (file >> name >> checker) names.push_back(name);
  return names;
}

// The intended pixels the corpus generator wrote beside each picture (top row first).
struct Pixels {
  std::int32_t width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
};
Pixels Expected(const std::string& name) {
  std::ifstream file(CORPUS + "/" + name + ".expected", std::ios::binary);
  Pixels p;
  file.read(reinterpret_cast<char*>(&p.width), 4);
  file.read(reinterpret_cast<char*>(&p.height), 4);
  p.rgb.resize(static_cast<std::size_t>(p.width) * p.height);
  file.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(4 * p.rgb.size()));
  return p;
}

// What the tool must print: the runs of pixels outside [key, key + tolerance], row by row.
std::string ExpectedOutput(const Pixels& p, std::uint32_t key, int tolerance) {
  std::ostringstream runs;
  std::size_t count = 0;
  std::int32_t left = INT32_MAX, top = INT32_MAX, right = 0, bottom = 0;
  for (std::int32_t y = 0; y < p.height; ++y) {
    std::int32_t start = -1;
    for (std::int32_t x = 0; x <= p.width; ++x) {
      bool transparent = true;
      if (x < p.width) {
        const std::uint32_t pixel = p.rgb[static_cast<std::size_t>(y) * p.width + x];
        for (int shift : {16, 8, 0}) {
          const int value = static_cast<int>((pixel >> shift) & 0xFF);
          const int low = static_cast<int>((key >> shift) & 0xFF);
          transparent = transparent && value >= low && value <= low + tolerance;
        }
      }
      if (!transparent && start < 0) start = x;
      if (transparent && start >= 0) {
        runs << start << ' ' << y << ' ' << x << ' ' << y + 1 << '\n';
        ++count;
        left = std::min(left, start);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = y + 1;
        start = -1;
      }
    }
  }
  if (count == 0) left = top = 0;
  std::ostringstream out;
  out << "rectangles " << count << " bounds " << left << ' ' << top << ' ' << right << ' ' << bottom
      << '\n'
      << runs.str();
  return out.str();
}

std::string Hex(std::uint32_t rgb) {
  char text[7];
  std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
  return text;
}

class OnCorpus : public testing::TestWithParam<std::string> {};

TEST_P(OnCorpus, PrintsTheRunsOfTheDecodedPixelsInScanOrder) {
  const Pixels pixels = Expected(GetParam());
  const std::string file = CORPUS + "/" + GetParam() + ".bmp";
  // The default magenta key, and the top-left pixel's colour as key with a small tolerance so
  // that the picture has holes.
  const std::uint32_t corner = pixels.rgb[0];
  const CommandResult plain = RunCommand("'" + TOOL + "' '" + file + "'");
  EXPECT_EQ(plain.exit_code, 0);
  EXPECT_EQ(plain.output, ExpectedOutput(pixels, 0xFF00FF, 1));
  const CommandResult keyed =
      RunCommand("'" + TOOL + "' --key " + Hex(corner) + " --tolerance 40 '" + file + "'");
  EXPECT_EQ(keyed.exit_code, 0);
  EXPECT_EQ(keyed.output, ExpectedOutput(pixels, corner, 40));
}

INSTANTIATE_TEST_SUITE_P(Generated, OnCorpus, testing::ValuesIn(CorpusNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

TEST(BmpRegionTool, WritesTheShapeAsABlackAndWhitePng) {
  const std::string name = "info40_8bpp_w13";
  const Pixels pixels = Expected(name);
  const std::string png = testing::TempDir() + "/shape.png";
  const CommandResult result =
      RunCommand("'" + TOOL + "' --key " + Hex(pixels.rgb[0]) + " --tolerance 60 --png '" + png +
                 "' '" + CORPUS + "/" + name + ".bmp'");
  ASSERT_EQ(result.exit_code, 0) << result.output;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> gray(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, gray.data(), 0, nullptr));
  ASSERT_EQ(static_cast<std::int32_t>(image.width), pixels.width);
  ASSERT_EQ(static_cast<std::int32_t>(image.height), pixels.height);
  std::size_t black = 0;
  for (std::size_t i = 0; i < gray.size(); ++i) {
    const std::uint32_t p = pixels.rgb[i];
    bool transparent = true;
    for (int shift : {16, 8, 0}) {
      const int value = static_cast<int>((p >> shift) & 0xFF);
      const int low = static_cast<int>((pixels.rgb[0] >> shift) & 0xFF);
      transparent = transparent && value >= low && value <= low + 60;
    }
    ASSERT_EQ(gray[i], transparent ? 255 : 0) << "pixel " << i;
    black += gray[i] == 0;
  }
  EXPECT_GT(black, 0u);
  EXPECT_LT(black, gray.size());  // both colours appear: the check above can fail either way
}

struct ArgumentCase {
  const char* name;
  std::string arguments;
  int status;
  const char* message;  // part of what the tool prints
};

// A copy of a sound corpus picture, spoiled by SPOIL, written to the test's temporary folder.
std::string SpoiltPicture(const char* name, void (*spoil)(std::string& bytes)) {
  std::ifstream in(CORPUS + "/info40_24bpp_w3.bmp", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  spoil(bytes);
  const std::string path = testing::TempDir() + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(BmpRegionTool, AnswersBadArgumentsWith2AndFilesThatDoNotLoadWith1) {
  const std::string good = "'" + CORPUS + "/info40_24bpp_w3.bmp'";
  const std::string text = testing::TempDir() + "/not_a_picture.bmp";
  std::ofstream(text) << "not a picture at all";
  // Cut inside the pixel data.
  const std::string cut = SpoiltPicture("cut.bmp", [](std::string& b) { b.resize(60); });
  // A JPEG inside: compression 4, which the reader does not decode.
  const std::string jpeg = SpoiltPicture("jpeg.bmp", [](std::string& b) { b[30] = 4; });
  // Two colour planes: numbers no BMP file holds.
  const std::string planes = SpoiltPicture("planes.bmp", [](std::string& b) { b[26] = 2; });
  const ArgumentCase cases[] = {
      {"help", "--help", 0, "Usage: gelva2d-bmpregion FILE"},
      {"no file", "", 2, "no FILE given"},
      {"two files", good + " " + good, 2, "only one FILE"},
      {"unknown option", good + " --colour 1", 2, "unknown option '--colour'"},
      {"short key", good + " --key FF00F", 2, "six hexadecimal digits"},
      {"not hex", good + " --key GG00FF", 2, "six hexadecimal digits"},
      {"tolerance 256", good + " --tolerance 256", 2, "from 0 to 255"},
      {"negative tolerance", good + " --tolerance -1", 2, "from 0 to 255"},
      {"png without name", good + " --png", 2, "--png needs a value"},
      {"missing file", "/no/such/picture.bmp", 1,
       "gelva2d-bmpregion: /no/such/picture.bmp: cannot be read: No such file or directory\n"},
      {"a folder", "/tmp", 1, "gelva2d-bmpregion: /tmp: cannot be read: Is a directory\n"},
      {"not a picture", "'" + text + "'", 1,
       ": is not a BMP picture: it does not begin with \"BM\"\n"},
      {"cut short", "'" + cut + "'", 1,
       "cut.bmp: is a damaged BMP picture: the pixel data ends before the picture does\n"},
      {"impossible numbers", "'" + planes + "'", 1,
       "planes.bmp: is a damaged BMP picture: its number of colour planes is not 1\n"},
      {"not supported", "'" + jpeg + "'", 1,
       "jpeg.bmp: is a kind of BMP picture not supported: a compression other than none, run "
       "lengths or bit fields (JPEG or PNG inside)\n"},
      {"png not writable", good + " --png /no/such/dir/out.png", 1,
       "gelva2d-bmpregion: /no/such/dir/out.png: cannot be written: No such file or directory"},
  };
  for (const ArgumentCase& c : cases) {
    const CommandResult result = RunCommand("'" + TOOL + "' " + c.arguments);
    EXPECT_EQ(result.exit_code, c.status) << c.name << ": " << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.name << ": " << result.output;
  }
  for (const std::string& file : {text, cut, jpeg, planes}) std::remove(file.c_str());
}

// The PNG is an output file like every other program's (support/output_file.h): through a link
// to the file at its end, straight into a device.
class PngTarget : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/gelva2d-bmpregion-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  CommandResult Run(const std::string& png) {
    return RunCommand("'" + TOOL + "' --png '" + png + "' '" + CORPUS + "/info40_24bpp_w3.bmp'");
  }
  std::string dir_;
};

TEST_F(PngTarget, ALinkStaysALinkAndTheFileItNamesIsWritten) {
  std::filesystem::create_directory(dir_ + "/shapes");
  std::filesystem::create_symlink("shapes/one.png", dir_ + "/shape.png");  // not there yet
  const CommandResult result = Run(dir_ + "/shape.png");
  ASSERT_EQ(result.exit_code, 0) << result.output;
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/shape.png"));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_file(&image, (dir_ + "/shapes/one.png").c_str()));
  png_image_free(&image);
}

TEST_F(PngTarget, AFullDeviceIsReportedWithStatus1AndStaysADevice) {
  // As root (as in CI), a node of the test's own, so that a fault under test could replace only
  // that one; any other user cannot replace /dev/full.
  std::string full = "/dev/full";
  if (geteuid() == 0) {
    full = dir_ + "/full";
    ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  }
  const CommandResult result = Run(full);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.output.find("gelva2d-bmpregion: " + full +
                               ": cannot be written: No space left on device"),
            std::string::npos)
      << result.output;
  struct stat status {};
  EXPECT_TRUE(lstat(full.c_str(), &status) == 0 && S_ISCHR(status.st_mode));
}

}  // namespace
