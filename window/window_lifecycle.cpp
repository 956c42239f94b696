/*
 * Sets up and takes down a native window with an OpenGL context, keeping its handles and settings
 * in shared globals. OGLWINDOWSETTING stores the cursor and icon choice that WINDOWREGISTER reads,
 * so it must run before CREATEOGLWINDOW to affect the window class. CREATEOGLWINDOW then registers
 * the class, creates the window, adds the optional menu and status bar and attaches the context. A
 * failed registration, creation or context step goes to THROWERROR, which does not return.
 * DELETEOGLWINDOW releases the context, the device context and the window, in that order.
 */
#include "window/window_lifecycle.h"

#include <GL/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "imagebutton/hover_button.h"
#include "render/vertex_recording.h"
#include "support/checked_int.h"
#include "window/framework_state.h"
#include "window/platform/gl_context.h"
#include "window/platform/message_box.h"
#include "window/platform/message_queue.h"
#include "window/platform/mouse.h"
#include "window/platform/platform_error.h"
#include "window/platform/platform_window.h"
#include "window/platform/status_bar.h"
#include "window/platform/system_metrics.h"
#include "window/platform/tick_count.h"
#include "window/platform/window_class.h"
#include "window/window_procedure.h"

namespace {

// WINDOWREGISTER and WINDOWCREATE must use the same class name, or creation finds no class.
constexpr const char* kClassName = "GLWindow";
// A change of width or height repaints the whole client area, not just the newly exposed strip.
constexpr UINT kClassStyle = CS_HREDRAW | CS_VREDRAW;

// A cursor or icon file that cannot be loaded must not end the program: the window keeps the
// system's own picture, and standard error says why.
void ReportFileFallback(const char* what, const char* file_name, const char* instead) {
  // A null file name prints as empty text, because passing null to %s is undefined.
  std::fprintf(stderr, "%s: the %s file \"%s\" could not be loaded, so the window shows %s (%s)\n",
               program_invocation_short_name, what, file_name != nullptr ? file_name : "", instead,
               PlatformLastError());
}

}  // namespace

// A null instance in these LoadCursorA calls selects the system's predefined cursors, which need
// no file and are shared, so nobody destroys them.
HCURSOR CursorForKind(std::int32_t type_cursor, const char* cursor_file) {
  switch (type_cursor) {
    case ARROW:
      return LoadCursorA(nullptr, IDC_ARROW);
    case IBEAM:
      return LoadCursorA(nullptr, IDC_IBEAM);
    case WAIT:
      return LoadCursorA(nullptr, IDC_WAIT);
    case CROSS:
      return LoadCursorA(nullptr, IDC_CROSS);
    case UPARROW:
      return LoadCursorA(nullptr, IDC_UPARROW);
    case SIZE:
      return LoadCursorA(nullptr, IDC_SIZE);
    case FILECURSOR:
      if (HCURSOR loaded = LoadCursorFromFileA(cursor_file)) return loaded;
      ReportFileFallback("cursor", cursor_file, "the arrow");
      return LoadCursorA(nullptr, IDC_ARROW);
    case SIZENWSE:
      return LoadCursorA(nullptr, IDC_SIZENWSE);
    case SIZENESW:
      return LoadCursorA(nullptr, IDC_SIZENESW);
    case SIZEWE:
      return LoadCursorA(nullptr, IDC_SIZEWE);
    case SIZENS:
      return LoadCursorA(nullptr, IDC_SIZENS);
    case SIZEALL:
      return LoadCursorA(nullptr, IDC_SIZEALL);
    case NOCURSOR:
      // This kind still shows a pointer: IDC_NO is the "not allowed" sign, not a hidden cursor.
      return LoadCursorA(nullptr, IDC_NO);
    case HAND:
      return LoadCursorA(nullptr, IDC_HAND);
    case APPSTARTING:
      return LoadCursorA(nullptr, IDC_APPSTARTING);
    case HELP:
      return LoadCursorA(nullptr, IDC_HELP);
    default:
      // Null leaves the window class without a cursor of its own; no message is written for an
      // unknown kind such as 0 or 17.
      return nullptr;
  }
}

HICON IconForKind(std::int32_t type_icon, const char* icon_file) {
  switch (type_icon) {
    case GENERIC:
      return LoadIconA(nullptr, IDI_APPLICATION);
    // The icon file goes through the cursor-file loader: a cursor handle is an icon handle.
    case FILEICON:
      if (HICON loaded = LoadCursorFromFileA(icon_file)) return loaded;
      ReportFileFallback("icon", icon_file, "the standard icon");
      return LoadIconA(nullptr, IDI_APPLICATION);
    default:
      return nullptr;
  }
}

void OGLWINDOWSETTING(std::int32_t type_cursor, const char* cursor_file, std::int32_t type_icon,
                      const char* icon_file) {
  if (MOUSEFREE) {
    // Free-mouse mode measures movement from the centre, so the cursor starts there: with WIDTH
    // 800 and HEIGHT 600 it goes to (400, 300).
    START = GetTickCount();
    SetCursorPos(CheckedDiv(WIDTH, 2), CheckedDiv(HEIGHT, 2));
  }
  FOGONOFF = true;
  SETTYPECURSOR = type_cursor;
  CURSORFILE = cursor_file;
  SETTYPEICON = type_icon;
  ICONFILE = icon_file;
  // Without a current context these GL calls do nothing and OBJNULL stays 0.
  OBJNULL = glGenLists(1);
  // Compiles an empty display list, so that calling OBJNULL is valid and draws nothing.
  glNewList(OBJNULL, GL_COMPILE);
  glEndList();
  GLVERT3FREMOVE = false;
  GLVERT3FENABLEEDIT = false;
}

bool CREATEOGLWINDOW(const char* app_name, std::int32_t app_width, std::int32_t app_height,
                     std::int32_t app_bits, bool app_fullscreen) {
  // These globals are set before the steps below because WINDOWCREATE reads WIDTH, HEIGHT and
  // FULLSCREEN, and WINDOWINIT reads BITS.
  SETTITLENAME = app_name;
  WIDTH = app_width;
  HEIGHT = app_height;
  BITS = app_bits;
  FULLSCREEN = app_fullscreen;
  if (!WINDOWREGISTER()) THROWERROR("Errore di registro per la rispettiva applicazione!");
  // GLWNDPROC already runs inside this call, so ACTIVE turns true before HWINDOW holds the handle.
  HWINDOW = WINDOWCREATE(app_name);
  if (SHOWMENUBAR && CREATEMENUBAR != nullptr) CREATEMENUBAR();
  // The status bar is optional: a null result is stored in HSTATUS and set-up goes on.
  if (SHOWSTATUSBAR) HSTATUS = CREATESTATUSBAR(HWINDOW);
  if (HWINDOW == nullptr)
    THROWERROR("Impossibile creare la finestra per la rispettiva applicazione!");
  if (!WINDOWINIT(HWINDOW)) THROWERROR("la rispettiva applicazione non è stata inizilizata!");
  return true;
}

// Fills in the window class from the stored cursor and icon choice. The result is false when
// registration fails, which CREATEOGLWINDOW treats as fatal.
bool WINDOWREGISTER() {
  WNDCLASSA window_class{};
  window_class.style = kClassStyle;
  window_class.lpfnWndProc = GLWNDPROC;
  window_class.cbClsExtra = 0;
  window_class.cbWndExtra = 0;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.hIcon = IconForKind(SETTYPEICON, ICONFILE);
  window_class.hCursor = CursorForKind(SETTYPECURSOR, CURSORFILE);
  // This brush belongs to the system and must not be deleted.
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszMenuName = nullptr;
  window_class.lpszClassName = kClassName;
  // The class atom is a 16-bit value, and zero means that registration failed.
  const bool registered = (RegisterClassA(&window_class) & 0xFFFF) != 0;

  // ---- Image-button class ----------------------------------------------------------------
  // Registered once; its outcome does not change the result.
  REGISTERHOVERBUTTONCLASS();

  return registered;
}

HWND WINDOWCREATE(const char* application_name) {
  if (FULLSCREEN) {
    // Full screen overwrites the requested size with the screen's, so later users of WIDTH and
    // HEIGHT, such as the free-mouse centring, see the real size.
    WIDTH = GetSystemMetrics(SM_CXSCREEN);
    HEIGHT = GetSystemMetrics(SM_CYSCREEN);
  }
  const DWORD style = FULLSCREEN ? FULLSCREEN_STYLE : WINDOWED_STYLE;
  // WIDTH and HEIGHT are the outer size here, so a caption and borders make the client area
  // smaller than that.
  HWND window =
      CreateWindowExA(0, kClassName, application_name, style, CW_USEDEFAULT, CW_USEDEFAULT, WIDTH,
                      HEIGHT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window != nullptr) {
    ShowWindow(window, SW_SHOWDEFAULT);
    // Sends the first paint straight to GLWNDPROC instead of waiting for the message loop.
    UpdateWindow(window);
  }
  return window;
}

// Chooses a pixel format, then creates the context and makes it current. The order matters: a
// context can be created only on a device context whose pixel format is set.
bool WINDOWINIT(HWND parent) {
  // 1 stands for no matching format and 2 for no context; a later failure replaces an earlier one,
  // and the caller learns only whether the value stayed 0.
  std::int32_t function_error = 0;
  // Held for as long as the context is in use; DELETEOGLWINDOW releases it.
  DCWINDOW = GetDC(parent);
  PIXELFORMATDESCRIPTOR request{};
  // The descriptor's bit counts are single bytes, so BITS keeps its low 8 bits: 32 stays 32, while
  // 256 would become 0.
  const auto bits = static_cast<BYTE>(BITS);
  request.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  request.nVersion = 1;
  request.dwFlags = static_cast<DWORD>(PIXEL_FORMAT_FLAGS) | PFD_DOUBLEBUFFER | PFD_STEREO |
                    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT |
                    PFD_GENERIC_ACCELERATED;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = bits;
  request.cAlphaBits = bits;
  request.cAccumBits = bits;
  request.cDepthBits = bits;
  request.cStencilBits = bits;
  request.cAuxBuffers = bits;
  request.iLayerType = 1;
  // The request is a wish: ChoosePixelFormat returns the closest format available, which may lack
  // some of the flags or depths asked for.
  const std::int32_t format = ChoosePixelFormat(DCWINDOW, &request);
  if (format == 0) function_error = 1;
  SetPixelFormat(DCWINDOW, format, &request);
  RCWINDOW = wglCreateContext(DCWINDOW);
  if (RCWINDOW == nullptr) function_error = 2;
  wglMakeCurrent(DCWINDOW, RCWINDOW);
  return function_error == 0;
}

HWND CREATESTATUSBAR(HWND parent) {
  // The whole buffer: the text, then zeros.
  constexpr const char kText[] = "Percorso file";
  // The text has 13 letters and a terminator, so sizeof is 14: positions 0 to 12 take letters and
  // later ones take zeros.
  for (int i = FILENAME.FIRST; i <= FILENAME.LAST; ++i)
    FILENAME[i] = i < static_cast<int>(sizeof kText) ? kText[i] : '\0';
  AWND = CreateStatusWindowA(static_cast<std::int32_t>(WS_CHILD | WS_VISIBLE), FILENAME.data(),
                             parent, STATUSBAR_ID);
  if (AWND != nullptr) {
    // SB_SETPARTS expects an array of right edges, not widths, measured from the bar's left side;
    // an edge of -1 extends that part to the window's border.
    for (int i = 1; i <= MAXSTATUSITEM; ++i) EDGES[i] = STATUSITEM[i];
    SendMessageA(AWND, SB_SETPARTS, static_cast<WPARAM>(MAXSTATUSITEM),
                 reinterpret_cast<LPARAM>(EDGES.data()));
  }
  return AWND;
}

void POSITIONWINDOW(std::int32_t x, std::int32_t y) {
  const RECT rr{CheckedDiv(WIDTH, HEIGHT), CheckedDiv(HEIGHT, WIDTH), WIDTH, HEIGHT};
  SetWindowPos(HWINDOW, HWND_TOP, x, y, CheckedSub(rr.right, rr.left),
               CheckedSub(rr.bottom, rr.top), 0);
}

void DELETEOGLWINDOW() {
  // The context is detached before it is deleted, and the device context is released while its
  // window still exists. DestroyWindow comes last and sends WM_DESTROY, so GLWNDPROC clears ACTIVE
  // and posts the quit message.
  wglMakeCurrent(DCWINDOW, nullptr);
  wglDeleteContext(RCWINDOW);
  ReleaseDC(HWINDOW, DCWINDOW);
  DestroyWindow(HWINDOW);
}

void THROWERROR(const char* error_message) {
  // Standard error too, so that a run without a display, or one watched from a terminal or a
  // test, still says why it stopped.
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error_message);
  // With the platform's reason for the failure, when it gave one.
  if (PlatformLastError()[0] != '\0')
    std::fprintf(stderr, "%s: reason: %s\n", program_invocation_short_name, PlatformLastError());
  // The text is flushed before the message box, which waits for the user and would otherwise hold
  // it back.
  std::fflush(stderr);
  MessageBoxA(nullptr, error_message, "Error", MB_OK);
  // A fatal set-up failure is not a success: the exit code is 1.
  std::exit(1);
}
