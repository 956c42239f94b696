// Window classes, the system cursors, the standard icon and the brushes windows paint with.
// Cursors from files: cursor_from_file.cpp.

#include "window/platform/window_class.h"

#include <strings.h>

#include <array>

#include "window/platform/platform_error.h"
#include "window/platform/platform_state.h"

// Holds the registered window classes in the shared platform state, and the static objects whose
// addresses serve as handles for the system cursors, the application icon, the brushes and the
// program itself. Both registration calls end in Register, which checks a record, copies its names
// and numbers it. Registration, removal and queries find a class through FindClass, which ignores
// letter case. What FindClass returns points into the class table, so it holds only until a class
// is added or removed.
struct PlatformInstance {
  int unused;
};

namespace {

PlatformInstance g_instance{};

// With no pictures of its own, such a cursor is shown by its identifier: ShowClassCursor in
// web/window.cpp then picks a CSS shape.
PlatformIcon SystemCursor(std::uintptr_t id) {
  return PlatformIcon{id, 0, {}, 0};
}

// The system cursors; the window system draws each with a shape of its own.
std::array<PlatformIcon, 15> g_cursors{{
    SystemCursor(IDC_ARROW),
    SystemCursor(IDC_IBEAM),
    SystemCursor(IDC_WAIT),
    SystemCursor(IDC_CROSS),
    SystemCursor(IDC_UPARROW),
    SystemCursor(IDC_SIZE),
    SystemCursor(IDC_SIZENWSE),
    SystemCursor(IDC_SIZENESW),
    SystemCursor(IDC_SIZEWE),
    SystemCursor(IDC_SIZENS),
    SystemCursor(IDC_SIZEALL),
    SystemCursor(IDC_NO),
    SystemCursor(IDC_HAND),
    SystemCursor(IDC_APPSTARTING),
    SystemCursor(IDC_HELP),
}};

// IDI_APPLICATION has the same value as IDC_ARROW, 32512, so it goes in a member of its own and
// cursor_id stays 0.
PlatformIcon g_application_icon{0, IDI_APPLICATION, {}, 0};

PlatformBrush g_button_face{0xF0F0F0, false};
PlatformBrush g_white{0xFFFFFF, false};
PlatformBrush g_black{0x000000, false};
// Holds the same colour value as black; only the second member tells the two apart.
PlatformBrush g_hollow{0, true};

ATOM Register(const WNDCLASSEXA& info) {
  if (info.lpszClassName == nullptr || info.lpszClassName[0] == '\0') {
    SetPlatformError("RegisterClassA: the class has no name");
    return 0;
  }
  if (info.lpfnWndProc == nullptr) {
    SetPlatformError("RegisterClassA: the class \"%s\" has no procedure", info.lpszClassName);
    return 0;
  }
  if (FindClass(info.lpszClassName) != nullptr) {
    SetPlatformError("RegisterClassA: the class \"%s\" is already registered", info.lpszClassName);
    return 0;
  }
  // Reached only after every check has passed, so a refused class uses up no identifier.
  PlatformState& state = Platform();
  RegisteredClass entry{info.lpszClassName, info.lpszMenuName ? info.lpszMenuName : "", info,
                        state.next_atom++};
  state.classes.push_back(entry);
  // Keep the names alive with the record, not with the caller.
  RegisteredClass& stored = state.classes.back();
  // The caller's strings may go away after the call, and the record's own may move when the vector
  // grows, so no name pointer is stored; FindClass sets both at each lookup.
  stored.info.lpszClassName = nullptr;
  stored.info.lpszMenuName = nullptr;
  return stored.atom;
}

}  // namespace

const WNDCLASSEXA* FindClass(const char* class_name) {
  if (class_name == nullptr) return nullptr;
  for (RegisteredClass& entry : Platform().classes) {
    if (strcasecmp(entry.name.c_str(), class_name) == 0) {
      entry.info.lpszClassName = entry.name.c_str();
      // A menu name registered as null or as an empty string comes back as null either way.
      entry.info.lpszMenuName = entry.menu_name.empty() ? nullptr : entry.menu_name.c_str();
      return &entry.info;
    }
  }
  return nullptr;
}

ATOM RegisterClassA(const WNDCLASSA* window_class) {
  if (window_class == nullptr) return 0;
  // The initialisers follow the member order of WNDCLASSEXA; the plain record has no small icon,
  // hence the final null.
  WNDCLASSEXA info{
      sizeof(WNDCLASSEXA),        window_class->style,         window_class->lpfnWndProc,
      window_class->cbClsExtra,   window_class->cbWndExtra,    window_class->hInstance,
      window_class->hIcon,        window_class->hCursor,       window_class->hbrBackground,
      window_class->lpszMenuName, window_class->lpszClassName, nullptr};
  return Register(info);
}

ATOM RegisterClassExA(const WNDCLASSEXA* window_class) {
  // 48 is the record's size with 32-bit handles, which programs written for it put there.
  if (window_class == nullptr ||
      (window_class->cbSize != sizeof(WNDCLASSEXA) && window_class->cbSize != kWndClassEx32Size))
    return 0;
  return Register(*window_class);
}

BOOL UnregisterClassA(const char* class_name, HINSTANCE) {
  const WNDCLASSEXA* found = FindClass(class_name);
  if (found == nullptr) return 0;
  // Use is judged by the window procedure: while a live window has it, each class registered with
  // that procedure stays.
  for (std::size_t i = 0; i < WindowCount(); ++i) {
    HWND window = WindowAt(i);
    if (window->alive && window->procedure == found->lpfnWndProc) return 0;
  }
  std::vector<RegisteredClass>& classes = Platform().classes;
  for (auto entry = classes.begin(); entry != classes.end(); ++entry) {
    // FindClass returned the address of this very member, so comparing addresses finds the entry
    // without matching names again.
    if (&entry->info == found) {
      classes.erase(entry);
      return 1;
    }
  }
  return 0;
}

BOOL GetClassInfoExA(HINSTANCE, const char* class_name, WNDCLASSEXA* info) {
  const WNDCLASSEXA* found = FindClass(class_name);
  if (found == nullptr || info == nullptr) return 0;
  *info = *found;
  // The names in the copy still point into the class table and last no longer than its entry stays
  // in place.
  return 1;
}

HINSTANCE GetModuleHandleA(const char* module_name) {
  return module_name == nullptr ? &g_instance : nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, std::uintptr_t cursor_id) {
  if (instance != nullptr) return nullptr;
  // The handle is the address of the array's element, so loading the same identifier twice gives
  // the same handle.
  for (PlatformIcon& cursor : g_cursors)
    if (cursor.cursor_id == cursor_id) return &cursor;
  return nullptr;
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
