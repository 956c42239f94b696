#pragma once
// The application window and its rendering context, from the choice of cursor and icon to
// their release, and the fatal exit of the set-up steps.

#include <cstdint>

#include "window/platform/types.h"

// Cursor kinds for OGLWINDOWSETTING.
constexpr std::int32_t ARROW = 1;
constexpr std::int32_t IBEAM = 2;
constexpr std::int32_t WAIT = 3;
constexpr std::int32_t CROSS = 4;
constexpr std::int32_t UPARROW = 5;
constexpr std::int32_t SIZE = 6;
constexpr std::int32_t FILECURSOR = 7;
constexpr std::int32_t SIZENWSE = 8;
constexpr std::int32_t SIZENESW = 9;
constexpr std::int32_t SIZEWE = 10;
constexpr std::int32_t SIZENS = 11;
constexpr std::int32_t SIZEALL = 12;
constexpr std::int32_t NOCURSOR = 13;
constexpr std::int32_t HAND = 14;
constexpr std::int32_t APPSTARTING = 15;
constexpr std::int32_t HELP = 16;
// Icon kinds.
constexpr std::int32_t GENERIC = 1;
constexpr std::int32_t FILEICON = 2;

constexpr DWORD WINDOWED_STYLE = 0x96CA0000;    // captioned, system menu, minimise button
constexpr DWORD FULLSCREEN_STYLE = 0x96880000;  // thin border, no caption
constexpr UINT STATUSBAR_ID = 0x7712;

// The cursor and icon kinds (and their files) the window class will use.
void OGLWINDOWSETTING(std::int32_t type_cursor, const char* cursor_file, std::int32_t type_icon,
                      const char* icon_file);
// Creates the window and makes its rendering context current; every failure ends the program
// through THROWERROR, so the result is always true.
bool CREATEOGLWINDOW(const char* app_name, std::int32_t app_width, std::int32_t app_height,
                     std::int32_t app_bits, bool app_fullscreen);
bool WINDOWREGISTER();
HWND WINDOWCREATE(const char* application_name);
bool WINDOWINIT(HWND parent);
HWND CREATESTATUSBAR(HWND parent);
// Places the window's outer top-left corner at (x, y), outer size from WIDTH and HEIGHT.
void POSITIONWINDOW(std::int32_t x, std::int32_t y);
void DELETEOGLWINDOW();
// Shows the message in the "Error" box, writes it to standard error and ends the program with
// exit code 1.
[[noreturn]] void THROWERROR(const char* error_message);

// The cursor of a cursor kind (0 outside 1 to 16) and the icon of an icon kind. The file kinds
// load CURSORFILE or ICONFILE; a file that cannot be loaded gives the arrow or the standard icon,
// and one line on standard error says so.
HCURSOR CursorForKind(std::int32_t type_cursor, const char* cursor_file);
HICON IconForKind(std::int32_t type_icon, const char* icon_file);
