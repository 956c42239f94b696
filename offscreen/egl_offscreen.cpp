/*
 * Opens a desktop OpenGL context that draws into an EGL pbuffer without a window system, and reads
 * the pixels back. The display, surface and context are shared by all functions here, so one
 * picture can be open at a time. OpenOffscreenGl makes them in that order and closes what it has
 * made when a step fails. ReleaseOffscreenGl and UseOffscreenGl detach the context and attach it
 * again without destroying it. Reading pixels or the renderer's name needs the context to be
 * current.
 */
#include "offscreen/egl_offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

namespace {
// Doubles as the sign that a picture is open: closing, using and releasing test this handle alone.
EGLDisplay display = EGL_NO_DISPLAY;
EGLSurface surface = EGL_NO_SURFACE;
EGLContext context = EGL_NO_CONTEXT;

bool Fail(std::string* error, const std::string& what) {
  // Read before anything else, because the EGL calls in CloseOffscreenGl would replace the code.
  const EGLint code = eglGetError();
  *error = what;
  // Some failures set no error, such as a search that matches no configuration; the message then
  // stands without a code.
  if (code != EGL_SUCCESS) {
    char text[32];
    std::snprintf(text, sizeof text, " (EGL error 0x%04X)", static_cast<unsigned>(code));
    *error += text;
  }
  CloseOffscreenGl();
  return false;
}

// Finds whole names only: a hit must start the list or follow a space, and end at a space or the
// list's end. So EGL_A is not found in "EGL_AB EGL_B", where a plain strstr would succeed.
bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(name);
  for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name))
    if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
  return false;
}

// Mesa's surfaceless platform needs no window system at all; an EGL device (a GPU or Mesa's
// software device) is the other way to a display without one.
EGLDisplay OpenHeadlessDisplay() {
  // Asked without a display, this lists what the EGL library itself supports. It is null when the
  // library cannot answer, which HasExtension treats as an empty list.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(client, "EGL_MESA_platform_surfaceless")) {
    const EGLDisplay d =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) return d;
  }
  if (HasExtension(client, "EGL_EXT_device_enumeration") &&
      HasExtension(client, "EGL_EXT_platform_device")) {
    auto query_devices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    // Looks at no more than eight devices and takes the first whose display initialises.
    if (query_devices != nullptr && query_devices(8, devices, &count)) {
      for (EGLint i = 0; i < count; ++i) {
        const EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        EGLint major = 0, minor = 0;
        if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) return d;
      }
    }
  }
  return EGL_NO_DISPLAY;
}
}  // namespace

// Expects no picture to be open, since the shared handles are overwritten, and `error` must not be
// null because failures write through it. On success the context is current on the calling thread.
bool OpenOffscreenGl(int width, int height, std::string* error) {
  display = OpenHeadlessDisplay();
  if (display == EGL_NO_DISPLAY)
    return Fail(error,
                "no EGL display without a window system (is Mesa's libegl-mesa0 installed?)");
  // The demo's window asks for 32-bit colour and depth: 8 bits per channel, and a depth buffer.
  const EGLint config_attributes[] = {EGL_SURFACE_TYPE,
                                      EGL_PBUFFER_BIT,
                                      EGL_RENDERABLE_TYPE,
                                      EGL_OPENGL_BIT,
                                      EGL_RED_SIZE,
                                      8,
                                      EGL_GREEN_SIZE,
                                      8,
                                      EGL_BLUE_SIZE,
                                      8,
                                      EGL_ALPHA_SIZE,
                                      8,
                                      EGL_DEPTH_SIZE,
                                      24,
                                      EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed and still find nothing, so the count is tested too.
  if (!eglChooseConfig(display, config_attributes, &config, 1, &count) || count < 1)
    return Fail(error, "no EGL configuration for an 8-bit RGBA desktop GL pbuffer with depth");
  EGLint max_width = 0, max_height = 0;
  eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_WIDTH, &max_width);
  eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_HEIGHT, &max_height);
  // The limits start at 0, so a failed query refuses any positive size. No EGL call has failed
  // when a size is too large, so the message is built here without an error code.
  if (width > max_width || height > max_height) {
    *error = "the GL driver draws off screen at most " + std::to_string(max_width) + "x" +
             std::to_string(max_height) + " pixels, not " + std::to_string(width) + "x" +
             std::to_string(height);
    CloseOffscreenGl();
    return false;
  }
  const EGLint surface_attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  surface = eglCreatePbufferSurface(display, config, surface_attributes);
  if (surface == EGL_NO_SURFACE) return Fail(error, "cannot make an off-screen GL picture");
  // The drawing code is desktop OpenGL 1.1 fixed function, not OpenGL ES.
  if (!eglBindAPI(EGL_OPENGL_API)) return Fail(error, "EGL offers no desktop OpenGL");
  // The context is made for the API bound on this thread, so the binding has to come first.
  context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT) return Fail(error, "cannot make a desktop OpenGL context");
  if (!eglMakeCurrent(display, surface, surface, context))
    return Fail(error, "cannot make the off-screen GL context current");
  return true;
}

// Can be called at any stage of opening, and again after closing, because each handle is checked
// and then reset. The context is detached first, since EGL puts off destroying a context or
// surface that is still current.
void CloseOffscreenGl() {
  if (display == EGL_NO_DISPLAY) return;
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
  if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
  eglTerminate(display);
  display = EGL_NO_DISPLAY;
  surface = EGL_NO_SURFACE;
  context = EGL_NO_CONTEXT;
}

bool UseOffscreenGl(std::string* error) {
  if (display == EGL_NO_DISPLAY) {
    *error = "no off-screen GL picture is open";
    return false;
  }
  // A failure here does not go through Fail, which would close the picture; it stays open and the
  // call can be tried again.
  if (eglMakeCurrent(display, surface, surface, context)) return true;
  *error = "cannot make the off-screen GL context current";
  const EGLint code = eglGetError();
  char text[32];
  std::snprintf(text, sizeof text, " (EGL error 0x%04X)", static_cast<unsigned>(code));
  *error += text;
  return false;
}

// Leaves the picture and its context alive but current nowhere on this thread, so another thread
// can take them up with UseOffscreenGl.
void ReleaseOffscreenGl() {
  if (display != EGL_NO_DISPLAY)
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// The buffer must hold width * height * 4 bytes, and OpenGL delivers the bottom row first. A 3 by
// 2 picture fills 24 bytes, the first 12 of them the lower row.
void ReadOffscreenPixels(int width, int height, std::uint8_t* rgba) {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

std::string OffscreenRendererName() {
  // Null when no context is current, which would be invalid for building a std::string.
  const GLubyte* name = glGetString(GL_RENDERER);
  return name == nullptr ? "" : reinterpret_cast<const char*>(name);
}
