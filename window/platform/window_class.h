#pragma once
// Window classes, the system cursors and icon, and the stock brushes a class can name.

#include "window/platform/cursor_from_file.h"
#include "window/platform/types.h"

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// System cursor identifiers for LoadCursorA.
constexpr std::uintptr_t IDC_ARROW = 32512;
constexpr std::uintptr_t IDC_IBEAM = 32513;
constexpr std::uintptr_t IDC_WAIT = 32514;
constexpr std::uintptr_t IDC_CROSS = 32515;
constexpr std::uintptr_t IDC_UPARROW = 32516;
constexpr std::uintptr_t IDC_SIZE = 32640;
constexpr std::uintptr_t IDC_SIZENWSE = 32642;
constexpr std::uintptr_t IDC_SIZENESW = 32643;
constexpr std::uintptr_t IDC_SIZEWE = 32644;
constexpr std::uintptr_t IDC_SIZENS = 32645;
constexpr std::uintptr_t IDC_SIZEALL = 32646;
constexpr std::uintptr_t IDC_NO = 32648;
constexpr std::uintptr_t IDC_HAND = 32649;
constexpr std::uintptr_t IDC_APPSTARTING = 32650;
constexpr std::uintptr_t IDC_HELP = 32651;
// The standard application icon for LoadIconA.
constexpr std::uintptr_t IDI_APPLICATION = 32512;

constexpr std::int32_t COLOR_BTNFACE = 15;
constexpr std::int32_t WHITE_BRUSH = 0;
constexpr std::int32_t BLACK_BRUSH = 4;
constexpr std::int32_t NULL_BRUSH = 5;

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  std::int32_t cbClsExtra;
  std::int32_t cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
};

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  std::int32_t cbClsExtra;
  std::int32_t cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
  HICON hIconSm;
};

// The extended record's size with 32-bit handles; RegisterClassExA takes it as cbSize as well as
// sizeof(WNDCLASSEXA).
constexpr UINT kWndClassEx32Size = 48;
// Registers a class; its non-zero identifier, or 0 when the name is taken or missing or the
// class has no procedure.
ATOM RegisterClassA(const WNDCLASSA* window_class);
ATOM RegisterClassExA(const WNDCLASSEXA* window_class);
// Removes a class that no live window uses; FALSE otherwise.
BOOL UnregisterClassA(const char* class_name, HINSTANCE instance);
// Fills `info` for a registered class; FALSE when the name is unknown.
BOOL GetClassInfoExA(HINSTANCE instance, const char* class_name, WNDCLASSEXA* info);

// The program's own instance handle (`module_name` must be null).
HINSTANCE GetModuleHandleA(const char* module_name);

// A system cursor by identifier (instance null); 0 for an unknown identifier.
HCURSOR LoadCursorA(HINSTANCE instance, std::uintptr_t cursor_id);
// The standard application icon (instance null, IDI_APPLICATION); 0 for anything else.
HICON LoadIconA(HINSTANCE instance, std::uintptr_t icon_id);
// A system colour brush; the 3-D face colour is the only one windows paint with.
HBRUSH GetSysColorBrush(std::int32_t color_index);
HGDIOBJ GetStockObject(std::int32_t object);
