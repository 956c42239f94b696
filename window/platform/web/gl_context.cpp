// Device contexts, the one pixel format and the rendering context of the canvas: a WebGL 1
// context, drawn into through the fixed-function subset (window/platform/web/gl/).

#include <GL/gl.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "window/platform/gl_context.h"
#include "window/platform/native_window.h"
#include "window/platform/platform_error.h"
#include "window/platform/web/gl/webgl_output.h"
#include "window/platform/web/internal.h"

namespace {

// The canvas's one format: 32-bit colour with alpha, a 24-bit depth and an 8-bit stencil buffer,
// double-buffered (the page shows a frame when the program gives control back).
PIXELFORMATDESCRIPTOR TheFormat() {
  PIXELFORMATDESCRIPTOR d{};
  d.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  d.nVersion = 1;
  d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  d.iPixelType = PFD_TYPE_RGBA;
  d.cColorBits = 32;
  d.cRedBits = d.cGreenBits = d.cBlueBits = d.cAlphaBits = 8;
  d.cRedShift = 16;
  d.cGreenShift = 8;
  d.cBlueShift = 0;
  d.cAlphaShift = 24;
  d.cDepthBits = 24;
  d.cStencilBits = 8;
  d.iLayerType = PFD_MAIN_PLANE;
  return d;
}

bool LiveDC(HDC dc) {
  return dc != nullptr && IsLiveWindow(dc->window);
}

bool LiveContext(HGLRC context) {
  const PlatformState& state = Platform();
  for (std::size_t i = 0; i < state.gl_context_count; ++i)
    if (&state.gl_contexts[i] == context) return context->alive;
  return false;
}

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE WebGLOf(HGLRC context) {
  return static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context->native));
}

// The context the subset last started on: a context made current again keeps its state.
HGLRC started_on = nullptr;

}  // namespace

std::int32_t ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  if (!LiveDC(dc) || request == nullptr) return 0;
  if (dc->window != Web().canvas_window) {
    SetPlatformError("ChoosePixelFormat: only the canvas's window draws with GL");
    return 0;
  }
  return 1;
}

std::int32_t DescribePixelFormat(HDC dc, std::int32_t format, UINT size,
                                 PIXELFORMATDESCRIPTOR* description) {
  if (!LiveDC(dc)) return 0;
  if (description == nullptr || size < sizeof(PIXELFORMATDESCRIPTOR)) return 1;
  if (format != 1) return 0;
  *description = TheFormat();
  return 1;
}

BOOL SetPixelFormat(HDC dc, std::int32_t format, const PIXELFORMATDESCRIPTOR*) {
  if (!LiveDC(dc) || dc->pixel_format != 0 || format != 1) return 0;
  if (dc->window != Web().canvas_window) {
    SetPlatformError("SetPixelFormat: only the canvas's window draws with GL");
    return 0;
  }
  dc->pixel_format = format;
  return 1;
}

std::int32_t GetPixelFormat(HDC dc) {
  return LiveDC(dc) ? dc->pixel_format : 0;
}

HGLRC wglCreateContext(HDC dc) {
  // Without a pixel format an earlier step failed and kept its reason.
  if (!LiveDC(dc) || dc->pixel_format == 0) return nullptr;
  PlatformState& state = Platform();
  if (state.gl_context_count == kMaxGLContexts) {
    SetPlatformError("wglCreateContext: all %zu context slots are used", kMaxGLContexts);
    return nullptr;
  }
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  // An opaque picture as a window's, without multisampling, as the desktop's GL draws it.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) {
    SetPlatformError("wglCreateContext: the browser gives the canvas no WebGL context (%d)",
                     static_cast<int>(context));
    return nullptr;
  }
  HGLRC handle = &state.gl_contexts[state.gl_context_count++];
  *handle = PlatformGLContext{reinterpret_cast<void*>(static_cast<std::intptr_t>(context)), true};
  return handle;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  PlatformState& state = Platform();
  if (context == nullptr) {
    glFlush();
    emscripten_webgl_make_context_current(0);
    state.current_context = nullptr;
    state.current_gl_window = nullptr;
    return 1;
  }
  if (!LiveDC(dc) || !LiveContext(context) || dc->pixel_format == 0) return 0;
  if (emscripten_webgl_make_context_current(WebGLOf(context)) != EMSCRIPTEN_RESULT_SUCCESS) {
    SetPlatformError("wglMakeCurrent: the browser refused the canvas's WebGL context");
    return 0;
  }
  state.current_context = context;
  state.current_gl_window = dc->window;
  if (started_on != context) {
    StartWebGLOutput();
    started_on = context;
  }
  return 1;
}

BOOL wglDeleteContext(HGLRC context) {
  if (!LiveContext(context)) return 0;
  if (Platform().current_context == context) wglMakeCurrent(nullptr, nullptr);
  DestroyNativeGLContext(*context);
  return 1;
}

HGLRC wglGetCurrentContext() {
  return Platform().current_context;
}

BOOL SwapBuffers(HDC dc) {
  if (!LiveDC(dc)) return 0;
  // The frame is whole: it is drawn, and control goes back to the page, which shows it and runs
  // the listeners before the next frame begins.
  glFlush();
  emscripten_sleep(0);
  return 1;
}

void ReleaseGLFromWindow(HWND window) {
  if (Platform().current_gl_window == window) {
    glFlush();
    Platform().current_gl_window = nullptr;
  }
}

void DestroyNativeGLContext(PlatformGLContext& context) {
  if (Platform().current_context == &context) {
    emscripten_webgl_make_context_current(0);
    Platform().current_context = nullptr;
    Platform().current_gl_window = nullptr;
  }
  if (started_on == &context) started_on = nullptr;
  emscripten_webgl_destroy_context(
      static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context.native)));
  context.alive = false;
}
