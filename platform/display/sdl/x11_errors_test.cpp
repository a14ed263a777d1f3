// Which X errors the SDL display lets pass and which end it: the failures a desktop causes in
// normal use pass; anything that means the program or the server is wrong ends it.
#include "platform/display/sdl/x11_errors.h"

// GoogleTest before Xlib's headers, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include <X11/X.h>
#include <X11/Xproto.h>
// clang-format on

namespace {

using platform::JudgeXError;
using platform::XErrorVerdict;

constexpr auto kIgnore = XErrorVerdict::Ignore;
constexpr auto kEnd = XErrorVerdict::End;
constexpr int kShmPutImage = 130;  // an extension's opcode, as the server hands it out

TEST(XErrorVerdicts, PassWhenAWindowIsGoneOrNotViewableElseEnd) {
  const struct {
    const char* what;
    int error;
    int request;
    XErrorVerdict verdict;
  } cases[] = {
      // The focus for a window mapped under a window manager whose frame is not up yet.
      {"focus on a window not viewable", BadMatch, X_SetInputFocus, kIgnore},
      {"stacking against a reparented sibling", BadMatch, X_ConfigureWindow, kIgnore},
      // The window went away between our request and the server's reading of it.
      {"SDL's wake-up sent to a destroyed window", BadWindow, X_SendEvent, kIgnore},
      {"focus on a destroyed window", BadWindow, X_SetInputFocus, kIgnore},
      {"raise of a destroyed window", BadWindow, X_ConfigureWindow, kIgnore},
      {"property of a destroyed window", BadWindow, X_ChangeProperty, kIgnore},
      {"property read from a manager's stale check window", BadWindow, X_GetProperty, kIgnore},
      {"attributes of a destroyed window", BadWindow, X_GetWindowAttributes, kIgnore},
      {"map of a destroyed window", BadWindow, X_MapWindow, kIgnore},
      {"frame drawn into a destroyed window", BadDrawable, X_PutImage, kIgnore},
      {"shared-memory frame into a destroyed window", BadDrawable, kShmPutImage, kIgnore},
      {"extension request on a destroyed window", BadWindow, kShmPutImage, kIgnore},
      // Real faults: our requests are wrong, or the server cannot serve them.
      {"BadMatch anywhere else", BadMatch, X_CreateWindow, kEnd},
      {"BadMatch on a drawing", BadMatch, X_PutImage, kEnd},
      {"a window that cannot be made", BadWindow, X_CreateWindow, kEnd},
      {"the server out of memory", BadAlloc, X_CreateWindow, kEnd},
      {"the server out of memory on an image", BadAlloc, kShmPutImage, kEnd},
      {"a bad value", BadValue, X_ConfigureWindow, kEnd},
      {"a bad atom", BadAtom, X_ChangeProperty, kEnd},
      {"a request of the wrong length", BadLength, X_ChangeProperty, kEnd},
      {"an id already in use", BadIDChoice, X_CreateWindow, kEnd},
      {"access refused", BadAccess, X_ChangeWindowAttributes, kEnd},
      {"the server's own fault", BadImplementation, X_GetProperty, kEnd},
      {"a bad graphics context", BadGC, X_PutImage, kEnd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JudgeXError(c.error, c.request), c.verdict) << c.what;
  }
}

}  // namespace
