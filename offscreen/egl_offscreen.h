#pragma once
// A desktop OpenGL context that draws into a pbuffer of its own, through EGL on Mesa, with no
// window and no X server: Mesa's surfaceless platform, or the first EGL device when that
// platform is missing.

#include <cstdint>
#include <string>

// Makes a WIDTH x HEIGHT off-screen picture with a current GL context. Returns false with the
// reason in *error.
bool OpenOffscreenGl(int width, int height, std::string* error);
void CloseOffscreenGl();

// A program that draws from several threads, one at a time, lets the context go after drawing
// (ReleaseOffscreenGl: current on no thread) and makes it current on the drawing thread first
// (UseOffscreenGl, false with the reason in *error when none is open or it cannot be made
// current).
bool UseOffscreenGl(std::string* error);
void ReleaseOffscreenGl();

// The picture as 8-bit RGBA rows, bottom row first (GL's order), into a buffer of
// WIDTH * HEIGHT * 4 bytes. Waits until drawing has finished.
void ReadOffscreenPixels(int width, int height, std::uint8_t* rgba);

// The GL renderer's name, for messages and benchmarks.
std::string OffscreenRendererName();
