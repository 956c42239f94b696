// gelva2d-sim --png and --gif, run as a program: the pictures show the bodies where the CSV
// puts them, the GIF holds the same pixels as the PNGs, and bad places give clear errors.
// Needs Mesa's EGL but no X server.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/sim/picture_files.h"
#include "tests/support/run_command.h"

namespace {
namespace fs = std::filesystem;

// The scene's colours: the bodies' fills (drawn unlit) and the drag line.
constexpr std::uint32_t YELLOW = 0xCCCC00, ORANGE = 0xCC6600, DARK_GREEN = 0x006600;
constexpr std::uint32_t DRAG_GREY = 0x808080;
// Indexed by the body number in the CSV, so the order matters.
constexpr std::uint32_t BODY_COLOURS[3] = {YELLOW, ORANGE, DARK_GREEN};

// The arguments are shell text: tests put redirections in them, and a --drag value needs quotes
// because its semicolon would otherwise end the command.
CommandResult RunSim(const std::string& args) {
  return RunCommand(std::string(GELVA2D_SIM_BINARY) + " " + args);
}

// The demo's view: 36 world units across the picture, centred on the origin, y up.
std::pair<double, double> WorldToPixel(double x, double y, int width, int height) {
  // One scale serves both axes, and y is flipped because row 0 is the top. At 800x600 a unit is
  // 22.2 pixels, so (-4, 3) lands at about (311.1, 233.3).
  const double scale = width / 36.0;
  return {width / 2.0 + x * scale, height / 2.0 - y * scale};
}

// The position means something only when count is above 0; for a colour that is absent it stays
// (0, 0).
struct ColourCentroid {
  double x = 0, y = 0;
  long count = 0;
};

// Only exact matches count, so a pixel whose colour was blended with its neighbour's is left out
// of the mean.
ColourCentroid CentroidOf(const Picture& picture, std::uint32_t colour) {
  ColourCentroid c;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.At(x, y) == colour) {
        // Half a pixel is added to use the pixel's centre: column 0 counts as 0.5, which fits
        // WorldToPixel, where the picture spans 0 to its width.
        c.x += x + 0.5;
        c.y += y + 0.5;
        ++c.count;
      }
  if (c.count > 0) {
    c.x /= c.count;
    c.y /= c.count;
  }
  return c;
}

long CountOf(const Picture& picture, std::uint32_t colour) {
  return CentroidOf(picture, colour).count;
}

// The number is padded to six digits, so frame 30 becomes /frame-000030.png. Even a 64-bit long of
// 20 characters fits: 7 + 20 + 4 and the closing zero make 32.
std::string FramePath(const std::string& dir, long frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06ld.png", frame);
  return dir + name;
}

struct CentroidCase {
  const char* name;
  const char* drag;  // "" for none
  const char* size;
  // frames must be a multiple of every, because the test expects exactly 3 * frames / every
  // centroids and steps through the pictures by every.
  long frames, every;
  bool drag_line_expected;  // at the frames inside the drag
};

// ctest shows the case's name rather than its bytes.
void PrintTo(const CentroidCase& c, std::ostream* out) {
  *out << c.name;
}

class PictureMatchesCsv : public ::testing::TestWithParam<CentroidCase> {};

// Compares two independent outputs of one run: the ring's mean from the CSV, converted to pixels,
// and the mean place of the body's fill colour in the PNG of the same frame.
TEST_P(PictureMatchesCsv, EachBodysColourIsCentredOnItsRingWithinTwoPixels) {
  const CentroidCase& c = GetParam();
  ScratchDir scratch;
  const std::string dir = scratch.path + "/frames";
  const std::string csv_path = scratch.path + "/run.csv";
  std::string args = "--frames " + std::to_string(c.frames) + " --every " +
                     std::to_string(c.every) + " --png " + dir + " --size " + c.size;
  if (*c.drag != '\0') args += std::string(" --drag '") + c.drag + "'";
  // The shell sends the CSV to a file, so it does not end up in run.output with the messages.
  const CommandResult run = RunSim(args + " > " + csv_path);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const RingCentroids rings = ReadRingCentroids(ReadWholeFile(csv_path));
  // For 240 frames and every 30 this is 24: eight written frames with three bodies each.
  ASSERT_EQ(rings.size(), static_cast<std::size_t>(3 * c.frames / c.every));

  long frames_with_drag_line = 0;
  for (long frame = c.every; frame <= c.frames; frame += c.every) {
    Picture picture;
    std::string error;
    ASSERT_TRUE(ReadPng(FramePath(dir, frame), picture, &error)) << error;
    for (int body = 0; body < 3; ++body) {
      const auto [x, y] = rings.at({frame, body});
      const auto [px, py] = WorldToPixel(x, y, picture.width, picture.height);
      const ColourCentroid seen = CentroidOf(picture, BODY_COLOURS[body]);
      // Stops here when the colour is missing, since the centroid would then be a meaningless (0,
      // 0).
      ASSERT_GT(seen.count, 0) << "frame " << frame << " body " << body;
      // Two pixels are 0.09 world units in a picture 800 wide and 0.18 in one 400 wide.
      EXPECT_LE(std::hypot(seen.x - px, seen.y - py), 2.0)
          << "frame " << frame << " body " << body << ": pixels at (" << seen.x << ", " << seen.y
          << "), ring at (" << px << ", " << py << ")";
    }
    // Counted over the whole run, not demanded of each picture: with every 30, the picture of
    // frame 30 comes before a drag that starts at 40.
    if (CountOf(picture, DRAG_GREY) > 0) ++frames_with_drag_line;
  }
  if (c.drag_line_expected)
    EXPECT_GT(frames_with_drag_line, 0) << "the grey drag line never showed";
  else
    EXPECT_EQ(frames_with_drag_line, 0);
}

// The small picture still shows 36 units across, at 11.1 pixels each, so it would fail if --size
// cropped the view and did not scale it.
INSTANTIATE_TEST_SUITE_P(Frames, PictureMatchesCsv,
                         ::testing::Values(CentroidCase{"Falling", "", "800x600", 240, 30, false},
                                           CentroidCase{"DraggedUpAndLeft", "40:-4,3;240:-8,5",
                                                        "800x600", 240, 30, true},
                                           CentroidCase{"SmallPictureDragged", "40:-4,3;240:-8,5",
                                                        "400x300", 240, 60, true}),
                         [](const ::testing::TestParamInfo<CentroidCase>& info) {
                           return info.param.name;
                         });

TEST(PictureRun, TheCsvIsTheSameWithAndWithoutPictures) {
  ScratchDir scratch;
  const std::string drag = " --drag '30:-4,3;150:4,4'";
  const std::string plain = scratch.path + "/plain.csv", drawn = scratch.path + "/drawn.csv";
  // 200 is not a multiple of 7 (28 strides reach 196), so the comparison also covers a run whose
  // end falls between strides.
  ASSERT_EQ(RunSim("--frames 200 --every 7" + drag + " > " + plain).exit_code, 0);
  const CommandResult run = RunSim("--frames 200 --every 7" + drag + " --png " + scratch.path +
                                   "/frames --gif " + scratch.path + "/a.gif > " + drawn);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::string expected = ReadWholeFile(plain);
  // Guards the comparison below, which two empty files would pass as well.
  EXPECT_GT(expected.size(), 1000u);
  EXPECT_EQ(ReadWholeFile(drawn), expected);
}

TEST(PictureRun, AWorldThatBlowsUpIsSaidOnceAsWithoutPictures) {
  ScratchDir scratch;
  // The demo's world with a time step its massless body does not hold.
  const std::string scene = scratch.path + "/blowing-up.toml";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // scene before the program opens it.
  std::ofstream(scene) << "[world]\nmin = [-10, -12]\nmax = [10, 8]\ngravity = -9.81\n"
                          "time_step = 0.02\n"
                          "[[body]]\ncentre = [-4, 3]\nradius = 0.52\nmass = 1\npressure = 85\n"
                          "points = 32\n"
                          "[[body]]\ncentre = [7, -2]\nradius = 1.5\nmass = 0\npressure = 85\n"
                          "points = 32\n";
  // The expected blow-up at frame 74 falls between the strides 50 and 100, so the message has to
  // name a frame that is not a multiple of every.
  const std::string args = "--frames 100 --every 50 --scene " + scene;
  // Standard output away, standard error alone.
  const auto run = [](const std::string& arguments) {
    return RunCommand("{ " + std::string(GELVA2D_SIM_BINARY) + " " + arguments + " > /dev/null; }");
  };
  const CommandResult plain = run(args);
  const CommandResult drawn =
      run(args + " --gif " + scratch.path + "/a.gif --png " + scratch.path + "/frames");
  EXPECT_EQ(drawn.exit_code, 0);
  // rfind with position 0 can match only at the very start, so a result of 0 means that the output
  // begins with this text.
  EXPECT_EQ(
      plain.output.rfind("gelva2d-sim: the world blew up at frame 74: the points of body 1 ", 0),
      0u)
      << plain.output;
  // Full equality also rules out a second message from the drawing side.
  EXPECT_EQ(drawn.output, plain.output);
  // The blow-up does not cost the user the GIF: the run still ends with exit code 0 and the file
  // in place.
  EXPECT_TRUE(fs::exists(scratch.path + "/a.gif"));
}

TEST(PictureRun, TheGifLoopsAtTheDemosPaceWithThePngsExactPixels) {
  ScratchDir scratch;
  const std::string dir = scratch.path + "/frames", gif = scratch.path + "/run.gif";
  // Frames 9, 18, 27, 36 and the last, 40; 0.01111 s each.
  const CommandResult run = RunSim(
      "--frames 40 --every 9 --size 320x240 --drag '5:-4,3;40:-6,6'"
      " --png " +
      dir + " --gif " + gif + " > /dev/null");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  Animation animation;
  std::string error;
  ASSERT_TRUE(ReadGif(gif, animation, &error)) << error;
  EXPECT_TRUE(animation.loops);
  // Both tables are indexed by picture. Frame 36 falls at 36 x 0.01111 = 0.39996 s, rounded to 40,
  // and frame 40 at 0.4444 s, rounded to 44, so the fourth picture lasts 4 hundredths.
  const long frames[] = {9, 18, 27, 36, 40};
  // Hundredths of a second between frames, rounded on the running time so none drifts:
  // 10, 20, 30, 40, 44 (and 54 for the last picture's own stride).
  const int delays[] = {10, 10, 10, 4, 10};
  ASSERT_EQ(animation.pictures.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    Picture png;
    ASSERT_TRUE(ReadPng(FramePath(dir, frames[i]), png, &error)) << error;
    const Picture& shown = animation.pictures[i].picture;
    // ReadGif reports each picture's own rectangle, so this also shows that every picture is
    // stored whole and not as a changed part.
    EXPECT_EQ(shown.width, 320);
    EXPECT_EQ(shown.height, 240);
    // Exact equality is possible only while a frame has at most 256 colours, the most a GIF colour
    // map can hold.
    EXPECT_TRUE(shown.rgb == png.rgb) << "picture " << i << " differs from frame " << frames[i];
    EXPECT_EQ(animation.pictures[i].delay, delays[i]) << i;
  }
  // Picture 1 is frame 18, well inside the drag from 5 to 40.
  EXPECT_GT(CountOf(animation.pictures[1].picture, DRAG_GREY), 0);
}

TEST(PictureRun, ExistingFilesAreReplacedAndNoTemporaryFileStays) {
  ScratchDir scratch;
  const std::string dir = scratch.path + "/frames", gif = scratch.path + "/run.gif";
  fs::create_directories(dir);
  // The old contents are not a valid picture, so reading the file back successfully proves that it
  // was replaced.
  std::ofstream(dir + "/frame-000002.png") << "old";
  std::ofstream(gif) << "old";
  const CommandResult run =
      RunSim("--frames 2 --every 1 --size 64x48 --png " + dir + " --gif " + gif + " >/dev/null");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  Picture picture;
  std::string error;
  EXPECT_TRUE(ReadPng(dir + "/frame-000002.png", picture, &error)) << error;
  Animation animation;
  EXPECT_TRUE(ReadGif(gif, animation, &error)) << error;
  EXPECT_EQ(animation.pictures.size(), 2u);
  // The prefix check and the count work together: a leftover file would either have another kind
  // of name or make the total more than 2.
  long entries = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().rfind("frame-", 0), 0u) << entry.path();
    ++entries;
  }
  EXPECT_EQ(entries, 2);
  // New files get the permissions any new file gets, not mkstemp's owner-only ones.
  const fs::perms perms = fs::status(gif).permissions();
  // This relies on a umask that lets others read, such as 022; under 077 any new file would lack
  // the bit.
  EXPECT_NE(perms & fs::perms::others_read, fs::perms::none);
}

struct BadPlaceCase {
  const char* name;
  std::string args;  // after --frames 3; SCRATCH stands for the test's own directory
  // In the table below, 2 goes with a refused --size value and 1 with a place that cannot be
  // written.
  int exit_code;
  const char* message_part;
};

std::string Expand(std::string text, const std::string& scratch) {
  // Each round searches from the start again. It ends because a scratch path has a lower-case
  // prefix and six random characters, too few to form the seven-letter word anew; 7 is that word's
  // length.
  for (std::size_t at; (at = text.find("SCRATCH")) != std::string::npos;)
    text.replace(at, 7, scratch);
  return text;
}

void PrintTo(const BadPlaceCase& c, std::ostream* out) {
  *out << c.name;
}

class BadPictureArguments : public ::testing::TestWithParam<BadPlaceCase> {};

TEST_P(BadPictureArguments, GiveAClearMessageAnExitCodeAndNoFileUnderTheFinalName) {
  const BadPlaceCase& c = GetParam();
  ScratchDir scratch;
  std::ofstream(scratch.path + "/plain-file") << "not a directory";
  // A file cannot take over the name of a directory, even for root, so these two obstacles work
  // whoever runs the tests.
  fs::create_directories(scratch.path + "/frames/frame-000003.png");  // in the way of a frame
  fs::create_directories(scratch.path + "/taken.gif");                // in the way of a GIF
  const CommandResult run = RunSim("--frames 3 " + Expand(c.args, scratch.path));
  EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
  EXPECT_NE(run.output.find("gelva2d-sim: "), std::string::npos) << run.output;
  // The expected text is expanded too, since some messages name a path inside the scratch
  // directory.
  EXPECT_NE(run.output.find(Expand(c.message_part, scratch.path)), std::string::npos) << run.output;
  // Nothing half written: no temporary file left, and the obstacles are still directories.
  for (const auto& entry : fs::recursive_directory_iterator(scratch.path))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  EXPECT_TRUE(fs::is_directory(scratch.path + "/frames/frame-000003.png"));
  EXPECT_TRUE(fs::is_directory(scratch.path + "/taken.gif"));
}

// The /proc cases fail for root as well, as that file system takes no new entries. In the last
// case --every 1 gives frames 1 and 2 free names, and only frame 3 meets the obstacle.
INSTANTIATE_TEST_SUITE_P(
    Places, BadPictureArguments,
    ::testing::Values(
        BadPlaceCase{"SizeZero", "--png SCRATCH/out --size 0x0", 2, "--size needs WxH"},
        BadPlaceCase{"SizeHuge", "--gif SCRATCH/a.gif --size 99999x99999", 2,
                     "from 1 to 8192, not '99999x99999'"},
        BadPlaceCase{"FileWhereADirectoryIsNeeded", "--png SCRATCH/plain-file", 1,
                     "SCRATCH/plain-file"},
        BadPlaceCase{"UnderAFile", "--png SCRATCH/plain-file/frames", 1,
                     "cannot make the directory"},
        BadPlaceCase{"UnwritableDirectory", "--png /proc/gelva2d-frames", 1,
                     "/proc/gelva2d-frames"},
        BadPlaceCase{"UnwritableGifPlace", "--gif /proc/gelva2d.gif", 1, "/proc/gelva2d.gif"},
        BadPlaceCase{"GifPathIsADirectory", "--gif SCRATCH/taken.gif", 1, "SCRATCH/taken.gif"},
        BadPlaceCase{"FrameNameTakenByADirectory", "--every 1 --png SCRATCH/frames", 1,
                     "frame-000003.png: cannot be replaced"}),
    [](const ::testing::TestParamInfo<BadPlaceCase>& info) { return info.param.name; });

TEST(PictureRun, UnwritableDirectoryOfAnotherUser) {
  // Root is not held back by permission bits, so the directory below would be writable after all.
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere; /proc stands in above";
  ScratchDir scratch;
  fs::create_directories(scratch.path + "/locked");
  // Read and execute without write lets the directory be listed and entered, but no file can be
  // created in it.
  fs::permissions(scratch.path + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
  const CommandResult run = RunSim("--frames 3 --png " + scratch.path + "/locked");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("cannot write in the directory"), std::string::npos) << run.output;
  // Gives the write permission back so that the scratch directory's destructor can delete whatever
  // is inside. The checks above are EXPECTs, which do not return early and skip this.
  fs::permissions(scratch.path + "/locked", fs::perms::owner_all);
}

}  // namespace

namespace {
TEST(PictureRun, WithoutAnEglDriverItSaysSoAndMakesNothing) {
  ScratchDir scratch;
  // glvnd then finds no EGL vendor library at all.
  const CommandResult run = RunCommand("__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl.json " +
                                       std::string(GELVA2D_SIM_BINARY) + " --frames 3 --png " +
                                       scratch.path + "/frames --gif " + scratch.path + "/a.gif");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("gelva2d-sim: cannot draw off screen: no EGL display"),
            std::string::npos)
      << run.output;
  // Not even the frames directory may be left behind, although --png names one that did not exist.
  EXPECT_TRUE(fs::is_empty(scratch.path));
}
// A scene's pictures: its colours, and a view moved to a world far from the origin, which the
// demo's view would not show at all.
TEST(PictureRun, AScenesColoursInAViewThatHoldsItsWorld) {
  const ScratchDir scratch;
  const std::string scene = scratch.path + "/far.toml";
  // The two bodies give their colours in different notations, a hex string and a list of
  // fractions; both must arrive as exact 8-bit values, 0xFF0000 and 0x0000FF.
  std::ofstream(scene) << "[world]\nmin = [20.0, 20.0]\nmax = [40.0, 35.0]\ngravity = -9.81\n"
                          "[[body]]\ncentre = [30.0, 27.0]\nradius = 1.0\nmass = 0.0\n"
                          "pressure = 50.0\npoints = 32\ncolour = \"#FF0000\"\n"
                          "[[body]]\ncentre = [25.0, 30.0]\nradius = 0.5\nmass = 1.0\n"
                          "pressure = 20.0\npoints = 16\ncolour = [0.0, 0.0, 1.0]\n";
  const CommandResult run =
      RunSim("--frames 1 --scene " + scene + " --png " + scratch.path + " > /dev/null");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  Picture picture;
  std::string error;
  ASSERT_TRUE(ReadPng(FramePath(scratch.path, 1), picture, &error)) << error;

  // The world, 20 x 15 units, with a twentieth of its size to spare on each side: 22 units
  // across 800 pixels, centred on (30, 27.5).
  const double scale = 800 / 22.0;
  // Red's centre (30, 27) goes to about (400, 318.2) and blue's (25, 30) to about (218.2, 209.1).
  auto pixel = [&](double x, double y) {
    return std::pair{400 + (x - 30) * scale, 300 - (y - 27.5) * scale};
  };
  const ColourCentroid red = CentroidOf(picture, 0xFF0000);
  // A low floor: a radius of 1 is 36.4 pixels, so the full disc covers about 4150. Blue, with half
  // the radius, covers about 1040 against its floor of 50.
  ASSERT_GT(red.count, 500);
  // Four pixels are 0.11 units, which leaves room for the little the bodies move in the single
  // frame.
  EXPECT_NEAR(red.x, pixel(30, 27).first, 4);
  EXPECT_NEAR(red.y, pixel(30, 27).second, 4);
  const ColourCentroid blue = CentroidOf(picture, 0x0000FF);
  ASSERT_GT(blue.count, 50);
  EXPECT_NEAR(blue.x, pixel(25, 30).first, 4);
  EXPECT_NEAR(blue.y, pixel(25, 30).second, 4);
  // The world's left and right walls are drawn where the view puts them.
  for (double wall : {20.0, 40.0}) {
    // The walls fall in columns 36 and 764. Columns one to either side are read too, since a line
    // may be rasterised next to the rounded position.
    const int x = static_cast<int>(std::lround(pixel(wall, 27.5).first));
    long lit = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int y = 100; y < 500; ++y) lit += picture.At(x + dx, y) != 0 ? 1 : 0;
    // Rows 100 to 499 lie within the walls, which reach from about row 27 to row 573. A line one
    // pixel wide lights up to 400 of the 1200 pixels read, so more than 300 means a nearly
    // unbroken wall.
    EXPECT_GT(lit, 300) << "wall at x = " << wall;
  }
}

}  // namespace
