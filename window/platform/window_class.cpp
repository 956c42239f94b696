// Window classes, the system cursors, the standard icon and the brushes windows paint with.

#include "window/platform/window_class.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "window/platform/x11_internal.h"

struct PlatformCursor {
  std::uintptr_t id;
  unsigned int shape;  // X cursor font glyph
  Cursor x_cursor;     // created on first use
};

struct PlatformIcon {
  std::uintptr_t id;
};

struct PlatformBrush {
  unsigned long rgb;
  bool hollow;
};

struct PlatformInstance {
  int unused;
};

namespace {

struct RegisteredClass {
  std::string name;
  std::string menu_name;
  WNDCLASSEXA info;
  ATOM atom;
};
std::vector<RegisteredClass> g_classes;
ATOM g_next_atom = 0xC000;  // class identifiers live in the upper range, as registered atoms do

PlatformInstance g_instance{};

// Each system cursor and the X cursor-font glyph that looks like it.
std::array<PlatformCursor, 15> g_cursors{{
    {IDC_ARROW, XC_left_ptr, 0},
    {IDC_IBEAM, XC_xterm, 0},
    {IDC_WAIT, XC_watch, 0},
    {IDC_CROSS, XC_crosshair, 0},
    {IDC_UPARROW, XC_sb_up_arrow, 0},
    {IDC_SIZE, XC_fleur, 0},
    {IDC_SIZENWSE, XC_bottom_right_corner, 0},
    {IDC_SIZENESW, XC_bottom_left_corner, 0},
    {IDC_SIZEWE, XC_sb_h_double_arrow, 0},
    {IDC_SIZENS, XC_sb_v_double_arrow, 0},
    {IDC_SIZEALL, XC_fleur, 0},
    {IDC_NO, XC_circle, 0},
    {IDC_HAND, XC_hand2, 0},
    {IDC_APPSTARTING, XC_watch, 0},
    {IDC_HELP, XC_question_arrow, 0},
}};

PlatformIcon g_application_icon{IDI_APPLICATION};

PlatformBrush g_button_face{0xF0F0F0, false};
PlatformBrush g_white{0xFFFFFF, false};
PlatformBrush g_black{0x000000, false};
PlatformBrush g_hollow{0, true};

ATOM Register(const WNDCLASSEXA& info) {
  if (info.lpszClassName == nullptr || info.lpszClassName[0] == '\0') return 0;
  if (info.lpfnWndProc == nullptr) return 0;
  if (FindClass(info.lpszClassName) != nullptr) return 0;
  RegisteredClass entry{info.lpszClassName, info.lpszMenuName ? info.lpszMenuName : "", info,
                        g_next_atom++};
  g_classes.push_back(entry);
  // Keep the names alive with the record, not with the caller.
  RegisteredClass& stored = g_classes.back();
  stored.info.lpszClassName = nullptr;
  stored.info.lpszMenuName = nullptr;
  return stored.atom;
}

}  // namespace

const WNDCLASSEXA* FindClass(const char* class_name) {
  if (class_name == nullptr) return nullptr;
  for (RegisteredClass& entry : g_classes) {
    if (strcasecmp(entry.name.c_str(), class_name) == 0) {
      entry.info.lpszClassName = entry.name.c_str();
      entry.info.lpszMenuName = entry.menu_name.empty() ? nullptr : entry.menu_name.c_str();
      return &entry.info;
    }
  }
  return nullptr;
}

ATOM RegisterClassA(const WNDCLASSA* window_class) {
  if (window_class == nullptr) return 0;
  WNDCLASSEXA info{
      sizeof(WNDCLASSEXA),        window_class->style,         window_class->lpfnWndProc,
      window_class->cbClsExtra,   window_class->cbWndExtra,    window_class->hInstance,
      window_class->hIcon,        window_class->hCursor,       window_class->hbrBackground,
      window_class->lpszMenuName, window_class->lpszClassName, nullptr};
  return Register(info);
}

ATOM RegisterClassExA(const WNDCLASSEXA* window_class) {
  if (window_class == nullptr || window_class->cbSize != sizeof(WNDCLASSEXA)) return 0;
  return Register(*window_class);
}

BOOL UnregisterClassA(const char* class_name, HINSTANCE) {
  const WNDCLASSEXA* found = FindClass(class_name);
  if (found == nullptr) return 0;
  for (std::size_t i = 0; i < WindowCount(); ++i) {
    HWND window = WindowAt(i);
    if (window->alive && window->procedure == found->lpfnWndProc) return 0;
  }
  for (auto entry = g_classes.begin(); entry != g_classes.end(); ++entry) {
    if (&entry->info == found) {
      g_classes.erase(entry);
      return 1;
    }
  }
  return 0;
}

BOOL GetClassInfoExA(HINSTANCE, const char* class_name, WNDCLASSEXA* info) {
  const WNDCLASSEXA* found = FindClass(class_name);
  if (found == nullptr || info == nullptr) return 0;
  *info = *found;
  return 1;
}

HINSTANCE GetModuleHandleA(const char* module_name) {
  return module_name == nullptr ? &g_instance : nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, std::uintptr_t cursor_id) {
  if (instance != nullptr) return nullptr;
  for (PlatformCursor& cursor : g_cursors)
    if (cursor.id == cursor_id) return &cursor;
  return nullptr;
}

HCURSOR LoadCursorFromFileA(const char*) {
  return &g_cursors[0];
}

HICON LoadIconA(HINSTANCE instance, std::uintptr_t icon_id) {
  if (instance != nullptr || icon_id != IDI_APPLICATION) return nullptr;
  return &g_application_icon;
}

HBRUSH GetSysColorBrush(std::int32_t color_index) {
  return color_index == COLOR_BTNFACE ? &g_button_face : nullptr;
}

HGDIOBJ GetStockObject(std::int32_t object) {
  switch (object) {
    case WHITE_BRUSH:
      return &g_white;
    case BLACK_BRUSH:
      return &g_black;
    case NULL_BRUSH:
      return &g_hollow;
    default:
      return nullptr;
  }
}

Cursor XCursorFor(HCURSOR cursor) {
  Display* display = PlatformDisplay();
  if (cursor == nullptr || display == nullptr) return None;
  if (cursor->x_cursor == None) cursor->x_cursor = XCreateFontCursor(display, cursor->shape);
  return cursor->x_cursor;
}

unsigned long PixelForBrush(HBRUSH brush) {
  Display* display = PlatformDisplay();
  const unsigned long rgb = brush != nullptr ? brush->rgb : 0xF0F0F0;
  if (display == nullptr) return 0;
  XColor color{};
  color.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
  color.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
  color.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
  color.flags = DoRed | DoGreen | DoBlue;
  const int screen = DefaultScreen(display);
  if (XAllocColor(display, DefaultColormap(display, screen), &color) == 0)
    return WhitePixel(display, screen);
  return color.pixel;
}

void SetStandardIcon(Window xid) {
  Display* display = PlatformDisplay();
  if (display == nullptr) return;
  // A 16 x 16 picture of a small window: blue caption over a white client area, dark edge.
  constexpr int kSize = 16;
  std::array<long, 2 + kSize * kSize> data{};
  data[0] = kSize;
  data[1] = kSize;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      unsigned long argb;
      if (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1)
        argb = 0xFF202020;
      else if (y < 4)
        argb = 0xFF2050C0;
      else
        argb = 0xFFFFFFFF;
      data[2 + y * kSize + x] = static_cast<long>(argb);
    }
  }
  XChangeProperty(display, xid, Atoms().net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
}
