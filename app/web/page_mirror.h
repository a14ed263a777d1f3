// What the page's accessible layer mirrors of the window, read between messages: where the rate
// entry, Plot and Close are, the entry's text, the "Range Error" box while it is up (its text and
// where its OK is), and each run until its reveal has ended. Only what changed is sent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/api/types.h"

struct WindowMirror {
  RECT rate{}, plot{}, close{};  // the controls, in the stage's coordinates
  std::string entryText;
  bool boxUp = false;
  RECT boxOk{};  // the box's OK button, in the stage's coordinates, while it is up
  std::uint32_t runCount = 0;
  bool revealed = false;  // the run's whole curve is shown
  float finalLoad = 0;    // the load of the last generation, once revealed

  bool operator==(const WindowMirror&) const = default;
};

// The mirror of the window as it is now; `origin` is the stage's top-left pixel on the screen.
std::optional<WindowMirror> ReadWindowMirror(POINT origin);
