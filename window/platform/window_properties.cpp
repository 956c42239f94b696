// Window properties, kept in the window's record and forgotten when it is destroyed.

#include "window/platform/window_properties.h"

#include <algorithm>
#include <cstring>

#include "window/platform/platform_state.h"

namespace {

// Keeps named values in a list on the window record and finds them by a linear search that returns
// the first match or end(). The search dereferences the handle unchecked, so the three public
// calls test IsLiveWindow first.
std::vector<WindowProperty>::iterator Find(HWND window, const char* name) {
  return std::find_if(window->properties.begin(), window->properties.end(),
                      [name](const WindowProperty& p) { return p.name == name; });
}

}  // namespace

BOOL SetPropA(HWND window, const char* name, HANDLE value) {
  if (!IsLiveWindow(window) || name == nullptr || *name == '\0') return 0;
  // Replacing the value in place keeps names unique, so RemovePropA has just one entry to erase.
  const auto found = Find(window, name);
  if (found != window->properties.end())
    found->value = value;
  else
    window->properties.push_back(WindowProperty{name, value});
  return 1;
}

HANDLE GetPropA(HWND window, const char* name) {
  if (!IsLiveWindow(window) || name == nullptr) return nullptr;
  const auto found = Find(window, name);
  return found != window->properties.end() ? found->value : nullptr;
}

HANDLE RemovePropA(HWND window, const char* name) {
  if (!IsLiveWindow(window) || name == nullptr) return nullptr;
  const auto found = Find(window, name);
  if (found == window->properties.end()) return nullptr;
  // Copied out before the erase, which invalidates the iterator.
  HANDLE value = found->value;
  window->properties.erase(found);
  return value;
}
