// UTF-8 to code points, for text layout.
#pragma once

#include <string>
#include <string_view>

namespace Velmora::Platform {

// Decodes `text`. Each malformed sequence (stray continuation byte, truncated sequence,
// overlong form, surrogate, value above U+10FFFF) becomes one U+FFFD and decoding carries on
// with the next byte that can start a character.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace Velmora::Platform
