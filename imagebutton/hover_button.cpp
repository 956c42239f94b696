// The image button's window procedure and its class registration.

#include "imagebutton/hover_button.h"

#include "imagebutton/bitmap_region.h"
#include "imagebutton/button_names.h"
#include "window/platform/gdi/bitmap.h"
#include "window/platform/gdi/objects.h"
#include "window/platform/gdi/palette.h"
#include "window/platform/gdi/region.h"
#include "window/platform/message_queue.h"
#include "window/platform/messages.h"
#include "window/platform/mouse.h"
#include "window/platform/platform_window.h"
#include "window/platform/window_painting.h"
#include "window/platform/window_properties.h"

// Also receives the result of the class lookup in REGISTERHOVERBUTTONCLASS, before any field is
// set there.
WNDCLASSEXA WINDOWCLASSEX{};

namespace {

constexpr DWORD kShapeKey = 0x00FF00FF;  // magenta
// With this tolerance a pixel is left out of the shape when red and blue are 255 and green is 0 or
// 1.
constexpr BYTE kShapeTolerance = 1;
// Counted from 1 because a window without the property reads as 0, which then means that the
// button is not set up or already destroyed.
constexpr std::uintptr_t kNormal = 1, kHover = 2, kPressed = 3;

std::uintptr_t State(HWND window) {
  return reinterpret_cast<std::uintptr_t>(GetPropA(window, HOVERMODE));
}

// The number itself is stored in place of a handle, so there is no object to release when the
// property is removed.
void SetState(HWND window, std::uintptr_t state) {
  SetPropA(window, HOVERMODE, reinterpret_cast<HANDLE>(state));
}

// A memory context holding the picture in `file_name`, its palette selected as a foreground
// palette and realised; 0 when the file does not load. `width` and `height` get its size.
HDC LoadPicture(const std::string& file_name, std::int32_t* width, std::int32_t* height) {
  HPALETTE palette = nullptr;
  HBITMAP bitmap = LOADBMPFROMFILE(file_name.c_str(), &palette);
  if (bitmap == nullptr) return nullptr;
  BITMAP info{};
  HDC dc = CreateCompatibleDC(nullptr);
  // The caller gets only a null on failure, so whatever was made up to this point has to be
  // released here. The size outputs are not written in that case.
  if (dc == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0 ||
      SelectObject(dc, bitmap) == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(palette);
    return nullptr;
  }
  // From here on the context is the only holder of the bitmap and the palette; FreePicture asks it
  // for them again.
  SelectPalette(dc, palette, 0);
  RealizePalette(dc);
  if (width != nullptr) *width = info.bmWidth;
  if (height != nullptr) *height = info.bmHeight;
  return dc;
}

// Releases a picture's context with the bitmap and palette it holds.
void FreePicture(HDC dc) {
  // Both must be fetched while the context still exists, and deleted only after it is gone, since
  // GDI does not delete a bitmap or palette that is still selected.
  HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
  HGDIOBJ palette = GetCurrentObject(dc, OBJ_PAL);
  DeleteDC(dc);
  // The context's default objects are stock objects, which DeleteObject refuses.
  DeleteObject(bitmap);
  DeleteObject(palette);
}

// Loads the three pictures independently, so one that fails leaves just its own property unset.
// The normal picture also gives the window its size, and its file is read again for the shape and
// the hit-test region.
void OnCreate(HWND window) {
  const std::string normal_name = BMPTYPE + "N" + ".BMP";
  std::int32_t width = 0, height = 0;
  HDC normal = LoadPicture(normal_name, &width, &height);
  if (normal != nullptr) {
    RECT button{}, parent{};
    GetWindowRect(window, &button);
    GetWindowRect(GetParent(window), &parent);
    // GetWindowRect gives screen coordinates, but a child is placed relative to its parent, hence
    // the subtraction. With the button at 203,169 and the parent at 100,50, the new position is
    // 100,100.
    MoveWindow(window, button.left - parent.left - 3, button.top - parent.top - 19, width, height,
               0);
    SetPropA(window, NORMALBMP, normal);
  }
  if (HDC hover = LoadPicture(BMPTYPE + "H" + ".BMP", nullptr, nullptr); hover != nullptr)
    SetPropA(window, HOVERBMP, hover);
  if (HDC pressed = LoadPicture(BMPTYPE + "P" + ".BMP", nullptr, nullptr); pressed != nullptr)
    SetPropA(window, PRESSBMP, pressed);
  SetState(window, kNormal);
  HRGN shape = BITMAPTOREGION(normal_name.c_str(), kShapeKey, kShapeTolerance);
  if (shape == nullptr) return;
  // On success the system owns the region, so it is deleted here only on failure.
  if (!SetWindowRgn(window, shape, 0)) DeleteObject(shape);
  // A second region is built for hit testing because the first one may no longer be used once the
  // window has it.
  if (HRGN hit_test = BITMAPTOREGION(normal_name.c_str(), kShapeKey, kShapeTolerance))
    SetPropA(window, BUTTONRGN, hit_test);
}

// Undoes OnCreate. With the state gone first, State gives 0 and a later mouse move is ignored. The
// window's shape is not touched, as it belongs to the system.
void OnDestroy(HWND window) {
  RemovePropA(window, HOVERMODE);
  if (HANDLE region = GetPropA(window, BUTTONRGN); region != nullptr) {
    DeleteObject(region);
    RemovePropA(window, BUTTONRGN);
  }
  for (const char* name : {PRESSBMP, HOVERBMP, NORMALBMP}) {
    if (HANDLE picture = GetPropA(window, name); picture != nullptr) {
      FreePicture(static_cast<HDC>(picture));
      RemovePropA(window, name);
    }
  }
}

// Picks the picture by state and copies it at the window's size from its top-left corner. State 0
// and a state whose picture did not load both end with no picture.
void OnPaint(HWND window) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  const char* name = nullptr;
  switch (State(window)) {
    case kNormal:
      name = NORMALBMP;
      break;
    case kHover:
      name = HOVERBMP;
      break;
    case kPressed:
      name = PRESSBMP;
      break;
    default:
      break;
  }
  HANDLE picture = name != nullptr ? GetPropA(window, name) : nullptr;
  // Without a picture nothing is copied, but the window is still validated: a paint left
  // pending would come back from the queue at once, for ever.
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (picture != nullptr)
    BitBlt(dc, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
           static_cast<HDC>(picture), 0, 0, SRCCOPY);
  EndPaint(window, &paint);
}

// Only marks the window as needing paint, without erasing; the drawing happens when WM_PAINT
// arrives.
void Repaint(HWND window) {
  InvalidateRect(window, nullptr, 0);
}

// Switches between normal and hover as the pointer crosses the edge of the shape. The capture
// taken on entry is what makes moves outside the button still arrive here, so that leaving can be
// noticed.
void OnMouseMove(HWND window, WPARAM wparam, LPARAM lparam) {
  HANDLE region = GetPropA(window, BUTTONRGN);
  const std::uintptr_t state = State(window);
  if (state == 0 || region == nullptr) return;
  // Unsigned halves: a position left of or above the button reads as 32768 to 65535.
  const std::int32_t x = LOWORD(static_cast<std::uintptr_t>(lparam));
  const std::int32_t y = HIWORD(static_cast<std::uintptr_t>(lparam));
  if (PtInRegion(static_cast<HRGN>(region), x, y)) {
    // Already hovering or pressed: returning here avoids a repaint on every move inside the shape.
    if (state != kNormal) return;
    // Entering with a mouse button held shows the pressed picture at once, and letting go of the
    // left one there then counts as a click.
    SetState(window, (wparam & (MK_LBUTTON | MK_RBUTTON)) == 0 ? kHover : kPressed);
    SetCapture(window);
    Repaint(window);
    return;
  }
  // Leaving drops a press as well, so a release outside the shape posts no command.
  SetState(window, kNormal);
  ReleaseCapture();
  Repaint(window);
}

}  // namespace

LRESULT HOVERBUTTONHANDLER(HWND WND, UINT IMSG, WPARAM WPARAM_, LPARAM LPARAM_) {
  switch (IMSG) {
    case WM_CREATE:
      OnCreate(WND);
      return 0;
    case WM_DESTROY:
      OnDestroy(WND);
      return 0;
    case WM_PAINT:
      OnPaint(WND);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(WND, WPARAM_, LPARAM_);
      return 0;
    case WM_LBUTTONDOWN:
      // Captured so that the release reaches this window even when the pointer has left it. No
      // hit-test region is needed for a press.
      SetCapture(WND);
      SetState(WND, kPressed);
      Repaint(WND);
      return 0;
    case WM_LBUTTONUP:
      // Only a release that ends a press is a click. The low word carries the control id and the
      // high word stays 0; the mask keeps an id such as -1 from spilling over, giving 0xFFFF.
      // Posting lets this handler finish before the parent reacts.
      if (State(WND) == kPressed)
        PostMessageA(GetParent(WND), WM_COMMAND,
                     static_cast<WPARAM>(static_cast<std::uint32_t>(GetDlgCtrlID(WND)) & 0xFFFF),
                     0);
      SetState(WND, kNormal);
      ReleaseCapture();
      Repaint(WND);
      return 0;
    default:
      return DefWindowProcA(WND, IMSG, WPARAM_, LPARAM_);
  }
}

bool REGISTERHOVERBUTTONCLASS() {
  // Registering a name twice would fail, so a class already known counts as success and its
  // description stays in WINDOWCLASSEX.
  if (GetClassInfoExA(nullptr, SZHOVERCLASS, &WINDOWCLASSEX)) return true;
  WINDOWCLASSEX.cbSize = 48;
  WINDOWCLASSEX.style = 0;
  WINDOWCLASSEX.lpfnWndProc = HOVERBUTTONHANDLER;
  WINDOWCLASSEX.cbClsExtra = 0;
  WINDOWCLASSEX.cbWndExtra = 0;
  WINDOWCLASSEX.hInstance = GetModuleHandleA(nullptr);
  WINDOWCLASSEX.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  WINDOWCLASSEX.hIconSm = WINDOWCLASSEX.hIcon;
  WINDOWCLASSEX.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  WINDOWCLASSEX.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  WINDOWCLASSEX.lpszMenuName = nullptr;
  WINDOWCLASSEX.lpszClassName = SZHOVERCLASS;
  return RegisterClassExA(&WINDOWCLASSEX) != 0;
}
