// The modal message box answered by real key presses and clicks, and its text on screen.

// clang-format off
// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>
// clang-format on

#include "window/platform/message_box.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/window/virtual_x_server.h"
#include "tests/window/x_test_input.h"

namespace {

const int kServer = (UseVirtualXServerForAllTests("1920x1080x24"), 0);

using Answer = std::function<void(XTestInput&, Window)>;

// Shows the box on this thread while another thread, with its own connection, answers it.
std::int32_t ShowAndAnswer(const char* text, const char* caption, UINT type, Answer answer) {
  std::thread answering([&] {
    XTestInput input;
    const Window box = input.WaitForWindowNamed(caption);
    if (box == None) return;
    input.WaitForFocus(box);
    answer(input, box);
  });
  const std::int32_t result = MessageBoxA(nullptr, text, caption, type);
  answering.join();
  return result;
}

Answer Keys(std::initializer_list<unsigned long> keys) {
  std::vector<unsigned long> sequence(keys);
  return [sequence](XTestInput& input, Window) {
    for (unsigned long key : sequence) input.KeyTap(key);
  };
}

// A click on button `index` (0 Yes or OK, 1 No) of the box, laid out centred along its bottom.
Answer ClickButton(int index) {
  return [index](XTestInput& input, Window box) {
    const XTestInput::Geometry g = input.RootGeometry(box);
    const int count_width = 2 * 88 + 12;
    const int x = g.x + (g.width - count_width) / 2 + index * (88 + 12) + 44;
    const int y = g.y + g.height - 16 - 14;
    input.MoveTo(x, y);
    input.ButtonDown(1);
    input.ButtonUp(1);
  };
}

struct AnswerCase {
  const char* how;
  Answer answer;
  std::int32_t expected;
};

TEST(MessageBox, YesNoAnsweredByKeyAndByClick) {
  const AnswerCase cases[] = {
      {"key Y", Keys({XK_y}), IDYES},
      {"key N", Keys({XK_n}), IDNO},
      {"Enter on the first button", Keys({XK_Return}), IDYES},
      {"Tab then Space", Keys({XK_Tab, XK_space}), IDNO},
      {"Tab twice then Enter", Keys({XK_Tab, XK_Tab, XK_Return}), IDYES},
      {"click on Yes", ClickButton(0), IDYES},
      {"click on No", ClickButton(1), IDNO},
  };
  for (const AnswerCase& c : cases)
    EXPECT_EQ(ShowAndAnswer("Settare lo schermo intero?  ", "Video!", MB_YESNO | MB_ICONQUESTION,
                            c.answer),
              c.expected)
        << c.how;
}

TEST(MessageBox, OkBoxAnswersOkToEnterAndEscapeButNotToY) {
  EXPECT_EQ(ShowAndAnswer("Avviso", "Error", MB_OK, Keys({XK_y, XK_Return})), IDOK);
  EXPECT_EQ(ShowAndAnswer("Avviso", "Error", MB_OK, Keys({XK_Escape})), IDOK);
}

TEST(MessageBox, ShowsTheCaptionAndDrawsTheAccentedText) {
  const char* text = "la rispettiva applicazione non è stata inizilizata!";
  std::string caption_seen;
  long dark_pixels = 0;
  const std::int32_t result =
      ShowAndAnswer(text, "Error", MB_OK, [&](XTestInput& input, Window box) {
        caption_seen = input.WindowName(box);
        // Let the box paint, then read its pixels back from the server.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const XTestInput::Geometry g = input.RootGeometry(box);
        XImage* image = XGetImage(input.display(), box, 0, 0, static_cast<unsigned>(g.width), 40,
                                  AllPlanes, ZPixmap);
        for (int y = 0; y < 40; ++y)
          for (int x = 0; x < g.width; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) < 0x404040) ++dark_pixels;
        XDestroyImage(image);
        // A picture of the whole screen for a person to check the accented letter.
        const char* shot = std::getenv("GELVA2D_MESSAGE_BOX_SCREENSHOT");
        if (shot != nullptr) {
          const std::string command = "xwd -root -silent | convert xwd:- " + std::string(shot);
          EXPECT_EQ(std::system(command.c_str()), 0);
        }
        input.KeyTap(XK_Return);
      });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(caption_seen, "Error");
  EXPECT_GT(dark_pixels, 100);  // the text's glyphs are on screen
}

}  // namespace
