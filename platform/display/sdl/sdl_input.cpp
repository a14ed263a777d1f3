// SDL keys as virtual keys, SDL's mouse buttons as ours, and the two text encodings.
#include "platform/display/sdl/sdl_input.h"

#include <SDL2/SDL_mouse.h>

#include "platform/api/message.h"

namespace platform::sdl {
namespace {

// Runs of SDL keys whose virtual keys run alongside.
struct KeyRun {
  // Both ends belong to the run.
  SDL_Keycode first;
  SDL_Keycode last;
  WPARAM firstKey;
};
// The keypad run starts at 1 because SDL numbers keypad 0 after keypad 9; kKeys lists that key by
// itself.
constexpr KeyRun kKeyRuns[] = {
    {SDLK_a, SDLK_z, 'A'},
    {SDLK_0, SDLK_9, '0'},
    {SDLK_F1, SDLK_F12, VK_F1},
    {SDLK_KP_1, SDLK_KP_9, VK_NUMPAD0 + 1},
};

struct KeyPair {
  SDL_Keycode sdl;
  WPARAM key;
};
// Several SDL keys may share one virtual key: left and right Shift, both Enter keys, plus and
// equals.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},   {SDLK_TAB, VK_TAB},           {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},  {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},    {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},        {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},     {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},        {SDLK_LEFT, VK_LEFT},         {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},      {SDLK_DOWN, VK_DOWN},         {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},    {SDLK_KP_0, VK_NUMPAD0},      {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},      {SDLK_KP_MINUS, VK_SUBTRACT}, {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE}, {SDLK_PLUS, VK_OEM_PLUS},     {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},  {SDLK_MINUS, VK_OEM_MINUS},   {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
};

}  // namespace

// A run keeps the distance from its first key: SDLK_c is 2 past SDLK_a and gives 'A' + 2, 'C'.
// Zero means the key has no virtual key here.
WPARAM VirtualKeyOf(SDL_Keycode key) {
  for (const KeyRun& run : kKeyRuns) {
    if (key >= run.first && key <= run.last) return static_cast<WPARAM>(run.firstKey + (key - run.first));
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.sdl == key) return pair.key;
  }
  return 0;
}

// The right button and any extra ones give nullopt.
std::optional<MouseButton> MouseButtonOf(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return MouseButton::Left;
  if (button == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
  return std::nullopt;
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      // 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

// Characters beyond 0xFF and malformed bytes are dropped without a substitute, so the result may
// be shorter than the text.
std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte's top bits give the length; 0 marks a byte that cannot start a sequence.
    std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      ++i;  // a stray continuation byte or a sequence cut short
      continue;
    }
    bool wellFormed = true;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) wellFormed = false;
    }
    if (!wellFormed) {
      // Skips only the lead byte, so in 0xC3 0x41 the 'A' after the broken start is kept.
      ++i;
      continue;
    }
    if (length == 1) {
      out.push_back(static_cast<char>(b));
    } else if (length == 2) {
      const unsigned code = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      // The lower bound refuses overlong forms: 0xC1 0x81 would decode to 0x41, which belongs in
      // one byte.
      if (code >= 0x80 && code <= 0xFF) out.push_back(static_cast<char>(code));
    }
    // Three and four byte sequences are stepped over whole, having added nothing.
    i += length;
  }
  return out;
}

}  // namespace platform::sdl
