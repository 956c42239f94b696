#pragma once
// Device contexts, pixel formats and OpenGL rendering contexts of windows.

#include "window/platform/types.h"
#include "window/platform/window_painting.h"  // GetDC, ReleaseDC

struct PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_STEREO = 0x00000002;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
constexpr DWORD PFD_GENERIC_ACCELERATED = 0x00001000;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

// The number (from 1) of the usable format closest to the request; a request the server cannot
// meet exactly gets the nearest format. 0 only when the server offers no usable format.
std::int32_t ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
// Describes format `format`; returns the number of formats (0 for none or a bad context).
std::int32_t DescribePixelFormat(HDC dc, std::int32_t format, UINT size,
                                 PIXELFORMATDESCRIPTOR* description);
// Sets the window's format once; FALSE for an unknown format or a second attempt.
BOOL SetPixelFormat(HDC dc, std::int32_t format, const PIXELFORMATDESCRIPTOR* request);
std::int32_t GetPixelFormat(HDC dc);
// A rendering context for the window's pixel format; 0 without one.
HGLRC wglCreateContext(HDC dc);
// Makes the context current on this thread (a null context releases the current one).
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
HGLRC wglGetCurrentContext();
// Shows the back buffer.
BOOL SwapBuffers(HDC dc);
