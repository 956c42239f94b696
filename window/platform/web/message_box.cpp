// The message box as a modal dialog of the page: the caption as its heading, the text, and OK or
// Yes and No. The program waits for the answer while the page runs on. Answered by a click, by
// Enter or Space on the focused button (Tab moves the focus), and by Y or N in a Yes/No box;
// Escape answers an OK box with OK, while a question has to be answered.

#include <emscripten.h>

#include "window/platform/message_box.h"
#include "window/platform/platform_error.h"
#include "window/platform/platform_state.h"
#include "window/platform/web/internal.h"

namespace {

EM_ASYNC_JS(int, RunDialog, (const char* caption, const char* text, int yes_no), {
  const dialog = document.createElement("dialog");
  dialog.className = "message-box";
  const heading = document.createElement("h2");
  heading.textContent = UTF8ToString(caption);
  const body = document.createElement("p");
  body.textContent = UTF8ToString(text);
  const buttons = document.createElement("div");
  buttons.className = "buttons";
  dialog.append(heading, body, buttons);
  const answer = await new Promise((resolve) => {
    const add = (label, result) => {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = label;
      button.dataset.answer = String(result);
      button.addEventListener("click", () => resolve(result));
      buttons.append(button);
      return button;
    };
    const first = yes_no ? add("Yes", 6) : add("OK", 1);
    if (yes_no) add("No", 7);
    dialog.addEventListener("keydown", (e) => {
      if (yes_no && (e.key === "y" || e.key === "Y")) resolve(6);
      if (yes_no && (e.key === "n" || e.key === "N")) resolve(7);
    });
    dialog.addEventListener("cancel", (e) => {
      e.preventDefault();
      if (!yes_no) resolve(1);
    });
    document.body.append(dialog);
    dialog.showModal();
    first.focus();
  });
  dialog.close();
  dialog.remove();
  return answer;
});

}  // namespace

std::int32_t MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  if (owner != nullptr && !IsLiveWindow(owner)) {
    SetPlatformError("MessageBoxA: the owner is not a window");
    return 0;
  }
  if (!PageReady()) return 0;
  return RunDialog(caption != nullptr ? caption : "", text != nullptr ? text : "",
                   (type & 0x0F) == MB_YESNO ? 1 : 0);
}
