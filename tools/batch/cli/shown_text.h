// Arguments repeated in messages, made safe for a terminal.
#pragma once

#include <string>
#include <string_view>

// `text` with every byte that a terminal would act on shown as \xNN: control characters, DEL, C1
// controls and bytes that are not UTF-8. Printable text, UTF-8 included, stays as it is.
std::string ShownText(std::string_view text);
