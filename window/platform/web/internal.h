#pragma once
// Private to the files of web/: what the browser side of the platform keeps, and the helpers
// those files share. The page's elements are the canvas "canvas", which shows the one top-level
// window, inside the stage "stage", which full screen makes the whole screen (web/page/).

#include <array>
#include <cstdint>

#include "window/platform/platform_state.h"

struct WebState {
  HWND canvas_window = nullptr;  // the top-level window the canvas shows, or null
  bool page_ready = false;       // the page's listeners are installed
  // Which keys are down, by virtual-key code, for the "previous state" bit of key messages.
  std::array<bool, 256> key_down{};
  TPOINT pointer{};  // the pointer's last position, in screen (stage) pixels
  std::uintptr_t next_native = 1;
};
WebState& Web();

// TRUE when the page has its stage and canvas; the first call installs the page's listeners,
// which hand what happens to events.cpp.
bool PageReady();
extern "C" void InstallPageListeners();

// The screen's size in pixels: the browser's screen when the page may go full screen, else the
// stage (the part of the browser's window the page gives the canvas).
std::int32_t ScreenWidth();
std::int32_t ScreenHeight();

// Shows CURSOR over the canvas (a CSS cursor, or the picture of one from a file); null for the
// page's own.
void ShowCanvasCursor(HCURSOR cursor);

// Sizes the canvas's drawing buffer to WIDTH x HEIGHT and shows it fitted into the stage, as a
// full-screen window (scaled to fill the stage) or a framed one (at most its own size); both
// keep their proportions and are centred.
void ShowCanvas(std::int32_t width, std::int32_t height, bool full_screen);
