#pragma once
// The names the image button shares with the framework: its window class, the properties it
// keeps on each button window, and the prefix of its picture files.

#include <string>

// The window class of image buttons, registered by the framework at start-up.
inline constexpr const char* SZHOVERCLASS = "IMAGEBUTTON";

// Window properties of a button: its three picture contexts, its state and its hit-test region.
inline constexpr const char* NORMALBMP = "NORMALBITMAP";
inline constexpr const char* HOVERBMP = "HOVERBITMAP";
inline constexpr const char* PRESSBMP = "PRESSBITMAP";
inline constexpr const char* HOVERMODE = "HOVERMODEBYTE";
inline constexpr const char* BUTTONRGN = "HOVERBUTTONREGION";

// Put in front of every picture file name: BMPTYPE + "N.BMP", "H.BMP", "P.BMP". Empty at start;
// an application may set it to a directory or a full path prefix.
extern std::string BMPTYPE;
