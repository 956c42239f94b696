#pragma once
// The framework's start values in one place: the program calls this first thing, and test
// fixtures call it to start each test from the state of a fresh program.

// Sets every window, input and frame-loop global of the framework to its start value: 0,
// false, empty or absent, except FORCEFPS = 1 (CRVVERSION is a constant).
void ResetFrameworkState();
