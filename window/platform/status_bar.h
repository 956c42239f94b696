#pragma once
// The status bar: a child window along the bottom of its parent that shows text in parts.

#include "window/platform/types.h"

constexpr UINT SB_SETTEXTA = 0x0401;
constexpr UINT SB_GETTEXTA = 0x0402;
constexpr UINT SB_SETPARTS = 0x0404;  // WPARAM: part count; LPARAM: right edges (int32, -1 = end)
constexpr UINT SB_GETPARTS = 0x0406;  // WPARAM: capacity; LPARAM: edges out; result: part count
constexpr std::int32_t SB_MAX_PARTS = 256;

// Creates the status bar with `text` in its first part; 0 when the parent is not a live window.
HWND CreateStatusWindowA(std::int32_t style, const char* text, HWND parent, UINT id);
// TRUE for the status bar's class name (its windows leave pointer input to their parent).
bool IsStatusBarClass(const char* class_name);
