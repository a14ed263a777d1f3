// What the built-in controls share of their windows: a record of their own per window, made at
// WM_CREATE and dropped at WM_DESTROY, and the few window calls every control makes alike.
#pragma once

#include <map>

#include "platform/api/types.h"

namespace platform::controls {

// One record of type T per window of a control class. A record stays where it is until it is
// forgotten, whatever is made or forgotten meanwhile.
template <typename T>
class ControlRecords {
 public:
  // A fresh record for `hwnd`, replacing any it had.
  static T& Make(HWND hwnd) { return Map()[hwnd] = T{}; }
  // Null for a window the control holds no record for.
  static T* Find(HWND hwnd) {
    auto it = Map().find(hwnd);
    return it == Map().end() ? nullptr : &it->second;
  }
  static void Forget(HWND hwnd) { Map().erase(hwnd); }

 private:
  static std::map<HWND, T>& Map() {
    static std::map<HWND, T> records;
    return records;
  }
};

// Where a mouse message's lParam puts the mouse, in client coordinates.
POINT MousePoint(LPARAM lParam);

// The control's client rectangle: (0, 0) to its size.
RECT ClientRect(HWND hwnd);

// WM_SETTEXT: the default handling stores the text, then the control is painted again.
LRESULT SetTextAndRepaint(HWND hwnd, WPARAM wParam, LPARAM lParam, bool erase);

}  // namespace platform::controls
