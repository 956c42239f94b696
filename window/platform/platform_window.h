#pragma once
// Windows: creation, destruction, showing, placing, titles, geometry and painting.

#include "window/platform/types.h"

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

constexpr std::int32_t CW_USEDEFAULT = static_cast<std::int32_t>(0x80000000u);

// Show commands.
constexpr std::int32_t SW_HIDE = 0;
constexpr std::int32_t SW_SHOWNORMAL = 1;
constexpr std::int32_t SW_SHOWMINIMIZED = 2;
constexpr std::int32_t SW_SHOW = 5;
constexpr std::int32_t SW_MINIMIZE = 6;
constexpr std::int32_t SW_SHOWDEFAULT = 10;

// Z-order positions and flags for SetWindowPos.
inline const HWND HWND_TOP = nullptr;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;

// Creates a window of a registered class (a child's `menu` is its control identifier); the
// procedure receives the create message before this returns. A top-level window's size is its outer
// size, frame of the window manager included. 0 when the class is unknown, a child has no live
// parent, or the size is not one a window can have (each side 1 to 32767 pixels).
HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* title, DWORD style,
                     std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Delivers the destroy message (children first... then the window) and removes the window;
// FALSE for a window that is already gone.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// TRUE when the window was visible before.
BOOL ShowWindow(HWND window, std::int32_t show_command);
// Runs a pending paint at once (sends the paint message); nothing when there is none.
BOOL UpdateWindow(HWND window);
// Marks the window for painting; the paint message follows when the queue is otherwise empty.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Moves and sizes by the outer rectangle, raises and activates unless the flags say otherwise.
BOOL SetWindowPos(HWND window, HWND insert_after, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height, UINT flags);
// Moves and sizes by the outer rectangle (a child's position is in its parent's client area),
// without raising or activating; `repaint` marks the window for painting.
BOOL MoveWindow(HWND window, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, BOOL repaint);
// A child window's control identifier (the menu handle it was created with); 0 for a top-level
// window or one that is gone.
std::int32_t GetDlgCtrlID(HWND window);
// A child window's parent; 0 for a top-level window or one that is gone.
HWND GetParent(HWND window);
BOOL SetWindowTextA(HWND window, const char* text);
// Copies the title, at most `capacity` - 1 characters, and returns its length.
std::int32_t GetWindowTextA(HWND window, char* text, std::int32_t capacity);
// The outer rectangle in screen coordinates, frame of the window manager included.
BOOL GetWindowRect(HWND window, RECT* rect);
// The client area: (0, 0) to its width and height.
BOOL GetClientRect(HWND window, RECT* rect);
// Turns a point of the window's client area into screen coordinates, and back.
BOOL ClientToScreen(HWND window, TPOINT* point);
BOOL ScreenToClient(HWND window, TPOINT* point);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
