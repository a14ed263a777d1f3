// The key fonts are realized and looked up by, the same for the FreeType engine and the glyph
// table's.
#include <algorithm>
#include <cstring>

#include "platform/gdi/font_engine.h"

namespace platform::gdi {

FontKey KeyOf(const LOGFONT& log) {
  FontKey key;
  key.family.assign(log.lfFaceName, strnlen(log.lfFaceName, LF_FACESIZE));
  key.weight = static_cast<std::int16_t>(log.lfWeight <= 0 ? FW_NORMAL : std::min<int>(log.lfWeight, 1000));
  key.italic = log.lfItalic != 0;
  key.height = log.lfHeight;
  return key;
}

}  // namespace platform::gdi
