#pragma once
// Cursors read from cursor files: a .cur or .ico file (the picture nearest the desktop's cursor
// size is shown) or an animated .ani file.

#include "window/platform/types.h"

// A cursor made from the file `file_name`; 0, with the reason kept (platform_error.h), for a
// file that cannot be read or is not a cursor, icon or animated-cursor file. The handle serves
// as an icon too (HICON): a window class's icon then shows the file's pictures. Loaded cursors
// live until the platform's state is reset.
HCURSOR LoadCursorFromFileA(const char* file_name);
