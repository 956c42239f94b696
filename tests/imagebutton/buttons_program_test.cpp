// gelva2d-buttons with --cursor and --icon on a real X server: the window shows the sample
// spinner as its cursor, going round, and carries the sample emblem's three sizes as its icon;
// anything but those two options and their files is refused with the usage.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/demo/demo_process.h"
#include "tests/support/run_command.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"

namespace {

const int kServer =
    (setenv("XCURSOR_SIZE", "32", 1), UseVirtualXServerForAllTests("800x600x24"), 0);

const std::string kSamples = std::string(SAMPLE_CURSOR_DIR) + "/";

// The sizes held by a window's _NET_WM_ICON, in order.
std::vector<std::pair<long, long>> IconSizes(Display* display, Window window) {
  std::vector<std::pair<long, long>> sizes;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
      data == nullptr)
    return sizes;
  const long* values = reinterpret_cast<const long*>(data);
  for (unsigned long i = 0; i + 2 <= count;) {
    sizes.emplace_back(values[i], values[i + 1]);
    i += 2 + static_cast<unsigned long>(values[i] * values[i + 1]);
  }
  XFree(data);
  return sizes;
}

TEST(ButtonsProgram, ShowsTheCursorAndIconFilesItIsGiven) {
  DemoProcess program(BUTTONS_PROGRAM, nullptr,
                      {"--cursor", kSamples + "spinner.ani", "--icon", kSamples + "emblem.ico"});
  XTestInput input;
  const Window window = input.WaitForWindowNamed("Gelva 2D buttons");
  ASSERT_NE(window, None);
  EXPECT_EQ(IconSizes(input.display(), window),
            (std::vector<std::pair<long, long>>{{16, 16}, {32, 32}, {48, 48}}));

  // Over the window's empty upper band, away from the buttons.
  const XTestInput::Geometry place = input.RootGeometry(window);
  input.MoveTo(place.x + 20, place.y + 20);
  int event_base = 0, error_base = 0, major = 2, minor = 0;
  ASSERT_TRUE(XFixesQueryExtension(input.display(), &event_base, &error_base));
  XFixesQueryVersion(input.display(), &major, &minor);
  // The spinner's frames, told apart by their pixels, over two seconds: it goes round.
  std::set<std::vector<unsigned long>> frames_seen;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
    if (XFixesCursorImage* image = XFixesGetCursorImage(input.display())) {
      if (image->width == 32 && image->height == 32 && image->xhot == 16 && image->yhot == 16)
        frames_seen.insert(std::vector<unsigned long>(image->pixels, image->pixels + 32 * 32));
      XFree(image);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(frames_seen.size(), 8u);
  EXPECT_TRUE(program.Running());
}

TEST(ButtonsProgram, RefusesUnknownOptionsAndOptionsWithoutAFile) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  for (const Case& c :
       {Case{"--cursor", "--cursor needs a file"}, Case{"--icon", "--icon needs a file"},
        Case{"--size 3", "unknown option '--size'"},
        Case{"extra", "unexpected argument 'extra'"}}) {
    const CommandResult result = RunCommand(std::string(BUTTONS_PROGRAM) + " " + c.arguments);
    EXPECT_EQ(result.exit_code, 2) << c.arguments;
    EXPECT_EQ(result.output,
              std::string("gelva2d-buttons: ") + c.message + "\nTry 'gelva2d-buttons --help'.\n");
  }
}

}  // namespace
