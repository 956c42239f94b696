#pragma once
// Why the last platform call that failed failed. Platform calls report failure as the services
// they stand for do (0 or a null handle) and say nothing to the user; the reason is kept here,
// for tests and for the framework's own fatal messages.

#include <cstddef>

// The last reason, "" when no call has failed since the last clear.
const char* PlatformLastError();
void ClearPlatformError();
// Keeps a printf-style reason (cut to a fixed length; no allocation).
[[gnu::format(printf, 1, 2)]] void SetPlatformError(const char* format, ...);
