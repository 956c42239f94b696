// The status bar made with the window: its text, its parts and its pixels.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include "window/platform/status_bar.h"

#include <X11/Xutil.h>

#include <cstring>

#include "tests/window/framework_fixture.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"
#include "window/platform/message_queue.h"

namespace {

// Initialising this constant registers the server environment before main runs, so every test here
// finds DISPLAY set. The comma operator supplies the int, since the call returns void.
const int kServer = (UseVirtualXServerForAllTests("1920x1080x24"), 0);

using StatusBar = FrameworkTest;

// Gives None for no child as well as for several, so a result other than None also proves that the
// parent has exactly one child.
Window OnlyChildOf(Display* display, Window parent) {
  Window root, up, *children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, parent, &root, &up, &children, &count);
  const Window child = count == 1 ? children[0] : None;
  if (children != nullptr) XFree(children);
  return child;
}

TEST_F(StatusBar, ShowsPercorsoFileWithNoPartsAlongTheBottom) {
  // These globals must be set before CREATEOGLWINDOW, which makes the bar along with the window.
  SHOWSTATUSBAR = true;
  MAXSTATUSITEM = 0;
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(CREATEOGLWINDOW("status", 400, 300, 32, false));
  ASSERT_NE(HSTATUS, nullptr);
  EXPECT_EQ(HSTATUS, AWND);
  EXPECT_STREQ(FILENAME.data(), "Percorso file");
  EXPECT_EQ(FILENAME[260], '\0');
  char text[64] = {};
  SendMessageA(HSTATUS, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Percorso file");
  EXPECT_EQ(SendMessageA(HSTATUS, SB_GETPARTS, 0, 0), 0);  // the set-parts message came, with 0

  XTestInput input;
  const Window client = input.WaitForWindowNamed("status");
  ASSERT_NE(client, None);
  const Window bar = OnlyChildOf(input.display(), client);
  ASSERT_NE(bar, None);
  const XTestInput::Geometry window = input.RootGeometry(client);
  const XTestInput::Geometry g = input.RootGeometry(bar);
  EXPECT_EQ(g.width, window.width);
  // Both geometries are in root coordinates, so equal sums mean that the bottom edges coincide.
  EXPECT_EQ(g.y + g.height, window.y + window.height);
  DrainMessages();  // the bar paints on its paint message
  XImage* image = XGetImage(input.display(), bar, 0, 0, static_cast<unsigned>(g.width),
                            static_cast<unsigned>(g.height), AllPlanes, ZPixmap);
  // Counts dark pixels in the leftmost 120 columns, where the text starts. Black (0x000000)
  // counts; a light grey such as 0xC0C0C0 does not.
  long dark = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < 120; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFF) < 0x404040) ++dark;
  XDestroyImage(image);
  EXPECT_GT(dark, 20);  // the text is drawn
}

TEST_F(StatusBar, HandsItsPartsTheApplicationsRightEdges) {
  SHOWSTATUSBAR = true;
  MAXSTATUSITEM = 3;
  // STATUSITEM is filled from index 1, while SB_GETPARTS writes from index 0: the 100 stored here
  // comes back in edges[0]. An edge of -1 extends the last part to the bar's right end.
  STATUSITEM[1] = 100;
  STATUSITEM[2] = 250;
  STATUSITEM[3] = -1;
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(CREATEOGLWINDOW("parts", 400, 300, 32, false));
  std::int32_t edges[8] = {};
  EXPECT_EQ(SendMessageA(HSTATUS, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)), 3);
  EXPECT_EQ(edges[0], 100);
  EXPECT_EQ(edges[1], 250);
  EXPECT_EQ(edges[2], -1);
  // EDGES counts from 1 like STATUSITEM, so its index 2 matches edges[1].
  EXPECT_EQ(EDGES[2], 250);
}

TEST_F(StatusBar, NeedsALiveParent) {
  EXPECT_EQ(CREATESTATUSBAR(nullptr), nullptr);
}

}  // namespace
