// The built-in window classes "edit", "button" and "static", registered by the start-up. Each
// draws itself with the drawing calls in the classic 3D look and the system font.
#pragma once

namespace platform {

// Registers the three classes (and the message box's own) as system classes.
void RegisterControlClasses();

}  // namespace platform
