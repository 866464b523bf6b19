#pragma once

#include <string>
#include <string_view>

namespace tgrv {

// A text made safe to show on a terminal: control characters (C0, DEL and
// the C1 range U+0080..U+009F, which terminals act on as they do on escape
// sequences) and every byte that is not part of valid UTF-8 (stray
// continuation bytes, overlong forms, surrogates, code points beyond
// U+10FFFF, cut sequences) are written as \xNN, two lower-case hex digits
// per byte. Valid printable UTF-8 and everything else stay as they are.
std::string PrintableText(std::string_view text);

}  // namespace tgrv
