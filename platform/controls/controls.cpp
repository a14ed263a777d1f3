// Registers the built-in classes with the window system.
#include "platform/controls/controls.h"

#include "platform/api/window.h"
#include "platform/controls/control_classes.h"
#include "platform/window/window_system.h"

namespace platform {

// Walks a local table and registers each row as a system class with the arrow cursor, which must
// happen before the first control is created by class name. Only the edit asks for CS_DBLCLKS, the
// style that makes double-click messages arrive.
void RegisterControlClasses() {
  const struct {
    const char* name;
    WNDPROC proc;
    UINT style;
  } classes[] = {{"edit", controls::EditProc, CS_DBLCLKS},
                 {"button", controls::ButtonProc, 0},
                 {"static", controls::StaticProc, 0},
                 {controls::kMessageBoxClass, controls::MessageBoxProc, 0}};
  for (const auto& c : classes) {
    WNDCLASS wc;
    wc.style = c.style;
    wc.lpfnWndProc = c.proc;
    wc.lpszClassName = c.name;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    RegisterSystemClass(wc);
  }
}

}  // namespace platform
