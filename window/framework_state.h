#pragma once
// The framework's shared state: its one window, its rendering context and the keyboard and
// mouse input. Plain globals, written and read on the program's one thread. The window
// procedure is the only writer of the input state.

#include <cstdint>

#include "support/checked_array.h"
#include "window/platform/types.h"

// A parameterless application procedure (frame procedure, menu hooks).
using CRVPROCEDURE = void (*)();
// A window-procedure-shaped hook for command messages.
using CRVINPUTCOMMAND = std::int32_t (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Window globals -------------------------------------------------------------------------
extern HWND HWINDOW;
extern HDC DCWINDOW;
extern HGLRC RCWINDOW;
extern std::int32_t SETTYPECURSOR;
extern std::int32_t SETTYPEICON;
extern const char* CURSORFILE;
extern const char* ICONFILE;
// The caller's title text itself, not a copy: it must outlive the window.
extern const char* SETTITLENAME;
extern std::int32_t WIDTH;
extern std::int32_t HEIGHT;
extern std::int32_t BITS;
extern bool FULLSCREEN;
extern bool ACTIVE;
extern std::int32_t PIXEL_FORMAT_FLAGS;
extern bool SHOWMENUBAR;
extern CRVPROCEDURE CREATEMENUBAR;
extern CRVPROCEDURE CREATEMOUSEMENU;
extern CRVINPUTCOMMAND GETINPUTCOMMAND;
// Called with every key-down message after the key's state is recorded (Escape excepted, which
// ends the program first); the application's per-key hook, or null for none. Bit 30 of the
// message's LPARAM is set when the key was already down (a held key repeating).
extern CRVINPUTCOMMAND GETKEYDOWN;
extern bool SHOWSTATUSBAR;
extern HWND HSTATUS;
extern HWND AWND;
extern CheckedArray<char, 0, 260, "FILENAME"> FILENAME;
extern CheckedArray<std::int32_t, 1, 20, "STATUSITEM"> STATUSITEM;
extern CheckedArray<std::int32_t, 1, 20, "EDGES"> EDGES;
extern std::int32_t MAXSTATUSITEM;
extern std::uint32_t START;
extern bool FOGONOFF;
extern std::uint32_t OBJNULL;
extern const char* const CRVVERSION;

// ---- Input state ----------------------------------------------------------------------------
// 32-bit booleans: true is stored with all bits set.
constexpr std::int32_t KEY_DOWN_VALUE = -1;
extern CheckedArray<std::int32_t, 0, 500, "SETKEY"> SETKEY;
extern std::int32_t SETMX;
extern std::int32_t SETMY;
extern std::int32_t SETOMX;
extern std::int32_t SETOMY;
extern bool LEFTMOUSEDOWN;
extern bool LEFTMOUSEDOWN2;
extern bool RIGHTMOUSEDOWN;
extern bool RIGHTMOUSEDOWN2;
extern bool MOUSEFREE;
extern std::int32_t XCOORD;
extern std::int32_t YCOORD;
extern std::int32_t ZCOORD;
extern float XROT;
extern float YROT;
extern float XROT2;
extern float YROT2;
extern float DEPTH;
extern float DEPTH2;
extern TPOINT MPOS;
extern std::int32_t MSPEED;
