#pragma once
// A private virtual X server for one test program: started on first use with the first free
// display number (Xvfb chooses it and reports it through a pipe), DISPLAY pointed at it, and
// stopped when the program ends.

#include <string>

// Starts the server if it is not running yet and returns its display name (":N"), or an empty
// string with the reason in *error.
std::string StartVirtualXServer(std::string* error);
