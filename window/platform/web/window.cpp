// Windows in the page: the one top-level window is the canvas, fitted into the stage; its title
// is the document's title; a window without a caption is a full-screen one, and asks the browser
// for full screen. The page has no other surface, so it refuses child windows and further
// top-level windows (with a reason), and their pictures, shapes and status bars have nowhere to
// go.

#include <emscripten.h>

#include "window/platform/native_window.h"
#include "window/platform/platform_error.h"
#include "window/platform/platform_window.h"
#include "window/platform/window_class.h"
#include "window/platform/web/internal.h"

namespace {

EM_JS(void, FitCanvas, (int width, int height, int full_screen), {
  const canvas = document.getElementById("canvas");
  const stage = document.getElementById("stage");
  const platform = Module.gelva2dPlatform = Module.gelva2dPlatform || {};
  canvas.width = width;
  canvas.height = height;
  platform.fit = () => {
    let scale = Math.min(stage.clientWidth / width, stage.clientHeight / height);
    if (!full_screen) scale = Math.min(1, scale);
    if (!(scale > 0)) scale = 1;
    // Whole pixels, so that a canvas shown at its own size is not smeared over two.
    const shown_width = Math.round(width * scale);
    const shown_height = Math.round(height * scale);
    canvas.style.width = shown_width + "px";
    canvas.style.height = shown_height + "px";
    const place = stage.getBoundingClientRect();
    canvas.style.left = (Math.floor((stage.clientWidth - shown_width) / 2) -
                         (place.left - Math.floor(place.left))) + "px";
    canvas.style.top = (Math.floor((stage.clientHeight - shown_height) / 2) -
                        (place.top - Math.floor(place.top))) + "px";
  };
  platform.fit();
  canvas.hidden = false;
});

EM_JS(void, HideCanvas, (), { document.getElementById("canvas").hidden = true; });

EM_JS(void, AskForFullScreen, (), {
  const stage = document.getElementById("stage");
  // Browsers grant full screen only soon after a person's click or key (the answer to the
  // question): asked otherwise, the page stays as it is and the canvas fills the stage.
  if (document.fullscreenEnabled && !document.fullscreenElement && stage.requestFullscreen)
    stage.requestFullscreen({navigationUI: "hide"}).catch(() => {});
});

EM_JS(void, SetDocumentTitle, (const char* title), { document.title = UTF8ToString(title); });

EM_JS(void, SetCanvasCursor, (const char* name), {
  document.getElementById("canvas").style.cursor = UTF8ToString(name);
});

// A cursor from a file's first picture: a PNG made by the browser, with its hot spot.
EM_JS(void, SetCanvasPictureCursor,
      (const std::uint32_t* argb, int width, int height, int hot_x, int hot_y), {
  const picture = document.createElement("canvas");
  picture.width = width;
  picture.height = height;
  const context = picture.getContext("2d");
  const image = context.createImageData(width, height);
  for (let i = 0; i < width * height; ++i) {
    const p = HEAPU32[(argb >> 2) + i];
    image.data[4 * i] = (p >>> 16) & 255;
    image.data[4 * i + 1] = (p >>> 8) & 255;
    image.data[4 * i + 2] = p & 255;
    image.data[4 * i + 3] = (p >>> 24) & 255;
  }
  context.putImageData(image, 0, 0);
  document.getElementById("canvas").style.cursor =
      "url(" + picture.toDataURL("image/png") + ") " + hot_x + " " + hot_y + ", auto";
});

bool FullScreenStyle(DWORD style) {
  return (style & WS_CAPTION) != WS_CAPTION;
}

const char* CssCursor(std::uintptr_t id) {
  switch (id) {
    case IDC_IBEAM:
      return "text";
    case IDC_WAIT:
      return "wait";
    case IDC_CROSS:
      return "crosshair";
    case IDC_UPARROW:
      return "n-resize";
    case IDC_SIZE:
    case IDC_SIZEALL:
      return "move";
    case IDC_SIZENWSE:
      return "nwse-resize";
    case IDC_SIZENESW:
      return "nesw-resize";
    case IDC_SIZEWE:
      return "ew-resize";
    case IDC_SIZENS:
      return "ns-resize";
    case IDC_NO:
      return "not-allowed";
    case IDC_HAND:
      return "pointer";
    case IDC_APPSTARTING:
      return "progress";
    case IDC_HELP:
      return "help";
    default:
      return "default";
  }
}

void ShowClassCursor(HCURSOR cursor) {
  if (cursor != nullptr && !cursor->pictures.frames.empty() &&
      !cursor->pictures.frames[0].sizes.empty()) {
    const CursorImage& picture = cursor->pictures.frames[0].sizes[0];
    SetCanvasPictureCursor(picture.argb.data(), picture.width, picture.height, picture.hot_x,
                           picture.hot_y);
    return;
  }
  SetCanvasCursor(CssCursor(cursor != nullptr ? cursor->cursor_id : IDC_ARROW));
}

}  // namespace

void ShowCanvasCursor(HCURSOR cursor) {
  // No cursor of the canvas's own: the page's.
  if (cursor == nullptr) {
    SetCanvasCursor("");
    return;
  }
  ShowClassCursor(cursor);
}

void ShowCanvas(std::int32_t width, std::int32_t height, bool full_screen) {
  FitCanvas(width, height, full_screen ? 1 : 0);
}

bool CreateNativeWindow(HWND window, const WNDCLASSEXA& window_class, std::int32_t /*x*/,
                        std::int32_t /*y*/, std::int32_t width, std::int32_t height) {
  if (!PageReady()) {
    SetPlatformError("CreateWindowExA: the page has no canvas (an element \"canvas\" inside an "
                     "element \"stage\")");
    return false;
  }
  if (!window->top_level) {
    SetPlatformError("CreateWindowExA: the page shows only its canvas; it has no child windows");
    return false;
  }
  if (Web().canvas_window != nullptr && IsLiveWindow(Web().canvas_window)) {
    SetPlatformError("CreateWindowExA: the canvas shows a window already");
    return false;
  }
  // No frame: the canvas is the client area.
  window->native = Web().next_native++;
  window->client_width = width > 0 ? width : 0;
  window->client_height = height > 0 ? height : 0;
  Web().canvas_window = window;
  ShowClassCursor(window_class.hCursor);
  return true;
}

void DestroyNativeWindow(HWND window) {
  if (window != Web().canvas_window) return;
  HideCanvas();
  Web().canvas_window = nullptr;
}

void ShowNativeWindow(HWND window) {
  if (window != Web().canvas_window) return;
  const bool full_screen = FullScreenStyle(window->style);
  ShowCanvas(window->client_width, window->client_height, full_screen);
  if (full_screen) AskForFullScreen();
  window->visible = true;
  // Showing a window asks for its first paint.
  window->paint_pending = true;
}

void HideNativeWindow(HWND window) {
  if (window == Web().canvas_window) HideCanvas();
}

// A page cannot be minimised; the canvas stays.
void MinimizeNativeWindow(HWND) {}

void MoveNativeWindow(HWND window, std::int32_t /*x*/, std::int32_t /*y*/, bool /*move*/,
                      bool size) {
  // The stage centres the canvas wherever the window is asked to be; a new size is its new
  // drawing buffer.
  if (window == Web().canvas_window && size)
    ShowCanvas(window->client_width, window->client_height, FullScreenStyle(window->style));
}

void RaiseNativeWindow(HWND) {}
void ActivateNativeWindow(HWND) {}

void SetNativeTitle(HWND window) {
  if (window == Web().canvas_window) SetDocumentTitle(window->title.c_str());
}

namespace {
EM_JS(void, CanvasRectangle, (std::int32_t* rect), {
  const r = document.getElementById("canvas").getBoundingClientRect();
  const s = document.getElementById("stage").getBoundingClientRect();
  HEAP32[rect >> 2] = Math.round(r.left - s.left);
  HEAP32[(rect >> 2) + 1] = Math.round(r.top - s.top);
  HEAP32[(rect >> 2) + 2] = Math.round(r.right - s.left);
  HEAP32[(rect >> 2) + 3] = Math.round(r.bottom - s.top);
});
}  // namespace

bool GetNativeWindowRect(HWND window, RECT* rect) {
  if (window != Web().canvas_window) return false;
  std::int32_t values[4] = {};
  CanvasRectangle(values);
  *rect = RECT{values[0], values[1], values[2], values[3]};
  return true;
}

// Only child windows are shaped or painted with pixels, and the page has none.
void SetNativeWindowShape(HWND, bool, const RECT*, std::size_t) {}
void PutNativePixels(HWND, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     const std::uint32_t*) {}
void PaintNativeStatusBar(HWND) {}

void ReleaseNativeCursor(PlatformIcon& cursor) {
  cursor.native = 0;
}
