// gelva2d-buttons [--cursor FILE] [--icon FILE]: a framework window with a status bar and three
// shaped image buttons (round, star, arrow). A click shows "button N clicked" in the status bar,
// a right click where the context menu was asked for; Escape or closing ends it. The pictures are
// found beside the program (build tree) or in its data directory (installed). --cursor and
// --icon take the window's cursor and icon from a .cur, .ico or .ani file (the sample files are
// in cursor-files/ beside the program, or in the data directory's cursors/).

#include <GL/gl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "buttons/buttons_options.h"
#include "gelva2d_version.h"
#include "imagebutton/button_names.h"
#include "support/command_line.h"
#include "window/frame_loop.h"
#include "window/framework_reset.h"
#include "window/framework_state.h"
#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/mouse.h"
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

// No menu: the menu bar switch only lets command messages reach OnCommand and right clicks
// reach ShowMenuPlace.
void NoMenu() {}

void ShowMenuPlace() {
  TPOINT at{};
  GetCursorPos(&at);
  const std::string text =
      "context menu asked for at " + std::to_string(at.X) + ", " + std::to_string(at.Y);
  SendMessageA(HSTATUS, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Draw() {
  glClearColor(0.82f, 0.84f, 0.88f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

int main(int argc, char** argv) {
  // The options are answered before anything opens a display.
  ButtonsOptions options;
  if (const std::string error = ParseButtonsOptions(argc, argv, options); !error.empty())
    return RefuseCommandLine("gelva2d-buttons", error);
  if (options.help) {
    std::fputs(BUTTONS_USAGE, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("gelva2d-buttons %s\n", GELVA2D_VERSION);
    return 0;
  }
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
  CREATEMOUSEMENU = &ShowMenuPlace;
  GETINPUTCOMMAND = &OnCommand;
  OGLWINDOWSETTING(options.cursor_file != nullptr ? FILECURSOR : ARROW, options.cursor_file,
                   options.icon_file != nullptr ? FILEICON : GENERIC, options.icon_file);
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
