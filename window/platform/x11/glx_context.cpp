// Device contexts, pixel formats and rendering contexts on GLX.

#include <GL/glx.h>

#include <vector>

#include "window/platform/gl_context.h"
#include "window/platform/native_window.h"
#include "window/platform/platform_error.h"
#include "window/platform/x11/internal.h"

namespace {

// Maps pixel format numbers and context handles onto GLX. A format number is an index into the
// cached list plus one, so the list must keep its order once numbers are handed out. The usual
// path is ChoosePixelFormat, SetPixelFormat, wglCreateContext, wglMakeCurrent and then
// SwapBuffers, with the device context carrying the chosen number between the steps. The platform
// state records the current context and its window, and the release functions at the end use that
// record to detach GLX before a window or context goes.
int Attribute(Display* display, GLXFBConfig config, int attribute) {
  int value = 0;
  glXGetFBConfigAttrib(display, config, attribute, &value);
  return value;
}

// The server's usable formats, numbered from 1 in this order; read once.
const std::vector<GLXFBConfig>& Formats(Display* display) {
  std::vector<GLXFBConfig>& formats = X11().formats;
  if (X11().formats_read) return formats;
  // Set before the query, so a server without GLX is asked once and later calls get the same empty
  // list.
  X11().formats_read = true;
  int error_base = 0, event_base = 0;
  if (!glXQueryExtension(display, &error_base, &event_base)) {
    SetPlatformError("the X server has no GLX extension");
    return formats;
  }
  int count = 0;
  GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count);
  for (int i = 0; i < count; ++i) {
    GLXFBConfig config = configs[i];
    if (!(Attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT)) continue;
    if (!(Attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT)) continue;
    if (!Attribute(display, config, GLX_X_RENDERABLE)) continue;
    // A format without a visual cannot serve an X window. Leaving these out also means that 0 from
    // WindowVisual matches nothing in the list.
    if (Attribute(display, config, GLX_VISUAL_ID) == 0) continue;
    formats.push_back(config);
  }
  // Frees the array alone; the config handles copied from it stay valid.
  if (configs != nullptr) XFree(configs);
  return formats;
}

// How far a format is from the request: what it lacks costs more than what it has in excess,
// and the buffering mode counts most, then colour, then the other buffers.
long Distance(Display* display, GLXFBConfig config, const PIXELFORMATDESCRIPTOR& request) {
  // For 24 colour bits wanted, a format with 16 costs 8 * 1000 = 8000 and one with 32 costs 8 *
  // 100 = 800, so the richer format wins.
  auto gap = [](int have, int want, long short_weight, long excess_weight) {
    return have < want ? (want - have) * short_weight : (have - want) * excess_weight;
  };
  long distance = 0;
  const bool double_buffer = Attribute(display, config, GLX_DOUBLEBUFFER) != 0;
  // Larger than the colour penalty can get for a shortfall, as a request of at most 255 bits adds
  // at most 255000.
  if (double_buffer != ((request.dwFlags & PFD_DOUBLEBUFFER) != 0)) distance += 10000000;
  const bool stereo = Attribute(display, config, GLX_STEREO) != 0;
  if (stereo != ((request.dwFlags & PFD_STEREO) != 0)) distance += 1000000;
  if (Attribute(display, config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG) distance += 500000;
  if (Attribute(display, config, GLX_SAMPLES) > 0) distance += 100000;
  distance += gap(Attribute(display, config, GLX_BUFFER_SIZE), request.cColorBits, 1000, 100);
  distance += gap(Attribute(display, config, GLX_ALPHA_SIZE), request.cAlphaBits, 300, 30);
  distance += gap(Attribute(display, config, GLX_DEPTH_SIZE), request.cDepthBits, 300, 30);
  distance += gap(Attribute(display, config, GLX_STENCIL_SIZE), request.cStencilBits, 30, 3);
  // The request gives one total for the accumulation buffer, while GLX reports it by channel.
  const int accum = Attribute(display, config, GLX_ACCUM_RED_SIZE) +
                    Attribute(display, config, GLX_ACCUM_GREEN_SIZE) +
                    Attribute(display, config, GLX_ACCUM_BLUE_SIZE) +
                    Attribute(display, config, GLX_ACCUM_ALPHA_SIZE);
  distance += gap(accum, request.cAccumBits, 3, 1);
  distance += gap(Attribute(display, config, GLX_AUX_BUFFERS), request.cAuxBuffers, 3, 1);
  return distance;
}

bool LiveDC(HDC dc) {
  return dc != nullptr && IsLiveWindow(dc->window);
}

// The attributes start zeroed, so a failed query leaves a null visual and the result is 0.
VisualID WindowVisual(Display* display, HWND window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, XidOf(window), &attributes);
  return attributes.visual != nullptr ? XVisualIDFromVisual(attributes.visual) : 0;
}

// Compares addresses before touching the handle, so a pointer that is not one of the slots in use
// is refused without being read.
bool LiveContext(HGLRC context) {
  const PlatformState& state = Platform();
  for (std::size_t i = 0; i < state.gl_context_count; ++i)
    if (&state.gl_contexts[i] == context) return context->alive;
  return false;
}

GLXContext GlxOf(HGLRC context) {
  return static_cast<GLXContext>(context->native);
}

}  // namespace

// Returns the number of the closest format by Distance among those with the window's visual, or 0
// when there is none.
std::int32_t ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  Display* display = PlatformDisplay();
  if (display == nullptr || !LiveDC(dc) || request == nullptr) return 0;
  const std::vector<GLXFBConfig>& formats = Formats(display);
  // A window's visual is fixed when X creates it, so only formats of that visual can serve it.
  const VisualID visual = WindowVisual(display, dc->window);
  std::int32_t best = 0;
  long best_distance = 0;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (static_cast<VisualID>(Attribute(display, formats[i], GLX_VISUAL_ID)) != visual) continue;
    const long distance = Distance(display, formats[i], *request);
    // `best == 0` admits the first candidate. The strict comparison then keeps the lowest number
    // among equals, so the choice is stable.
    if (best == 0 || distance < best_distance) {
      best = static_cast<std::int32_t>(i + 1);
      best_distance = distance;
    }
  }
  // Without any format the reason is already kept (no GLX on the server).
  if (best == 0 && !formats.empty())
    SetPlatformError("ChoosePixelFormat: no usable format for the window's visual");
  return best;
}

std::int32_t DescribePixelFormat(HDC dc, std::int32_t format, UINT size,
                                 PIXELFORMATDESCRIPTOR* description) {
  Display* display = PlatformDisplay();
  if (display == nullptr || !LiveDC(dc)) return 0;
  const std::vector<GLXFBConfig>& formats = Formats(display);
  const auto count = static_cast<std::int32_t>(formats.size());
  // Without room for a description the call still answers with the highest format number, which
  // lets a caller ask for the count alone.
  if (description == nullptr || size < sizeof(PIXELFORMATDESCRIPTOR)) return count;
  // Valid numbers run from 1 to `count`; the index below relies on this.
  if (format < 1 || format > count) return 0;
  GLXFBConfig config = formats[static_cast<std::size_t>(format - 1)];
  auto byte = [&](int attribute) {
    return static_cast<BYTE>(Attribute(display, config, attribute));
  };
  PIXELFORMATDESCRIPTOR d{};
  d.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  d.nVersion = 1;
  d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
  if (Attribute(display, config, GLX_DOUBLEBUFFER)) d.dwFlags |= PFD_DOUBLEBUFFER;
  if (Attribute(display, config, GLX_STEREO)) d.dwFlags |= PFD_STEREO;
  d.iPixelType = PFD_TYPE_RGBA;
  d.cColorBits = byte(GLX_BUFFER_SIZE);
  d.cRedBits = byte(GLX_RED_SIZE);
  d.cGreenBits = byte(GLX_GREEN_SIZE);
  d.cBlueBits = byte(GLX_BLUE_SIZE);
  d.cAlphaBits = byte(GLX_ALPHA_SIZE);
  d.cAccumRedBits = byte(GLX_ACCUM_RED_SIZE);
  d.cAccumGreenBits = byte(GLX_ACCUM_GREEN_SIZE);
  d.cAccumBlueBits = byte(GLX_ACCUM_BLUE_SIZE);
  d.cAccumAlphaBits = byte(GLX_ACCUM_ALPHA_SIZE);
  // GLX has no single attribute for this total, so it is summed from the channels above.
  d.cAccumBits =
      static_cast<BYTE>(d.cAccumRedBits + d.cAccumGreenBits + d.cAccumBlueBits + d.cAccumAlphaBits);
  d.cDepthBits = byte(GLX_DEPTH_SIZE);
  d.cStencilBits = byte(GLX_STENCIL_SIZE);
  d.cAuxBuffers = byte(GLX_AUX_BUFFERS);
  d.iLayerType = PFD_MAIN_PLANE;
  *description = d;
  return count;
}

// The format number alone decides; the descriptor is ignored. A device context takes a format
// once: a second call returns 0, even with the same number.
BOOL SetPixelFormat(HDC dc, std::int32_t format, const PIXELFORMATDESCRIPTOR*) {
  Display* display = PlatformDisplay();
  if (display == nullptr || !LiveDC(dc) || dc->pixel_format != 0) return 0;
  const std::vector<GLXFBConfig>& formats = Formats(display);
  if (format < 1 || format > static_cast<std::int32_t>(formats.size())) return 0;
  GLXFBConfig config = formats[static_cast<std::size_t>(format - 1)];
  // Format numbers cover formats of other visuals too, so a number that did not come from
  // ChoosePixelFormat may not suit this window.
  if (static_cast<VisualID>(Attribute(display, config, GLX_VISUAL_ID)) !=
      WindowVisual(display, dc->window)) {
    SetPlatformError("SetPixelFormat: format %d is not of the window's visual", format);
    return 0;
  }
  dc->pixel_format = format;
  return 1;
}

std::int32_t GetPixelFormat(HDC dc) {
  return LiveDC(dc) ? dc->pixel_format : 0;
}

HGLRC wglCreateContext(HDC dc) {
  Display* display = PlatformDisplay();
  // Without a pixel format an earlier step failed and kept its reason.
  if (display == nullptr || !LiveDC(dc) || dc->pixel_format == 0) return nullptr;
  PlatformState& state = Platform();
  // wglDeleteContext does not lower this count, so a deleted context keeps its slot and its old
  // handle cannot come to mean a newer context.
  if (state.gl_context_count == kMaxGLContexts) {
    SetPlatformError("wglCreateContext: all %zu context slots are used", kMaxGLContexts);
    return nullptr;
  }
  // The subtraction is in range because SetPixelFormat stored a checked number and the list does
  // not change once read.
  GLXFBConfig config = Formats(display)[static_cast<std::size_t>(dc->pixel_format - 1)];
  XErrorTrap trap(display);
  GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  // Failed() has to run first: it waits for the server, whose error may arrive after the call has
  // already returned a context.
  if (trap.Failed("glXCreateNewContext") || context == nullptr) {
    if (context == nullptr && PlatformLastError()[0] == '\0')
      SetPlatformError("glXCreateNewContext: no context");
    return nullptr;
  }
  // The handle is the slot's own address, which is what LiveContext compares against. The slot is
  // taken only after creation succeeded.
  HGLRC handle = &state.gl_contexts[state.gl_context_count++];
  *handle = PlatformGLContext{context, true};
  return handle;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  Display* display = PlatformDisplay();
  if (display == nullptr) return 0;
  PlatformState& state = Platform();
  // A null context releases the current one; the device context is not looked at, so
  // wglDeleteContext can pass null for both.
  if (context == nullptr) {
    glXMakeCurrent(display, None, nullptr);
    state.current_context = nullptr;
    state.current_gl_window = nullptr;
    return 1;
  }
  if (!LiveDC(dc) || !LiveContext(context) || dc->pixel_format == 0) return 0;
  XErrorTrap trap(display);
  const Bool made_current = glXMakeCurrent(display, XidOf(dc->window), GlxOf(context));
  // The record below changes only on success, so a failure leaves the previous context and window
  // noted as current.
  if (trap.Failed("glXMakeCurrent") || !made_current) return 0;
  state.current_context = context;
  state.current_gl_window = dc->window;
  return 1;
}

BOOL wglDeleteContext(HGLRC context) {
  Display* display = PlatformDisplay();
  if (display == nullptr || !LiveContext(context)) return 0;
  // GLX puts off destroying a context that is still current, so it is released first.
  if (Platform().current_context == context) wglMakeCurrent(nullptr, nullptr);
  DestroyNativeGLContext(*context);
  return 1;
}

HGLRC wglGetCurrentContext() {
  return Platform().current_context;
}

BOOL SwapBuffers(HDC dc) {
  Display* display = PlatformDisplay();
  if (display == nullptr || !LiveDC(dc)) return 0;
  // Does not wait for the server: a protocol error here surfaces later through KeepXError, and the
  // call still returns 1.
  glXSwapBuffers(display, XidOf(dc->window));
  return 1;
}

void ReleaseGLFromWindow(HWND window) {
  // GLX must not draw into a window the server has destroyed: the context loses its drawable.
  if (Platform().current_gl_window == window) {
    Display* display = PlatformDisplay();
    if (display != nullptr) glXMakeCurrent(display, None, nullptr);
    // `current_context` is kept, so wglGetCurrentContext goes on returning the handle although
    // nothing is bound to draw into.
    Platform().current_gl_window = nullptr;
  }
}

void DestroyNativeGLContext(PlatformGLContext& context) {
  Display* display = PlatformDisplay();
  if (display == nullptr) return;
  // Repeats the release for callers that come here directly; after wglDeleteContext it finds
  // nothing to do.
  if (Platform().current_context == &context) {
    glXMakeCurrent(display, None, nullptr);
    Platform().current_context = nullptr;
    Platform().current_gl_window = nullptr;
  }
  glXDestroyContext(display, static_cast<GLXContext>(context.native));
  // From here on LiveContext refuses the handle, so a second delete returns 0 and does not reach
  // GLX.
  context.alive = false;
}
