#pragma once
// Window properties: named values kept with a window. The window keeps the names; the values
// are the caller's, and whatever they stand for is the caller's to free before they go.

#include "window/platform/gdi/types.h"
#include "window/platform/types.h"

// Sets (or replaces) the value under `name`; FALSE for a window that is gone or a missing name.
BOOL SetPropA(HWND window, const char* name, HANDLE value);
// The value under `name`, 0 when there is none.
HANDLE GetPropA(HWND window, const char* name);
// Removes the property and returns its value, 0 when there was none.
HANDLE RemovePropA(HWND window, const char* name);
