// Pieces of the SDL2 backend that need no display: SDL's keys and buttons as ours, and text
// between SDL's UTF-8 and the Latin-1 our windows keep. The backend itself is sdl_display.cpp.
#pragma once

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_stdinc.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/api/types.h"
#include "platform/display/display.h"

namespace platform::sdl {

// The virtual key (VK_...) for an SDL key; 0 for a key our windows do not know.
WPARAM VirtualKeyOf(SDL_Keycode key);
// Our button for an SDL mouse button (SDL_BUTTON_...); none for those our windows ignore.
std::optional<MouseButton> MouseButtonOf(Uint8 button);

// Latin-1 as UTF-8: every byte from 0x80 up becomes two.
std::string Latin1ToUtf8(std::string_view latin1);
// UTF-8 as Latin-1: characters beyond U+00FF and malformed bytes are dropped.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace platform::sdl
