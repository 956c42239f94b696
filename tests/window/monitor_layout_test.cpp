// The desktop's monitors as the platform sees them, from what an X server reports: which list it
// believes, which monitor is the screen, and where screen coordinates put every monitor. No X
// server: the layouts are tables.

#include "window/platform/x11/monitor_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/support/case_name.h"

// Feeds tables of RandR monitors, Xinerama heads and root window sizes to MakeMonitorLayout and
// compares the source, origin and rectangles it returns. The same test then takes root positions
// through ScreenFromRoot and back through RootFromScreen on that layout. A second table keeps one
// layout of two monitors and asks MonitorAt about single points. Comparison and printing of RECT
// stand outside the unnamed namespace, where GoogleTest and std::vector find them through the
// argument's type.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
void PrintTo(const RECT& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace {

// The first fields are what the server reports, in root coordinates as x, y, width, height and
// primary flag; those from `source` on are the expected layout.
struct LayoutCase {
  const char* name;
  // The order within a list matters: with no monitor flagged, the first one listed with an area
  // becomes the primary.
  std::vector<RootMonitor> randr, xinerama;
  std::int32_t screen_width, screen_height;
  MonitorSource source;
  // The primary's corner in the root window, subtracted from root positions to get screen ones.
  // With origin 1280, a monitor at root x 0 to 1280 lies at -1280 to 0.
  std::int32_t origin_x, origin_y;
  std::vector<RECT> monitors;  // screen coordinates, the primary first
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr RootMonitor kBigAtOrigin{0, 0, 1920, 1080, false};
constexpr RootMonitor kSmallAtOrigin{0, 0, 1280, 1024, false};

// Across the cases RandR wins unless Xinerama lists more monitors with an area: one against two
// picks Xinerama, two against two keeps RandR and its flag. When neither has one with an area, a
// single rectangle covers the root window. Right and bottom are exclusive, so {320, 1080, 1280,
// 1024} as primary turns {0, 0, 1920, 1080} into (-320, -1080)-(1600, 0).
const LayoutCase kLayouts[] = {
    {"NeitherListTheWholeScreen",
     {},
     {},
     1920,
     1080,
     MonitorSource::kWholeScreen,
     0,
     0,
     {{0, 0, 1920, 1080}}},
    {"OneMonitorOverTheWholeScreenAsAVirtualServerReportsIt",
     {kBigAtOrigin},
     {kBigAtOrigin},
     1920,
     1080,
     MonitorSource::kRandR,
     0,
     0,
     {{0, 0, 1920, 1080}}},
    {"PrimaryLeftSmallerRight",
     {{0, 0, 1920, 1080, true}, {1920, 0, 1280, 1024, false}},
     {kBigAtOrigin, {1920, 0, 1280, 1024, false}},
     3200,
     1080,
     MonitorSource::kRandR,
     0,
     0,
     {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}},
    {"PrimaryRightListedSecondPutsTheLeftOneAtNegativeX",
     {kSmallAtOrigin, {1280, 0, 1920, 1080, true}},
     {},
     3200,
     1080,
     MonitorSource::kRandR,
     1280,
     0,
     {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}}},
    {"PrimaryBelowAnotherPutsThatOneAtNegativeY",
     {kBigAtOrigin, {320, 1080, 1280, 1024, true}},
     {},
     1920,
     2104,
     MonitorSource::kRandR,
     320,
     1080,
     {{0, 0, 1280, 1024}, {-320, -1080, 1600, 0}}},
    {"PrimaryAboveAnother",
     {{0, 0, 1280, 1024, true}, {0, 1024, 1920, 1080, false}},
     {},
     1920,
     2104,
     MonitorSource::kRandR,
     0,
     0,
     {{0, 0, 1280, 1024}, {0, 1024, 1920, 2104}}},
    {"NoPrimaryFlaggedTheFirstListed",
     {{1920, 0, 1280, 1024, false}, kBigAtOrigin},
     {},
     3200,
     1080,
     MonitorSource::kRandR,
     1920,
     0,
     {{0, 0, 1280, 1024}, {-1920, 0, 0, 1080}}},
    {"NestedServerListsOneMonitorButTwoHeadsBigFirst",
     {kBigAtOrigin},
     {kBigAtOrigin, {1920, 0, 1280, 1024, false}},
     3200,
     1080,
     MonitorSource::kXinerama,
     0,
     0,
     {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}},
    {"NestedServerListsOneMonitorButTwoHeadsSmallFirst",
     {kSmallAtOrigin},
     {kSmallAtOrigin, {1280, 0, 1920, 1080, false}},
     3200,
     1080,
     MonitorSource::kXinerama,
     0,
     0,
     {{0, 0, 1280, 1024}, {1280, 0, 3200, 1080}}},
    {"XineramaAloneFirstHeadIsPrimary",
     {},
     {{1280, 0, 1920, 1080, false}, kSmallAtOrigin},
     3200,
     1080,
     MonitorSource::kXinerama,
     1280,
     0,
     {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}}},
    {"AsManyMonitorsAsHeadsKeepsTheFlaggedPrimary",
     {kSmallAtOrigin, {1280, 0, 1920, 1080, true}},
     {kSmallAtOrigin, {1280, 0, 1920, 1080, false}},
     3200,
     1080,
     MonitorSource::kRandR,
     1280,
     0,
     {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}}},
    {"MonitorsWithoutAreaAreLeftOutEvenAPrimaryOne",
     {{5, 5, 0, 768, true}, {0, 0, 1024, 768, false}, {1024, 0, 800, 0, false}},
     {},
     1824,
     768,
     MonitorSource::kRandR,
     0,
     0,
     {{0, 0, 1024, 768}}},
    {"OnlyMonitorsWithoutAreaTheWholeScreen",
     {{0, 0, 0, 0, true}},
     {{0, 0, -1, 5, false}},
     1600,
     1200,
     MonitorSource::kWholeScreen,
     0,
     0,
     {{0, 0, 1600, 1200}}},
};

class MonitorLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(MonitorLayouts, PrimaryMonitorIsTheScreenWithItsCornerAtTheOrigin) {
  const LayoutCase& c = GetParam();
  const MonitorLayout layout =
      MakeMonitorLayout(c.randr, c.xinerama, c.screen_width, c.screen_height);
  EXPECT_EQ(layout.source, c.source);
  EXPECT_EQ(layout.origin_x, c.origin_x);
  EXPECT_EQ(layout.origin_y, c.origin_y);
  // Vectors compare in order, so a primary that was reported second must have moved to the front.
  EXPECT_EQ(layout.monitors, c.monitors);
  // Calling front() on an empty vector is undefined, so a case without expected monitors stops
  // here.
  ASSERT_FALSE(c.monitors.empty());
  // The primary starts at (0, 0), so its right and bottom edges equal its width and height.
  EXPECT_EQ(PrimaryWidth(layout), c.monitors.front().right);
  EXPECT_EQ(PrimaryHeight(layout), c.monitors.front().bottom);
  // The primary monitor's corner in the root window is the screen's (0, 0), and back.
  const TPOINT corner = ScreenFromRoot(layout, c.origin_x, c.origin_y);
  EXPECT_EQ(corner.X, 0);
  EXPECT_EQ(corner.Y, 0);
  // Every root position comes back from screen coordinates unchanged.
  for (const TPOINT root : {TPOINT{0, 0}, TPOINT{c.screen_width - 1, c.screen_height - 1},
                            TPOINT{1919, 1079}, TPOINT{2500, 3}}) {
    // The shift applies outside the monitors too, without clamping: (2500, 3) on a root 1600 wide
    // stays as it is with origin 0, and becomes (1220, 3) with origin 1280.
    const TPOINT screen = ScreenFromRoot(layout, root.X, root.Y);
    EXPECT_EQ(screen.X, root.X - c.origin_x);
    EXPECT_EQ(screen.Y, root.Y - c.origin_y);
    const TPOINT back = RootFromScreen(layout, screen.X, screen.Y);
    EXPECT_EQ(back.X, root.X);
    EXPECT_EQ(back.Y, root.Y);
  }
}

INSTANTIATE_TEST_SUITE_P(Reported, MonitorLayouts, testing::ValuesIn(kLayouts), CaseName{});

// Which monitor keeps a message box: the one holding a point, or the nearest. The layout is a
// small monitor left of a large primary one: primary (0, 0)-(1920, 1080), left (-1280, 0)-(0,
// 1024).
struct PointCase {
  const char* name;
  TPOINT point;
  bool on_primary;
};

void PrintTo(const PointCase& c, std::ostream* os) {
  *os << c.name;
}

// Edges are exclusive, so (-1, 0) is already on the left monitor. (-640, 1050) is about 26 pixels
// below the left one but 640 from the primary. (100, 2000) is about 920 below the primary, while
// the left one is 100 across and 976 up.
const PointCase kPoints[] = {
    {"PrimaryCentre", {960, 540}, true},
    {"PrimaryCorner", {0, 0}, true},
    {"OnePixelLeftOfThePrimary", {-1, 0}, false},
    {"LeftCentre", {-640, 512}, false},
    {"BelowTheShorterLeftMonitor", {-640, 1050}, false},
    {"FarRightAbove", {5000, -300}, true},
    {"BelowBothNearerThePrimary", {100, 2000}, true},
    {"FarLeft", {-4000, 100}, false},
};

class MonitorAtPoint : public testing::TestWithParam<PointCase> {};

TEST_P(MonitorAtPoint, IsTheMonitorHoldingItOrTheNearest) {
  // These are root coordinates. The left monitor is listed first, but the flag makes the other one
  // the origin, which puts the left one at x -1280 to 0.
  const RootMonitor left{0, 0, 1280, 1024, false}, primary{1280, 0, 1920, 1080, true};
  const RootMonitor reported[] = {left, primary};
  const MonitorLayout layout = MakeMonitorLayout(reported, {}, 3200, 1080);
  const RECT expected = GetParam().on_primary ? RECT{0, 0, 1920, 1080} : RECT{-1280, 0, 0, 1024};
  EXPECT_EQ(MonitorAt(layout, GetParam().point), expected);
}

INSTANTIATE_TEST_SUITE_P(Points, MonitorAtPoint, testing::ValuesIn(kPoints), CaseName{});

}  // namespace
