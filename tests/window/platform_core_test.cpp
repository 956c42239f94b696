// The platform's neutral core on a stand-in for the window system (no X server): what a peek
// hands out, in which order, with filters and PM_NOREMOVE; timers across the tick count's wrap;
// the window table, the reset, and the reasons failing calls keep.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "window/platform/gdi/objects.h"
#include "window/platform/gdi/region.h"
#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/platform_error.h"
#include "window/platform/platform_state.h"
#include "window/platform/platform_window.h"
#include "window/platform/status_bar.h"
#include "window/platform/timer.h"
#include "window/platform/window_class.h"
#include "window/platform/window_painting.h"
#include "window/platform/window_properties.h"

namespace {

// The windows a case names: none (no filter, or the quit message), A or B.
enum Target { kNone, kA, kB };

// One step of a case: the first four fields become arguments of PeekMessageA, the last three are
// what it must return.
struct Peek {
  Target filter;
  UINT first, last;  // message range, both 0 for none
  UINT remove;
  // What the peek hands out; message 0: nothing.
  Target window;
  UINT message;
  WPARAM wparam;
};

// Reaches the queue only through PostMessageA here, so it cannot be confused with the paint, timer
// and quit messages that the platform makes itself.
constexpr UINT kUser = WM_USER;

// Takes (and dispatches, as a frame loop does) or looks at the next message.
Peek Take(Target window, UINT message, WPARAM wparam = 0) {
  return Peek{kNone, 0, 0, PM_REMOVE, window, message, wparam};
}
// The filter and the expected window are separate, since a peek without a filter can still return
// a message for A or B.
Peek TakeFor(Target filter, Target window, UINT message, WPARAM wparam = 0) {
  return Peek{filter, 0, 0, PM_REMOVE, window, message, wparam};
}
// Passing kNone and message 0 as the expected result says that nothing in the range may be found.
Peek TakeInRange(UINT first, UINT last, Target window, UINT message, WPARAM wparam = 0) {
  return Peek{kNone, first, last, PM_REMOVE, window, message, wparam};
}
// The message stays where it is and is not dispatched, so the next step of the case must be able
// to find it again.
Peek Look(Target window, UINT message, WPARAM wparam = 0) {
  return Peek{kNone, 0, 0, PM_NOREMOVE, window, message, wparam};
}
// Message 0 is the mark by which the test loop knows that the peek must fail.
Peek Nothing(Target filter = kNone) {
  return Peek{filter, 0, 0, PM_REMOVE, kNone, 0, 0};
}

struct Windows {
  HWND a, b;
};

// Makes every timer overdue by a second.
void MakeTimersDue() {
  // Moving the start of the period back saves a real wait. A timer set just before with a 10 ms
  // period is then about 990 ms late, so this has to follow SetTimer.
  for (TimerSlot& slot : Platform().timers)
    if (slot.used) slot.last_fired -= 1000;
}

void PostKey(HWND window, WPARAM key) {
  QueueMessage(MSG{window, WM_KEYDOWN, key, 0, 0, {0, 0}, 0});
}

// The steps in `peeks` run in order on one queue, so each depends on what the earlier ones took or
// left.
struct QueueCase {
  const char* name;
  // A plain function pointer taking the windows as an argument, because the table is built before
  // the fixture has created them.
  void (*arrange)(const Windows& w);
  std::vector<Peek> peeks;
};

void PrintTo(const QueueCase& c, std::ostream* os) {
  *os << c.name;
}

const QueueCase kQueueCases[] = {
    {"PostedAndInputThenPaintThenTimerThenQuit",
     [](const Windows& w) {
       // Quit, timer and paint are arranged in the reverse of the order expected, so the result
       // can only come from their priority and not from their arrival.
       PostQuitMessage(3);
       SetTimer(w.a, 7, 10, nullptr);
       MakeTimersDue();
       InvalidateRect(w.b, nullptr, 1);
       PostMessageA(w.a, kUser, 1, 0);
       PostKey(w.b, 'A');
     },
     {Take(kA, kUser, 1), Take(kB, WM_KEYDOWN, 'A'), Take(kB, WM_PAINT), Take(kA, WM_TIMER, 7),
      Take(kNone, WM_QUIT, 3), Nothing()}},
    {"InputAndPostedInArrivalOrder",
     [](const Windows& w) {
       // Input has no priority over posted messages: the posted one must come out between the two
       // keys.
       PostKey(w.a, 'X');
       PostMessageA(w.b, kUser, 2, 0);
       PostKey(w.a, 'Y');
     },
     {Take(kA, WM_KEYDOWN, 'X'), Take(kB, kUser, 2), Take(kA, WM_KEYDOWN, 'Y'), Nothing()}},
    {"TimerWaitsForThePaint",
     [](const Windows& w) {
       SetTimer(w.a, 1, 10, nullptr);
       MakeTimersDue();
       InvalidateRect(w.a, nullptr, 1);
     },
     {Take(kA, WM_PAINT), Take(kA, WM_TIMER, 1), Nothing()}},
    {"TimerNotDueIsNotHandedOut",
     [](const Windows& w) { SetTimer(w.a, 1, 60000, nullptr); },
     {Nothing()}},
    {"QuitOnlyOnceNothingElseIsQueued",
     [](const Windows& w) {
       PostQuitMessage(0);
       PostMessageA(w.a, kUser, 0, 0);
     },
     {Take(kA, kUser), Take(kNone, WM_QUIT, 0), Nothing()}},
    {"WindowFilterPassesOverOtherWindows",
     [](const Windows& w) {
       // The message for A is older but must be passed over, and must still be there for the later
       // peek without a filter.
       PostMessageA(w.a, kUser, 1, 0);
       PostMessageA(w.b, kUser, 2, 0);
     },
     {TakeFor(kB, kB, kUser, 2), Nothing(kB), Take(kA, kUser, 1), Nothing()}},
    {"WindowFilterNeverTakesTheQuit",
     [](const Windows&) { PostQuitMessage(5); },
     {Nothing(kA), Take(kNone, WM_QUIT, 5), Nothing()}},
    {"TimerOnlyForItsOwnWindow",
     [](const Windows& w) {
       // The peek for A must not restart the period of B's timer, or the following peek for B
       // would find it no longer due.
       SetTimer(w.b, 4, 10, nullptr);
       MakeTimersDue();
     },
     {Nothing(kA), TakeFor(kB, kB, WM_TIMER, 4), Nothing()}},
    {"MessageRangeFilter",
     [](const Windows& w) {
       // The key is taken ahead of the older posted message. The second peek with the same range
       // finds nothing although that message is still queued.
       PostMessageA(w.a, kUser, 0, 0);
       PostKey(w.a, 'K');
     },
     {TakeInRange(WM_KEYDOWN, WM_KEYUP, kA, WM_KEYDOWN, 'K'),
      TakeInRange(WM_KEYDOWN, WM_KEYUP, kNone, 0), Take(kA, kUser), Nothing()}},
    {"RangeWithoutPaintAndTimerLeavesThem",
     [](const Windows& w) {
       // A range of just kUser hides the paint, the timer and the quit alike. The peeks after it
       // show that none of them was lost.
       InvalidateRect(w.a, nullptr, 1);
       SetTimer(w.a, 2, 10, nullptr);
       MakeTimersDue();
       PostQuitMessage(1);
     },
     {TakeInRange(kUser, kUser, kNone, 0), Take(kA, WM_PAINT), Take(kA, WM_TIMER, 2),
      Take(kNone, WM_QUIT, 1)}},
    {"NoRemoveLeavesThePostedMessage",
     [](const Windows& w) { PostMessageA(w.a, kUser, 9, 0); },
     {Look(kA, kUser, 9), Look(kA, kUser, 9), Take(kA, kUser, 9), Nothing()}},
    {"NoRemoveLeavesTheQuit",
     [](const Windows&) { PostQuitMessage(2); },
     {Look(kNone, WM_QUIT, 2), Take(kNone, WM_QUIT, 2), Nothing()}},
    {"PaintStaysUntilTheWindowIsValidated",
     [](const Windows& w) { InvalidateRect(w.a, nullptr, 1); },
     {Look(kA, WM_PAINT), Look(kA, WM_PAINT), Take(kA, WM_PAINT), Nothing()}},
    {"DestroyedWindowsMessagesAreDropped",
     [](const Windows& w) {
       // A's messages lie on both sides of B's, so destroying A has to remove entries from the
       // front and the back of the queue and keep the middle one.
       PostMessageA(w.a, kUser, 1, 0);
       PostMessageA(w.b, kUser, 2, 0);
       PostMessageA(w.a, kUser, 3, 0);
       DestroyWindow(w.a);
     },
     {Take(kB, kUser, 2), Nothing()}},
};

// Gives each test two windows of one class on freshly reset platform state. A is created first and
// so takes slot 0 of the window table, which a later test reads directly.
class PlatformCore : public testing::Test {
 protected:
  void SetUp() override {
    ResetPlatformState();
    WNDCLASSA window_class{};
    // The default procedure validates a window when it gets WM_PAINT, which lets the paint cases
    // end once that message is dispatched.
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.lpszClassName = "QueueTest";
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can rely
    // on both windows existing.
    ASSERT_NE(RegisterClassA(&window_class), 0);
    windows_.a =
        CreateWindowExA(0, "QueueTest", "a", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    windows_.b =
        CreateWindowExA(0, "QueueTest", "b", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(windows_.a, nullptr);
    ASSERT_NE(windows_.b, nullptr);
  }
  void TearDown() override { ResetPlatformState(); }

  // kNone gives a null handle, which serves both as "no filter" in a peek and as the window
  // expected in the quit message.
  HWND WindowOf(Target target) const {
    return target == kA ? windows_.a : target == kB ? windows_.b : nullptr;
  }

  Windows windows_{};
};

class QueueRules : public PlatformCore, public testing::WithParamInterface<QueueCase> {};

TEST_P(QueueRules, PeeksHandOutMessagesInTheirOrderOfPriority) {
  GetParam().arrange(windows_);
  for (std::size_t i = 0; i < GetParam().peeks.size(); ++i) {
    const Peek& peek = GetParam().peeks[i];
    MSG msg{};
    // The message is peeked into a fresh MSG at each step, so values from an earlier step cannot
    // satisfy the checks below.
    const BOOL found =
        PeekMessageA(&msg, WindowOf(peek.filter), peek.first, peek.last, peek.remove);
    if (peek.message == 0) {
      EXPECT_FALSE(found) << "peek " << i << " handed out message " << msg.message;
      continue;
    }
    // Stops the case here, because the later steps assume that this one took its message.
    ASSERT_TRUE(found) << "peek " << i << " found nothing";
    EXPECT_EQ(msg.message, peek.message) << "peek " << i;
    EXPECT_EQ(msg.hwnd, WindowOf(peek.window)) << "peek " << i;
    EXPECT_EQ(msg.wParam, peek.wparam) << "peek " << i;
    // Removing WM_PAINT is not enough to end it: the window stays invalid until its procedure has
    // handled the message. Messages only looked at are not dispatched, so a second look finds the
    // same paint.
    if (peek.remove == PM_REMOVE) DispatchMessageA(&msg);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, QueueRules, testing::ValuesIn(kQueueCases), CaseName{});

// The tick count wraps after about 49.7 days; a timer's period is measured across the wrap.
struct WrapCase {
  const char* name;
  // Unsigned 32-bit ticks. The time passed is now - last_fired modulo 2^32, and the timer is due
  // once that reaches the interval.
  DWORD last_fired, interval, now;
  bool due;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
  *os << c.name;
}

// From 0xFFFFFFF0 to 0x54 is 0x64, or 100 ticks, which is due; 0x53 gives 99, which is not. The
// last case has 255 of 512 ticks gone. Comparing `now` with last_fired + interval would get it
// wrong, as that sum wraps to 0x100.
const WrapCase kWrapCases[] = {
    {"DueExactlyOnePeriodAcrossTheWrap", 0xFFFFFFF0u, 100, 0x54, true},
    {"NotYetOneMillisecondShort", 0xFFFFFFF0u, 100, 0x53, false},
    {"LongOverdueAcrossTheWrap", 0xFFFFFF00u, 100, 0x1000, true},
    {"FiredAtTheLastTickBeforeTheWrap", 0xFFFFFFFFu, 1, 0, true},
    {"NotDueJustBeforeTheWrap", 0xFFFFFF00u, 0x200, 0xFFFFFFFFu, false},
};

class TimerWrap : public PlatformCore, public testing::WithParamInterface<WrapCase> {};

TEST_P(TimerWrap, PeriodIsMeasuredAcrossTheTickCountsWrap) {
  // After the reset this is the only timer, so it sits in slot 0, which the next line changes.
  ASSERT_EQ(SetTimer(windows_.a, 3, GetParam().interval, nullptr), 3u);
  Platform().timers[0].last_fired = GetParam().last_fired;
  MSG msg{};
  // The current tick is an argument, so the wrap can be tested without the real clock. The null
  // window means no filter.
  EXPECT_EQ(TakeDueTimer(&msg, GetParam().now, nullptr), GetParam().due);
  if (GetParam().due) {
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(Platform().timers[0].last_fired, GetParam().now) << "the next period starts now";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerWrap, testing::ValuesIn(kWrapCases), CaseName{});

TEST_F(PlatformCore, MostOverdueTimerGoesFirst) {
  SetTimer(windows_.a, 1, 100, nullptr);
  SetTimer(windows_.b, 2, 300, nullptr);
  // With both starting at tick 0, only their intervals decide how late they are at tick 1000.
  // Unused slots are written too, but stay unused.
  for (TimerSlot& slot : Platform().timers) slot.last_fired = 0;
  MSG msg{};
  ASSERT_TRUE(TakeDueTimer(&msg, 1000, nullptr));
  EXPECT_EQ(msg.wParam, 1u);  // 900 ms overdue against 700
  // Taking the first timer restarted its period at 1000, which leaves only the second one due.
  ASSERT_TRUE(TakeDueTimer(&msg, 1000, nullptr));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(TakeDueTimer(&msg, 1000, nullptr));
}

TEST_F(PlatformCore, DestroyedWindowsSlotIsTakenByTheNextWindow) {
  const HWND a = windows_.a;
  ASSERT_TRUE(DestroyWindow(a));
  EXPECT_FALSE(IsWindow(a));
  const HWND c =
      CreateWindowExA(0, "QueueTest", "c", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The handle belongs to the slot and not to the window, so an old handle kept by a caller
  // becomes valid again and means the new window.
  EXPECT_EQ(c, a);
  EXPECT_EQ(WindowCount(), 2u);
}

TEST_F(PlatformCore, WindowTableHoldsAsManyLiveWindowsAsItHasSlots) {
  // Starts at 2 because the fixture's two windows already occupy slots.
  for (std::size_t i = 2; i < kMaxWindows; ++i)
    ASSERT_NE(
        CreateWindowExA(0, "QueueTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
  EXPECT_EQ(
      CreateWindowExA(0, "QueueTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  // With the table full this frees the only slot, so the next window must get exactly this handle.
  DestroyWindow(windows_.b);
  EXPECT_EQ(
      CreateWindowExA(0, "QueueTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
      windows_.b);
}

TEST_F(PlatformCore, ResetForgetsWindowsMessagesTimersQuitAndClasses) {
  PostMessageA(windows_.a, kUser, 0, 0);
  PostQuitMessage(0);
  SetTimer(windows_.a, 1, 1, nullptr);
  ResetPlatformState();
  EXPECT_FALSE(IsWindow(windows_.a));
  EXPECT_EQ(WindowCount(), 0u);
  EXPECT_EQ(Platform().queue_size, 0u);
  EXPECT_FALSE(Platform().quit_requested);
  for (const TimerSlot& slot : Platform().timers) EXPECT_FALSE(slot.used);
  WNDCLASSEXA info{};
  EXPECT_FALSE(GetClassInfoExA(nullptr, "QueueTest", &info));
  MSG msg{};
  // The quit requested before the reset must not come out either, although a peek without filters
  // would return it.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(PlatformCore, StatusBarStateIsFreedWithItsWindow) {
  // The bar is a child of A, so destroying A alone has to free the bar's own state as well.
  const HWND bar = CreateStatusWindowA(static_cast<std::int32_t>(WS_CHILD), "x", windows_.a, 1);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->status_bar, nullptr);
  DestroyWindow(windows_.a);  // children go with their parent
  EXPECT_FALSE(IsWindow(bar));
  // The handle points into the window table, whose slot remains after the window is gone, so the
  // cleared pointer can still be read through it.
  EXPECT_EQ(bar->status_bar, nullptr);
}

// A call that fails returns what the service it stands for returns, and keeps its reason.
struct FailureCase {
  const char* name;
  // Each function translates its call's own sign of failure, a null handle or a zero class atom,
  // into true.
  bool (*fails)(const Windows& w);  // makes the call; TRUE when it failed
  const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// The height is fixed at 10, which is why the reason for the window that is too wide names 40000 x
// 10.
HWND CreateOf(const char* class_name, DWORD style, HWND parent, std::int32_t width) {
  return CreateWindowExA(0, class_name, "", style, 0, 0, width, 10, parent, nullptr, nullptr,
                         nullptr);
}

const FailureCase kFailureCases[] = {
    {"UnknownClass",
     [](const Windows&) { return CreateOf("NoSuchClass", 0, nullptr, 10) == nullptr; },
     "CreateWindowExA: no class \"NoSuchClass\" is registered"},
    {"ChildWithoutParent",
     [](const Windows&) { return CreateOf("QueueTest", WS_CHILD, nullptr, 10) == nullptr; },
     "CreateWindowExA: the parent window does not exist"},
    {"WindowTooWide",
     [](const Windows&) { return CreateOf("QueueTest", 0, nullptr, 40000) == nullptr; },
     "CreateWindowExA: 40000 x 10 is not a window size (1 to 32767 a side)"},
    {"ClassNameTaken",
     [](const Windows&) {
       // The fixture has already registered "QueueTest", so this name differs from a taken one
       // only in case. The reason quotes the name as it was passed.
       WNDCLASSA again{};
       again.lpfnWndProc = DefWindowProcA;
       again.lpszClassName = "queuetest";  // names are compared without case
       return RegisterClassA(&again) == 0;
     },
     "RegisterClassA: the class \"queuetest\" is already registered"},
    {"ClassWithoutProcedure",
     [](const Windows&) {
       // The braces zero the record, so its procedure is null.
       WNDCLASSA lame{};
       lame.lpszClassName = "Lame";
       return RegisterClassA(&lame) == 0;
     },
     "RegisterClassA: the class \"Lame\" has no procedure"},
};

class Failures : public PlatformCore, public testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, FailWithTheirReason) {
  // Clears what SetUp or an earlier call may have left, so the reason compared below comes from
  // this call.
  ClearPlatformError();
  EXPECT_TRUE(GetParam().fails(windows_));
  EXPECT_STREQ(PlatformLastError(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, Failures, testing::ValuesIn(kFailureCases), CaseName{});

TEST_F(PlatformCore, ResetClearsTheLastReason) {
  CreateOf("NoSuchClass", 0, nullptr, 10);
  // Makes sure that there is a reason to clear; without one the last check would prove nothing.
  ASSERT_STRNE(PlatformLastError(), "");
  ResetPlatformState();
  EXPECT_STREQ(PlatformLastError(), "");
}

}  // namespace

// ---- Window properties, control identifiers, shapes ------------------------------------------

namespace {

// Makes a property value out of a number. The tests only compare these values and never use them
// as real handles.
HANDLE Value(std::uintptr_t v) {
  return reinterpret_cast<HANDLE>(v);
}

}  // namespace

TEST_F(PlatformCore, PropertiesAreSetReplacedRemovedAndForgottenWithTheWindow) {
  const HWND a = windows_.a;
  EXPECT_EQ(GetPropA(a, "STATE"), nullptr);
  ASSERT_TRUE(SetPropA(a, "STATE", Value(1)));
  ASSERT_TRUE(SetPropA(a, "OTHER", Value(9)));
  ASSERT_TRUE(SetPropA(a, "STATE", Value(3)));  // replaced, not added
  EXPECT_EQ(GetPropA(a, "STATE"), Value(3));
  EXPECT_EQ(GetPropA(windows_.b, "STATE"), nullptr);  // per window
  EXPECT_EQ(RemovePropA(a, "STATE"), Value(3));
  EXPECT_EQ(GetPropA(a, "STATE"), nullptr);
  EXPECT_EQ(RemovePropA(a, "STATE"), nullptr);
  EXPECT_EQ(GetPropA(a, "OTHER"), Value(9));
  // A property needs a name: null and the empty string are both refused.
  EXPECT_FALSE(SetPropA(a, nullptr, Value(1)));
  EXPECT_FALSE(SetPropA(a, "", Value(1)));
  DestroyWindow(a);
  // The old handle still points at its slot, so the call has to notice that no window lives there
  // and store nothing.
  EXPECT_FALSE(SetPropA(a, "OTHER", Value(1)));
  EXPECT_EQ(GetPropA(a, "OTHER"), nullptr);
  // The slot's next window starts without the old window's properties.
  const HWND c =
      CreateWindowExA(0, "QueueTest", "c", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Must be the same slot, or the check that follows would say nothing about leftover properties.
  ASSERT_EQ(c, a);
  EXPECT_EQ(GetPropA(c, "OTHER"), nullptr);
}

TEST_F(PlatformCore, ChildrenKeepTheirControlIdentifierAndParent) {
  // For a WS_CHILD window the menu argument carries the control identifier, hence the number cast
  // to HMENU.
  const HWND child = CreateWindowExA(0, "QueueTest", "", WS_CHILD, 0, 0, 10, 10, windows_.a,
                                     reinterpret_cast<HMENU>(std::intptr_t{42}), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetDlgCtrlID(child), 42);
  EXPECT_EQ(GetParent(child), windows_.a);
  EXPECT_EQ(GetDlgCtrlID(windows_.a), 0);  // top-level windows have none
  EXPECT_EQ(GetParent(windows_.a), nullptr);
  ASSERT_TRUE(MoveWindow(child, 5, 6, 30, 20, 0));
  RECT client{};
  GetClientRect(child, &client);
  // MoveWindow takes a width and a height, and the client rectangle starts at (0, 0), so the
  // position (5, 6) does not show up in it.
  EXPECT_EQ(client.right, 30);
  EXPECT_EQ(client.bottom, 20);
}

// Context-menu requests each window receives: (window, WPARAM, x, y).
struct MenuRequest {
  HWND window;
  // The window where the button was released. It stays the child's handle when the request moves
  // on to the parent.
  WPARAM wparam;
  std::int32_t x, y;
  bool operator==(const MenuRequest&) const = default;
};
// A global, because a window procedure is a plain function and cannot reach the fixture. It
// outlives each step, so the test clears it before the next one.
std::vector<MenuRequest> g_menu_requests;

LRESULT RecordMenuRequests(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The coordinates are packed as 16-bit halves: -3 travels as 0xFFFD, and only the cast to
  // int16_t turns it back into -3 instead of 65533.
  if (message == WM_CONTEXTMENU)
    g_menu_requests.push_back({window, wparam, static_cast<std::int16_t>(LOWORD(lparam)),
                               static_cast<std::int16_t>(HIWORD(lparam))});
  // Passing everything on is what drives the test: the default procedure turns a button release
  // into WM_CONTEXTMENU and hands a child's request to its parent.
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(PlatformCore, RightButtonReleaseAsksForAContextMenuThatChildrenPassToTheirParent) {
  WNDCLASSA menus{};
  menus.lpfnWndProc = RecordMenuRequests;
  menus.lpszClassName = "Menus";
  ASSERT_NE(RegisterClassA(&menus), 0);
  const HWND parent =
      CreateWindowExA(0, "Menus", "parent", 0, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  const HWND child = CreateWindowExA(0, "Menus", "", WS_CHILD, 0, 0, 50, 50, parent,
                                     reinterpret_cast<HMENU>(std::intptr_t{7}), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  // The stand-in window system puts every client area at the screen's origin, so screen and
  // client positions agree; negative positions (outside, under capture) keep their sign.
  g_menu_requests.clear();
  DefWindowProcA(parent, WM_RBUTTONUP, 0, MAKELPARAM(12, 34));
  EXPECT_EQ(g_menu_requests, (std::vector<MenuRequest>{{parent, WPARAM(parent), 12, 34}}));
  g_menu_requests.clear();
  SendMessageA(child, WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(-3, -4));
  // The child is asked first and the parent second, both with the child's handle and the same
  // screen position. MK_SHIFT from the button message does not reach the request.
  EXPECT_EQ(g_menu_requests, (std::vector<MenuRequest>{{child, WPARAM(child), -3, -4},
                                                       {parent, WPARAM(child), -3, -4}}));
  // Nothing else asks for one.
  g_menu_requests.clear();
  for (UINT other : {WM_RBUTTONDOWN, WM_LBUTTONUP, WM_MBUTTONUP})
    SendMessageA(child, other, 0, MAKELPARAM(1, 1));
  EXPECT_TRUE(g_menu_requests.empty());
}

TEST_F(PlatformCore, AWindowOwnsItsShapeAndFreesItWithItselfOrTheNextShape) {
  // Counted relative to the start, since other GDI objects may already be alive.
  const std::size_t before = LiveGdiObjectCount();
  HRGN first = CreateRectRgn(0, 0, 5, 5);
  ASSERT_TRUE(SetWindowRgn(windows_.a, first, 0));
  HRGN second = CreateRectRgn(1, 1, 4, 4);
  ASSERT_TRUE(SetWindowRgn(windows_.a, second, 1));
  EXPECT_EQ(LiveGdiObjectCount(), before + 1);  // the first went with the new shape
  // The last argument of the second SetWindowRgn asks for a redraw, which must leave a paint
  // pending for A, the window in slot 0.
  EXPECT_TRUE(Platform().windows[0].paint_pending);
  // A window handle stands in for something that is not a region. The refusal must leave the
  // second shape in place, to be freed with the window.
  EXPECT_FALSE(SetWindowRgn(windows_.a, reinterpret_cast<HRGN>(windows_.b), 0));  // no region
  DestroyWindow(windows_.a);
  EXPECT_EQ(LiveGdiObjectCount(), before);
  HRGN orphan = CreateRectRgn(0, 0, 1, 1);
  EXPECT_FALSE(SetWindowRgn(windows_.a, orphan, 0));  // gone: the region stays the caller's
  // Deleting succeeds only if the failed call did not take the region over or free it.
  EXPECT_TRUE(DeleteObject(orphan));
}

TEST_F(PlatformCore, ExtendedClassRecordsTakeTheirOwnSizeOr48) {
  WNDCLASSEXA info{};
  info.lpfnWndProc = DefWindowProcA;
  for (const UINT size : {UINT{47}, UINT{48}, UINT{sizeof(WNDCLASSEXA)}}) {
    // Each size gets its own class name, because a name already registered would be refused for
    // that reason and hide the effect of the size.
    const std::string name = "Sized" + std::to_string(size);
    info.cbSize = size;
    info.lpszClassName = name.c_str();
    // Size 47 must be refused, while 48 and the full size of the structure are accepted.
    EXPECT_EQ(RegisterClassExA(&info) != 0, size != 47) << size;
  }
}
