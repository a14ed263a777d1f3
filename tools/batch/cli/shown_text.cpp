// Escaping of argument bytes for messages; what the messages say is each command's.
#include "tools/batch/cli/shown_text.h"

std::string ShownText(std::string_view text) {
  std::string shown;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto escape = [&](unsigned char c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    shown += "\\x";
    shown += kDigits[c >> 4];
    shown += kDigits[c & 15];
  };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = byte(i);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f) {
        escape(c);
      } else {
        shown += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // A whole UTF-8 sequence stays as it is, unless it is a C1 control (U+0080 to U+009F).
    const std::size_t length = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    bool whole = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) whole = (byte(i + k) & 0xc0) == 0x80;
    if (whole && length == 3)
      whole = !(c == 0xe0 && byte(i + 1) < 0xa0) && !(c == 0xed && byte(i + 1) >= 0xa0);
    if (whole && length == 4)
      whole = !(c == 0xf0 && byte(i + 1) < 0x90) && !(c == 0xf4 && byte(i + 1) >= 0x90);
    if (whole && length == 2 && c == 0xc2 && byte(i + 1) < 0xa0) whole = false;
    if (!whole) {
      escape(c);
      ++i;
      continue;
    }
    shown.append(text.substr(i, length));
    i += length;
  }
  return shown;
}
