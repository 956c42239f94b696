#pragma once
// The program's one message queue. A peek never waits. Posted and input messages come first
// in the order they arrived, then a pending paint, then a due timer, and the quit message only
// once nothing else is queued. A sent message runs the window procedure at once.

#include "window/platform/types.h"

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Takes (PM_REMOVE) or looks at the next message; FALSE when there is none. A window filter or
// a message range (both 0 for none) restricts which posted messages qualify.
BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
// Queues a character message for a key press that typed one; TRUE when it did.
BOOL TranslateMessage(const MSG* msg);
// Runs the procedure of the message's window; 0 for a message without a live window.
LRESULT DispatchMessageA(const MSG* msg);
// Appends a message to the queue; FALSE when the window is gone or the queue is full.
BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Asks for the quit message, which the queue hands out once it holds nothing else.
void PostQuitMessage(std::int32_t exit_code);
// Runs the window's procedure now and returns its result; 0 for a window that is gone.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The default handling: the close message destroys the window, a paint message validates it,
// a right-button release sends WM_CONTEXTMENU (WPARAM the window, LPARAM the screen position)
// to the window, and a child passes WM_CONTEXTMENU on to its parent.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
