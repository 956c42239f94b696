// The image button on a virtual X server, driven by real pointer input (XTest): its size, its
// X shape, the pixels each state shows, the clicks it posts and what it frees.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include "imagebutton/hover_button.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "imagebutton/button_names.h"
#include "tests/gdi/bmp_writer.h"
#include "tests/window/framework_fixture.h"
#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"
#include "window/platform/gdi/objects.h"
#include "window/platform/gdi/region.h"
#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/window_properties.h"

namespace {

const int kServer = (UseVirtualXServerForAllTests("1024x768x24"), 0);

constexpr std::uint32_t kMagenta = 0xFF00FF, kNormal = 0xC00000, kHover = 0x00C000,
                        kPressed = 0x0000C0, kParent = 0xFFFFFF;
constexpr int kWidth = 40, kHeight = 20, kCutColumns = 10;  // the left 10 columns are magenta
constexpr std::int32_t kControlId = 7;
constexpr int kParentX = 100, kParentY = 100;

std::vector<MSG> g_commands;
int g_button_paints = 0;

LRESULT ParentProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) g_commands.push_back(MSG{window, message, wparam, lparam, 0, {}, 0});
  return DefWindowProcA(window, message, wparam, lparam);
}

// The button's own procedure, counting its paints.
LRESULT CountingButton(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) ++g_button_paints;
  return HOVERBUTTONHANDLER(window, message, wparam, lparam);
}

// A picture of the button's size in one colour, its left columns magenta when `cut`.
std::vector<std::uint8_t> Picture(std::uint32_t color, bool cut) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels.push_back(cut && x < kCutColumns ? kMagenta : color);
  return Bmp24(kWidth, kHeight, pixels);
}

// Dispatches messages for `ms` milliseconds: time for the server's events to arrive.
void PumpFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  PumpMessagesUntil([end] { return std::chrono::steady_clock::now() > end; });
}

class HoverButton : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ResetGdiState();
    g_commands.clear();
    g_button_paints = 0;
    dir_ = std::filesystem::temp_directory_path() / ("gelva2d-button-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    WriteFileBytes((dir_ / "N.BMP").string(), Picture(kNormal, true));
    WriteFileBytes((dir_ / "H.BMP").string(), Picture(kHover, false));
    WriteFileBytes((dir_ / "P.BMP").string(), Picture(kPressed, false));
    BMPTYPE = (dir_ / "").string();

    WNDCLASSA parent_class{};
    parent_class.lpfnWndProc = ParentProcedure;
    parent_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    parent_class.lpszClassName = "ButtonParent";
    ASSERT_NE(RegisterClassA(&parent_class), 0);
    WNDCLASSEXA button_class{};
    button_class.cbSize = 48;
    button_class.lpfnWndProc = CountingButton;
    button_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    button_class.lpszClassName = SZHOVERCLASS;
    ASSERT_NE(RegisterClassExA(&button_class), 0);
    parent_ = CreateWindowExA(0, "ButtonParent", "button parent", WS_POPUP | WS_VISIBLE, kParentX,
                              kParentY, 200, 120, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !parent_->paint_pending; }));
    live_before_ = LiveGdiObjectCount();
  }
  void TearDown() override {
    input_.ButtonUp(1);
    input_.ButtonUp(3);
    FrameworkTest::TearDown();
    ResetGdiState();
    std::filesystem::remove_all(dir_);
  }

  // A button created 3 and 19 pixels right of and below (20, 20): where it comes to lie on a
  // parent without a frame.
  HWND CreateButton() {
    HWND button =
        CreateWindowExA(0, SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, 23, 39, 100, 100, parent_,
                        reinterpret_cast<HMENU>(std::intptr_t{kControlId}), nullptr, nullptr);
    EXPECT_NE(button, nullptr);
    PumpMessagesUntil([&] { return !button->paint_pending; });
    return button;
  }
  std::uintptr_t State(HWND button) {
    return reinterpret_cast<std::uintptr_t>(GetPropA(button, HOVERMODE));
  }
  // The screen's pixel at the button's (x, y), as 0xRRGGBB.
  std::uint32_t ScreenPixel(int x, int y) {
    XSync(input_.display(), False);
    XImage* image = XGetImage(input_.display(), DefaultRootWindow(input_.display()),
                              kParentX + 20 + x, kParentY + 20 + y, 1, 1, AllPlanes, ZPixmap);
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
  }
  bool ShowsSoon(int x, int y, std::uint32_t color) {
    return PumpMessagesUntil([&] { return ScreenPixel(x, y) == color; });
  }
  void MoveOnButton(int x, int y) { input_.MoveTo(kParentX + 20 + x, kParentY + 20 + y); }

  std::filesystem::path dir_;
  HWND parent_ = nullptr;
  std::size_t live_before_ = 0;
  XTestInput input_;
};

TEST_F(HoverButton, TakesThePictureSizeAndAnXShapeEqualToItsRegion) {
  HWND button = CreateButton();
  Window root, xid = static_cast<Window>(button->native);
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(input_.display(), xid, &root, &x, &y, &width, &height, &border, &depth);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(width, 40u);
  EXPECT_EQ(height, 20u);

  HRGN region = static_cast<HRGN>(GetPropA(button, BUTTONRGN));
  ASSERT_NE(region, nullptr);
  std::vector<std::uint8_t> data(GetRegionData(region, 0, nullptr));
  auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
  ASSERT_EQ(GetRegionData(region, static_cast<DWORD>(data.size()), rgn), data.size());
  int count = 0, ordering = 0;
  XRectangle* shape = XShapeGetRectangles(input_.display(), xid, ShapeBounding, &count, &ordering);
  ASSERT_EQ(static_cast<DWORD>(count), rgn->rdh.nCount);
  const RECT* rects = reinterpret_cast<const RECT*>(rgn->Buffer);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(shape[i].x, rects[i].left);
    EXPECT_EQ(shape[i].y, rects[i].top);
    EXPECT_EQ(shape[i].x + shape[i].width, rects[i].right);
    EXPECT_EQ(shape[i].y + shape[i].height, rects[i].bottom);
  }
  XFree(shape);
  // One 30 x 20 block: the picture without its magenta columns.
  EXPECT_EQ(count, 1);

  EXPECT_TRUE(ShowsSoon(kCutColumns + 5, 5, kNormal));
  EXPECT_EQ(ScreenPixel(2, 5), kParent);  // the magenta part shows the parent
}

TEST_F(HoverButton, HoverAndPressShowTheirPicturesAndAClickPostsOneCommand) {
  HWND button = CreateButton();
  MoveOnButton(25, 10);
  EXPECT_TRUE(ShowsSoon(25, 10, kHover));
  EXPECT_EQ(State(button), 2u);
  // Moving within the shape while hovering paints nothing again.
  const int paints = g_button_paints;
  for (int x = 20; x < 30; x += 3) MoveOnButton(x, 12);
  XSync(input_.display(), False);
  PumpFor(300);
  EXPECT_EQ(g_button_paints, paints);

  input_.ButtonDown(1);
  EXPECT_TRUE(ShowsSoon(25, 10, kPressed));
  EXPECT_EQ(State(button), 3u);
  input_.ButtonUp(1);
  EXPECT_TRUE(PumpMessagesUntil([&] { return !g_commands.empty(); }));
  DrainMessages();
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].hwnd, parent_);
  EXPECT_EQ(g_commands[0].wParam, static_cast<WPARAM>(kControlId));
  EXPECT_EQ(g_commands[0].lParam, 0);
  EXPECT_EQ(State(button), 1u);
}

TEST_F(HoverButton, PressInsideLeaveAndReleaseOutsidePostsNothing) {
  HWND button = CreateButton();
  MoveOnButton(25, 10);
  ASSERT_TRUE(ShowsSoon(25, 10, kHover));
  input_.ButtonDown(1);
  ASSERT_TRUE(ShowsSoon(25, 10, kPressed));
  MoveOnButton(-15, 60);  // over the parent, left of and below the button
  EXPECT_TRUE(PumpMessagesUntil([&] { return State(button) == 1; }));
  input_.ButtonUp(1);
  DrainMessages();
  PumpFor(300);
  EXPECT_TRUE(g_commands.empty());
  EXPECT_EQ(State(button), 1u);
  EXPECT_EQ(ScreenPixel(25, 10), kNormal);
}

TEST_F(HoverButton, EnteringWithTheRightButtonHeldShowsThePressedPicture) {
  HWND button = CreateButton();
  // Pressed outside every window of ours: a press on the parent would make X grab the pointer
  // for the parent until the release.
  input_.MoveTo(kParentX - 50, kParentY + 30);
  input_.ButtonDown(3);
  DrainMessages();
  MoveOnButton(25, 10);
  EXPECT_TRUE(ShowsSoon(25, 10, kPressed));
  EXPECT_EQ(State(button), 3u);
}

TEST_F(HoverButton, DestroyFreesWhatCreateMadeAndMissingPicturesPaintNothing) {
  HWND button = CreateButton();
  EXPECT_GT(LiveGdiObjectCount(), live_before_);
  DestroyWindow(button);
  EXPECT_EQ(LiveGdiObjectCount(), live_before_);

  // Without a hover picture the hover state copies nothing: the normal picture stays.
  std::filesystem::remove(dir_ / "H.BMP");
  button = CreateButton();
  EXPECT_EQ(GetPropA(button, HOVERBMP), nullptr);
  MoveOnButton(25, 10);
  EXPECT_TRUE(PumpMessagesUntil([&] { return State(button) == 2; }));
  DrainMessages();
  EXPECT_EQ(ScreenPixel(25, 10), kNormal);
  DestroyWindow(button);
  EXPECT_EQ(LiveGdiObjectCount(), live_before_);
}

TEST_F(HoverButton, WindowRegisterRegistersTheClassOnceWithANullBackground) {
  UnregisterClassA(SZHOVERCLASS, nullptr);
  ASSERT_TRUE(WINDOWREGISTER());
  EXPECT_EQ(WINDOWCLASSEX.cbSize, 48u);
  EXPECT_EQ(WINDOWCLASSEX.lpfnWndProc, &HOVERBUTTONHANDLER);
  EXPECT_EQ(WINDOWCLASSEX.hbrBackground, GetStockObject(NULL_BRUSH));
  WNDCLASSEXA info{};
  ASSERT_TRUE(GetClassInfoExA(nullptr, SZHOVERCLASS, &info));
  EXPECT_EQ(info.lpfnWndProc, &HOVERBUTTONHANDLER);
  // A second registration finds the class and still succeeds (GLWindow is known too by then,
  // so only the image button's part may be skipped without error).
  UnregisterClassA("GLWindow", nullptr);
  EXPECT_TRUE(WINDOWREGISTER());
}

}  // namespace
