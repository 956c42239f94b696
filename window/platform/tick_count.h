#pragma once
// A millisecond clock that never goes backwards; it wraps after about 49.7 days.

#include "window/platform/types.h"

DWORD GetTickCount();
