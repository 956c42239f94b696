#pragma once
// The frame loop: serves the message queue and, whenever it is empty, draws one frame.

#include "window/framework_state.h"
#include "window/platform/types.h"

// Runs until a quit message is taken from the queue. Each iteration either dispatches one
// message or, with the queue empty, counts a frame, updates the timing values, calls
// `draw_scene` and swaps the buffers of `dc`.
void SETGLMSGWITHFPS(HDC dc, CRVPROCEDURE draw_scene);
// Starts the periodic timer `timer` on the application window.
void SETGLTIMER(UINT timer, UINT interval);
