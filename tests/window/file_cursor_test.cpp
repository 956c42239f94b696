// Cursors and icons from files on a real X server: with the pointer over the window, the cursor
// the server shows (read back through XFixes) is the file's picture nearest the desktop's cursor
// size, with its hot spot; an animated file steps through its frames at its own rates; the
// window's _NET_WM_ICON holds every size of the file (the first frame of an animated one); a
// file that cannot be loaded leaves the arrow and the standard icon, and says so once.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "buttons/cursor_writer.h"
#include "tests/window/framework_fixture.h"
#include "tests/window/shown_cursor.h"
#include "tests/window/virtual_x_server.h"

namespace {

// The desktop's cursor size, fixed before anything connects to the server.
constexpr int kCursorSize = 32;
const int kServer =
    (setenv("XCURSOR_SIZE", "32", 1), UseVirtualXServerForAllTests("1920x1080x24"), 0);

constexpr int kLeft = 200, kTop = 150;  // where the window's client area starts on the screen

// A picture of `size` pixels with a hot spot, every pixel different, with partial alpha.
CursorPicture Picture(int size, int hot_x, int hot_y) {
  CursorPicture picture;
  picture.width = picture.height = size;
  picture.hot_x = hot_x;
  picture.hot_y = hot_y;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t alpha = (x + y) % 3 == 0 ? 0xFF : (x + y) % 3 == 1 ? 0x80 : 0x00;
      const std::uint32_t rgb = (x * 255 / size) << 16 | (y * 255 / size) << 8 | (size * 4 & 0xFF);
      picture.argb.push_back(alpha == 0 ? 0 : alpha << 24 | rgb);
    }
  }
  return picture;
}

CursorPicture Solid(std::uint32_t argb, int size = kCursorSize) {
  CursorPicture picture;
  picture.width = picture.height = size;
  picture.hot_x = picture.hot_y = size / 2;
  picture.argb.assign(static_cast<std::size_t>(size) * size, argb);
  return picture;
}

// The pixel as the server keeps it: alpha premultiplied, rounded to nearest.
unsigned long Premultiplied(std::uint32_t argb) {
  const std::uint32_t alpha = argb >> 24;
  unsigned long out = static_cast<unsigned long>(alpha) << 24;
  for (int shift : {16, 8, 0})
    out |= static_cast<unsigned long>(std::lround(((argb >> shift) & 0xFF) * alpha / 255.0))
           << shift;
  return out;
}

std::string WriteTempFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = testing::TempDir() + "gelva2d-" + std::to_string(getpid()) + "-" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

class FileCursors : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    int event_base = 0, error_base = 0, major = 2, minor = 0;
    ASSERT_TRUE(XFixesQueryExtension(input_.display(), &event_base, &error_base));
    XFixesQueryVersion(input_.display(), &major, &minor);
  }

  // Creates the framework window with these cursor and icon settings and puts the pointer over it.
  void OpenWindow(std::int32_t cursor_kind, const std::string& cursor_file, std::int32_t icon_kind,
                  const std::string& icon_file) {
    cursor_file_ = cursor_file;
    icon_file_ = icon_file;
    OGLWINDOWSETTING(cursor_kind, cursor_file_.c_str(), icon_kind, icon_file_.c_str());
    ASSERT_TRUE(CREATEOGLWINDOW("file cursors", 300, 200, 32, false));
    POSITIONWINDOW(kLeft, kTop);
    window_ = input_.WaitForWindowNamed("file cursors");
    ASSERT_NE(window_, None);
    input_.MoveTo(kLeft + 100, kTop + 80);
    XSync(input_.display(), False);
  }

  ShownCursor Shown() { return ShownCursorOf(input_.display()); }

  // Waits up to five seconds for the shown cursor to have this size.
  ShownCursor WaitForShownSize(int size) {
    ShownCursor shown;
    for (int tries = 0; tries < 500; ++tries) {
      DrainMessages();
      shown = Shown();
      if (shown.width == size && shown.height == size) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return shown;
  }

  std::vector<long> Icon() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> icon;
    const Atom net_wm_icon = XInternAtom(input_.display(), "_NET_WM_ICON", False);
    if (XGetWindowProperty(input_.display(), window_, net_wm_icon, 0, 1 << 20, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
      // Xlib hands out 32-bit items as longs, sign-extended: keep the 32 bits.
      const long* values = reinterpret_cast<const long*>(data);
      for (unsigned long i = 0; i < count; ++i) icon.push_back(values[i] & 0xFFFFFFFFL);
      XFree(data);
    }
    return icon;
  }

  XTestInput input_;
  Window window_ = None;
  std::string cursor_file_, icon_file_;
};

std::vector<long> IconData(const std::vector<CursorPicture>& pictures) {
  std::vector<long> data;
  for (const CursorPicture& picture : pictures) {
    data.push_back(picture.width);
    data.push_back(picture.height);
    for (std::uint32_t argb : picture.argb) data.push_back(static_cast<long>(argb));
  }
  return data;
}

TEST_F(FileCursors, CursorFileShowsItsNearestSizeWithItsHotSpotAndEverySizeBecomesTheIcon) {
  const std::vector<CursorPicture> pictures = {Picture(16, 0, 15), Picture(32, 31, 0),
                                               Picture(48, 20, 30)};
  const std::string file = WriteTempFile("three.cur", WriteCursorDirectory(pictures));
  OpenWindow(FILECURSOR, file, FILEICON, file);

  const ShownCursor shown = WaitForShownSize(kCursorSize);
  ASSERT_EQ(shown.width, 32);
  EXPECT_EQ(shown.hot_x, 31);
  EXPECT_EQ(shown.hot_y, 0);
  std::vector<unsigned long> expected;
  for (std::uint32_t argb : pictures[1].argb) expected.push_back(Premultiplied(argb));
  EXPECT_EQ(shown.pixels, expected);

  EXPECT_EQ(Icon(), IconData(pictures));
  std::remove(file.c_str());
}

TEST_F(FileCursors, AnimatedFileStepsThroughItsSequenceAtItsRatesAndItsFirstFrameIsTheIcon) {
  const std::vector<std::uint32_t> colours = {0xFFE02020, 0xFF20C020, 0xFF2040E0};
  std::vector<std::vector<std::uint8_t>> frames;
  for (std::uint32_t colour : colours) frames.push_back(WriteCursorDirectory({Solid(colour)}));
  AnimatedCursorOptions options;
  options.default_jiffies = 10;
  options.sequence = {0, 1, 2, 1};
  options.rates = {10, 40, 10, 10};  // 167, 667, 167 and 167 ms
  const std::string file = WriteTempFile("steps.ani", WriteAnimatedCursor(frames, options));
  OpenWindow(FILECURSOR, file, FILEICON, file);
  ASSERT_EQ(WaitForShownSize(kCursorSize).width, kCursorSize);

  // Which frame is shown, sampled every 5 ms for 3.5 s, as runs of one frame.
  struct Run {
    int frame;
    double ms;
  };
  std::vector<Run> runs;
  const auto start = std::chrono::steady_clock::now();
  auto run_start = start;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (now - start > std::chrono::milliseconds(3500)) break;
    const ShownCursor shown = Shown();
    int frame = -1;
    for (int i = 0; i < 3; ++i)
      if (!shown.pixels.empty() && shown.pixels[0] == Premultiplied(colours[i])) frame = i;
    ASSERT_NE(frame, -1) << "a cursor that is none of the frames";
    if (runs.empty() || runs.back().frame != frame) {
      if (!runs.empty())
        runs.back().ms = std::chrono::duration<double, std::milli>(now - run_start).count();
      runs.push_back({frame, 0});
      run_start = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  runs.pop_back();  // cut short by the end of sampling; the first run is cut short too
  ASSERT_GE(runs.size(), 8u);

  // The runs follow the sequence round and round: find where in it the first whole run is.
  const std::vector<int> sequence = {0, 1, 2, 1};
  std::size_t offset = 4;
  for (std::size_t candidate = 0; candidate < 4; ++candidate) {
    bool fits = true;
    for (std::size_t i = 1; i < runs.size() && fits; ++i)
      fits = runs[i].frame == sequence[(candidate + i) % 4];
    if (fits) offset = candidate;
  }
  ASSERT_LT(offset, 4u) << "the frames do not follow the sequence 0 1 2 1";
  double long_ms = 0, short_ms = 0;
  int long_count = 0, short_count = 0;
  for (std::size_t i = 1; i < runs.size(); ++i) {
    if ((offset + i) % 4 == 1) {
      long_ms += runs[i].ms;
      ++long_count;
    } else {
      short_ms += runs[i].ms;
      ++short_count;
    }
  }
  ASSERT_GT(long_count, 0);
  ASSERT_GT(short_count, 0);
  EXPECT_GT(long_ms / long_count, 450.0);    // 667 ms
  EXPECT_LT(short_ms / short_count, 400.0);  // 167 ms

  EXPECT_EQ(Icon(), IconData({Solid(colours[0])}));
  std::remove(file.c_str());
}

TEST_F(FileCursors, IconLeavesOutPicturesThatWouldMakeItTooLargeForOneRequest) {
  const std::vector<CursorPicture> pictures = {Picture(16, 0, 0), Solid(0xFF102030, 1024),
                                               Picture(48, 0, 0)};
  const std::string file = WriteTempFile("huge.ico", WriteCursorDirectory(pictures, true));
  OpenWindow(ARROW, "", FILEICON, file);
  EXPECT_EQ(Icon(), IconData({pictures[0], pictures[2]}));
  std::remove(file.c_str());
}

TEST_F(FileCursors, AnAnimationTooLargeForTheServerShowsItsFirstStepStill) {
  // Two 128-pixel frames taking turns for 300 steps: 4.9 Mi pixels in all.
  const std::vector<std::vector<std::uint8_t>> frames = {
      WriteCursorDirectory({Solid(0xFFE02020, 128)}),
      WriteCursorDirectory({Solid(0xFF20C020, 128)})};
  AnimatedCursorOptions options;
  options.default_jiffies = 3;
  for (int step = 0; step < 300; ++step) options.sequence.push_back(step % 2);
  const std::string file = WriteTempFile("large.ani", WriteAnimatedCursor(frames, options));
  OpenWindow(FILECURSOR, file, ARROW, "");
  ASSERT_EQ(WaitForShownSize(128).width, 128);
  for (int sample = 0; sample < 40; ++sample) {
    const ShownCursor shown = Shown();
    ASSERT_FALSE(shown.pixels.empty());
    EXPECT_EQ(shown.pixels[0], 0xFFE02020ul) << "sample " << sample;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::remove(file.c_str());
}

TEST_F(FileCursors, FilesThatCannotBeLoadedLeaveTheArrowAndTheStandardIconAndSaySoOnce) {
  const std::string damaged =
      WriteTempFile("damaged.cur", std::vector<std::uint8_t>{0, 0, 2, 0, 1, 0, 32, 32});
  testing::internal::CaptureStderr();
  OpenWindow(FILECURSOR, damaged, FILEICON, "/nonexistent/emblem.ico");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cursor file \"" + damaged + "\""), std::string::npos) << said;
  EXPECT_NE(said.find("the arrow"), std::string::npos) << said;
  EXPECT_NE(said.find("icon file \"/nonexistent/emblem.ico\""), std::string::npos) << said;
  EXPECT_NE(said.find("No such file"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_TRUE(ACTIVE);
  const std::vector<long> icon = Icon();
  ASSERT_GE(icon.size(), 2u);
  EXPECT_EQ(icon[0], 16);  // the standard 16 x 16 icon
  EXPECT_EQ(icon[1], 16);
  EXPECT_EQ(icon.size(), 2u + 16 * 16);
  std::remove(damaged.c_str());
}

}  // namespace
