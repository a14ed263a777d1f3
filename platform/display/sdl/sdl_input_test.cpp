// Key mapping and text conversion of the SDL2 backend; no display needed.
#include "platform/display/sdl/sdl_input.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>
#include <gtest/gtest.h>

#include "platform/api/message.h"

namespace {

using platform::sdl::Latin1ToUtf8;
using platform::sdl::MouseButtonOf;
using platform::sdl::Utf8ToLatin1;
using platform::sdl::VirtualKeyOf;

// SDL codes letters by their lowercase character and virtual keys by the capital, so SDLK_a must
// come out as 'A'. Left and right modifiers share one code each, as do Return and the keypad's
// Enter; the last three rows pin the 0 for unmapped keys.
TEST(SdlKeys, KeysTheProgramUses) {
  const struct {
    SDL_Keycode key;
    WPARAM vk;
  } cases[] = {
      {SDLK_a, 'A'},
      {SDLK_z, 'Z'},
      {SDLK_0, '0'},
      {SDLK_9, '9'},
      {SDLK_PERIOD, VK_OEM_PERIOD},
      {SDLK_MINUS, VK_OEM_MINUS},
      {SDLK_BACKSPACE, VK_BACK},
      {SDLK_DELETE, VK_DELETE},
      {SDLK_RETURN, VK_RETURN},
      {SDLK_KP_ENTER, VK_RETURN},
      {SDLK_TAB, VK_TAB},
      {SDLK_LEFT, VK_LEFT},
      {SDLK_RIGHT, VK_RIGHT},
      {SDLK_HOME, VK_HOME},
      {SDLK_END, VK_END},
      {SDLK_LSHIFT, VK_SHIFT},
      {SDLK_RSHIFT, VK_SHIFT},
      {SDLK_LCTRL, VK_CONTROL},
      {SDLK_RCTRL, VK_CONTROL},
      {SDLK_LALT, VK_MENU},
      {SDLK_RALT, VK_MENU},
      {SDLK_INSERT, VK_INSERT},
      {SDLK_ESCAPE, VK_ESCAPE},
      {SDLK_SPACE, VK_SPACE},
      {SDLK_KP_0, 0x60},
      {SDLK_KP_9, 0x69},
      {SDLK_KP_PERIOD, 0x6E},
      {SDLK_F1, 0x70},
      {SDLK_F12, 0x7B},
      {SDLK_CAPSLOCK, 0},
      {SDLK_AUDIOPLAY, 0},
      {SDLK_UNKNOWN, 0},
  };
  // The rows share one expectation, so the key's name tells which of them failed.
  for (const auto& c : cases) {
    EXPECT_EQ(VirtualKeyOf(c.key), c.vk) << SDL_GetKeyName(c.key);
  }
}

TEST(SdlMouse, LeftAndMiddleButtonsOnly) {
  EXPECT_EQ(MouseButtonOf(SDL_BUTTON_LEFT), platform::MouseButton::Left);
  EXPECT_EQ(MouseButtonOf(SDL_BUTTON_MIDDLE), platform::MouseButton::Middle);
  EXPECT_EQ(MouseButtonOf(SDL_BUTTON_RIGHT), std::nullopt);
  EXPECT_EQ(MouseButtonOf(SDL_BUTTON_X1), std::nullopt);
}

TEST(SdlText, Latin1AndUtf8BothWays) {
  const struct {
    const char* latin1;
    const char* utf8;
  } cases[] = {
      {"", ""},
      {"0.1", "0.1"},
      {"Range Error", "Range Error"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},  // été
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},    // no-break space, ÿ: the ends of the range
  };
  for (const auto& c : cases) {
    // Rows must survive both directions, so only lossless text belongs here. For é, 0xE9 splits
    // into its top two bits and low six: 0xC0 | 3 = 0xC3, 0x80 | 0x29 = 0xA9.
    EXPECT_EQ(Latin1ToUtf8(c.latin1), c.utf8) << c.latin1;
    EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
  }
}

// Checked one way only, since dropped characters cannot be restored. After a lone lead byte the
// bracket must be kept, while C1 81, which would decode to 0x41, must vanish whole. The euro
// literal is split because the hex escape would otherwise take the b as a further digit.
TEST(SdlText, Utf8BeyondLatin1OrMalformedIsDropped) {
  const struct {
    const char* utf8;
    const char* latin1;
  } cases[] = {
      {"a\xE2\x82\xAC"
       "b",
       "ab"},                      // euro sign
      {"\xF0\x9F\x98\x80x", "x"},  // an emoji
      {"\x80z", "z"},              // a stray continuation byte
      {"y\xC3", "y"},              // cut short
      {"\xC3(", "("},              // lead byte without its continuation
      {"\xC1\x81", ""},            // overlong 'A'
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
  }
}

}  // namespace
