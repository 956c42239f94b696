/*
 * Opens an X window with a current GL context on a virtual X server, and closes it again. The
 * display, window and context live in file-level variables, so there is one window at a time. A
 * failed open leaves in them what it had already created, and the close function copes with that
 * partial state.
 */
#include "tests/render/gl_test_window.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "tests/window/virtual_x_server.h"

namespace {
Display* display = nullptr;
Window window = 0;
GLXContext context = nullptr;

bool Fail(std::string* error, const char* what) {
  *error = what;
  return false;
}
}  // namespace

bool OpenGlTestWindow(int width, int height, std::string* error) {
  // The program's own server, started once and stopped when the program ends.
  static const VirtualXServer server("1024x768x24", "-noreset");
  // A usable display name has at least a colon and a digit, as in ":5".
  if (server.display().size() < 2)
    return Fail(error, "Xvfb did not report a display (is the xvfb package installed?)");
  // XOpenDisplay(nullptr) reads DISPLAY, so this must come first; the 1 replaces an inherited
  // value.
  setenv("DISPLAY", server.display().c_str(), 1);
  display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail(error, "cannot open the virtual X display");
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 16, None};
  XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
  if (visual == nullptr) return Fail(error, "no RGBA double-buffered visual with depth");
  const Window root = RootWindow(display, visual->screen);
  XSetWindowAttributes window_attributes{};
  // The chosen visual may differ from the root's, and X then rejects a window without a colormap
  // made for that visual.
  window_attributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
  window = XCreateWindow(display, root, 0, 0, static_cast<unsigned>(width),
                         static_cast<unsigned>(height), 0, visual->depth, InputOutput,
                         visual->visual, CWColormap, &window_attributes);
  XMapWindow(display, window);
  context = glXCreateContext(display, visual, nullptr, True);
  XFree(visual);
  if (context == nullptr) return Fail(error, "glXCreateContext failed");
  if (!glXMakeCurrent(display, window, context)) return Fail(error, "glXMakeCurrent failed");
  return true;
}

void CloseGlTestWindow() {
  // Nothing was opened, or it is closed already.
  if (display == nullptr) return;
  // Releases the context first, as a current one would only be marked for destruction.
  glXMakeCurrent(display, None, nullptr);
  if (context != nullptr) glXDestroyContext(display, context);
  if (window != 0) XDestroyWindow(display, window);
  XCloseDisplay(display);
  display = nullptr;
  window = 0;
  context = nullptr;
}
