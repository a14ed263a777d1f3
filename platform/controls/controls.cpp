// Registers the built-in classes with the window system.
#include "platform/controls/controls.h"

#include "platform/api/window.h"
#include "platform/controls/control_classes.h"
#include "platform/window/window_system.h"

namespace platform {

void RegisterControlClasses() {
  const struct {
    const char* name;
    WNDPROC proc;
  } classes[] = {{"edit", controls::EditProc},
                 {"button", controls::ButtonProc},
                 {"static", controls::StaticProc},
                 {controls::kMessageBoxClass, controls::MessageBoxProc}};
  for (const auto& c : classes) {
    WNDCLASS wc;
    wc.lpfnWndProc = c.proc;
    wc.lpszClassName = c.name;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    RegisterSystemClass(wc);
  }
}

}  // namespace platform
