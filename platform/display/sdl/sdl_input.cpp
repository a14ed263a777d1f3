// SDL keys as virtual keys, SDL's mouse buttons as ours, and the two text encodings.
#include "platform/display/sdl/sdl_input.h"

#include <SDL2/SDL_mouse.h>

#include "platform/api/message.h"

namespace platform::sdl {
namespace {
// Virtual keys beyond those the program's headers name.
constexpr WPARAM kVkPrior = 0x21;
constexpr WPARAM kVkNext = 0x22;
constexpr WPARAM kVkNumpad0 = 0x60;
constexpr WPARAM kVkMultiply = 0x6A;
constexpr WPARAM kVkAdd = 0x6B;
constexpr WPARAM kVkSubtract = 0x6D;
constexpr WPARAM kVkDecimal = 0x6E;
constexpr WPARAM kVkDivide = 0x6F;
constexpr WPARAM kVkF1 = 0x70;
constexpr WPARAM kVkOemPlus = 0xBB;
constexpr WPARAM kVkOemComma = 0xBC;
constexpr WPARAM kVkOemMinus = 0xBD;
constexpr WPARAM kVkOemPeriod = 0xBE;
constexpr WPARAM kVkOemSlash = 0xBF;
}  // namespace

WPARAM VirtualKeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<WPARAM>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WPARAM>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<WPARAM>(kVkF1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_PAGEUP:
      return kVkPrior;
    case SDLK_PAGEDOWN:
      return kVkNext;
    case SDLK_END:
      return VK_END;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_KP_0:
      return kVkNumpad0;
    case SDLK_KP_1:
      return kVkNumpad0 + 1;
    case SDLK_KP_2:
      return kVkNumpad0 + 2;
    case SDLK_KP_3:
      return kVkNumpad0 + 3;
    case SDLK_KP_4:
      return kVkNumpad0 + 4;
    case SDLK_KP_5:
      return kVkNumpad0 + 5;
    case SDLK_KP_6:
      return kVkNumpad0 + 6;
    case SDLK_KP_7:
      return kVkNumpad0 + 7;
    case SDLK_KP_8:
      return kVkNumpad0 + 8;
    case SDLK_KP_9:
      return kVkNumpad0 + 9;
    case SDLK_KP_MULTIPLY:
      return kVkMultiply;
    case SDLK_KP_PLUS:
      return kVkAdd;
    case SDLK_KP_MINUS:
      return kVkSubtract;
    case SDLK_KP_PERIOD:
      return kVkDecimal;
    case SDLK_KP_DIVIDE:
      return kVkDivide;
    case SDLK_PLUS:
    case SDLK_EQUALS:
      return kVkOemPlus;
    case SDLK_COMMA:
      return kVkOemComma;
    case SDLK_MINUS:
      return kVkOemMinus;
    case SDLK_PERIOD:
      return kVkOemPeriod;
    case SDLK_SLASH:
      return kVkOemSlash;
    default:
      return 0;
  }
}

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
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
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
      ++i;
      continue;
    }
    if (length == 1) {
      out.push_back(static_cast<char>(b));
    } else if (length == 2) {
      const unsigned code = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      if (code >= 0x80 && code <= 0xFF) out.push_back(static_cast<char>(code));
    }
    i += length;
  }
  return out;
}

}  // namespace platform::sdl
