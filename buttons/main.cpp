// gelva2d-buttons: a framework window with a status bar and three shaped image buttons (round,
// star, arrow). A click shows "button N clicked" in the status bar; Escape or closing ends it.
// The pictures are found beside the program (build tree) or in its data directory (installed).

#include <GL/gl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "imagebutton/button_names.h"
#include "window/frame_loop.h"
#include "window/framework_reset.h"
#include "window/framework_state.h"
#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/platform_window.h"
#include "window/platform/status_bar.h"
#include "window/window_lifecycle.h"

namespace {

struct ButtonPlace {
  const char* prefix;
  std::int32_t id;
  std::int32_t x, y;
};
constexpr std::array<ButtonPlace, 3> kButtons = {{
    {"round_", 1, 40, 60},
    {"star_", 2, 164, 60},
    {"arrow_", 3, 288, 60},
}};

std::filesystem::path ProgramDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

// The first directory that holds the pictures: beside the program, the configured data
// directory, or the data directory relative to an installed program that was moved.
std::filesystem::path PictureDirectory() {
  const std::filesystem::path program = ProgramDirectory();
  for (const std::filesystem::path& candidate :
       {program / "button-pictures", std::filesystem::path(GELVA2D_BUTTONS_DATA_DIR),
        program / ".." / "share" / "gelva2d" / "buttons"}) {
    if (std::filesystem::exists(candidate / "round_N.BMP")) return candidate;
  }
  return {};
}

std::int32_t OnCommand(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message != WM_COMMAND || HSTATUS == nullptr) return 0;
  const std::string text = "button " + std::to_string(LOWORD(wparam)) + " clicked";
  SendMessageA(HSTATUS, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return 0;
}

// No menu: the menu bar switch only lets command messages reach OnCommand.
void NoMenu() {}

void Draw() {
  glClearColor(0.82f, 0.84f, 0.88f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

int main() {
  ResetFrameworkState();
  const std::filesystem::path pictures = PictureDirectory();
  if (pictures.empty()) {
    std::fprintf(stderr,
                 "gelva2d-buttons: the button pictures are neither beside the program "
                 "nor in " GELVA2D_BUTTONS_DATA_DIR "\n");
    return 1;
  }
  SHOWSTATUSBAR = true;
  MAXSTATUSITEM = 0;
  SHOWMENUBAR = true;
  CREATEMENUBAR = &NoMenu;
  GETINPUTCOMMAND = &OnCommand;
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("Gelva 2D buttons", 440, 240, 32, false);
  SendMessageA(HSTATUS, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("click a button"));

  for (const ButtonPlace& place : kButtons) {
    // Every button made while BMPTYPE holds a prefix loads that prefix's three pictures.
    BMPTYPE = (pictures / place.prefix).string();
    HWND button = CreateWindowExA(0, SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, place.x, place.y, 72,
                                  72, HWINDOW, reinterpret_cast<HMENU>(std::intptr_t{place.id}),
                                  nullptr, nullptr);
    // The button places itself for a parent frame of 3 and 19 pixels; put it where it belongs.
    RECT r{};
    if (button != nullptr && GetWindowRect(button, &r))
      MoveWindow(button, place.x, place.y, r.right - r.left, r.bottom - r.top, 1);
  }
  BMPTYPE.clear();

  while (ACTIVE) SETGLMSGWITHFPS(DCWINDOW, &Draw);
  DELETEOGLWINDOW();
  return 0;
}
