#pragma once
// Stops the program on a broken limit (an index outside its array, an integer overflow) or a
// broken precondition. These are programming errors, not user errors: the message names what
// broke and the program aborts so that a debugger or a sanitizer shows where.

// The one way out: "fatal: <message>" on standard error, then abort.
[[noreturn, gnu::format(printf, 1, 2)]] void Fatal(const char* format, ...);

[[noreturn]] void FatalIndexOutOfRange(const char* array_name, long long index, long long low,
                                       long long high);
// A value outside the range a routine accepts.
[[noreturn]] void FatalValueOutOfRange(const char* what, long long value, long long low,
                                       long long high);
[[noreturn]] void FatalIntegerOverflow(const char* operation, long long a, long long b);
