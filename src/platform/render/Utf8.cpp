/*
 * Decodes in one pass: the lead byte sets the sequence length and the top bits, and each
 * continuation byte adds six more. E2 82 AC, for example, starts with 2, becomes 0x82 and ends as
 * U+20AC.
 */
#include "platform/render/Utf8.h"

namespace Velmora::Platform {

std::u32string DecodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  // Every code point consumes at least one byte, so the byte count is enough room.
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int length = 0;
    char32_t cp = 0;
    // The bounds on the second byte rule out overlong forms, surrogates and values past
    // U+10FFFF, so the rest only has to be continuation bytes.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // A byte that cannot start a sequence is replaced on its own.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 1; k < length; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      const auto byte = static_cast<unsigned char>(text[j]);
      const unsigned char lo = k == 1 ? low : 0x80;
      const unsigned char hi = k == 1 ? high : 0xBF;
      if (byte < lo || byte > hi) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (byte & 0x3F);
    }
    out.push_back(ok ? cp : kReplacement);
    // On failure j is still at the offending byte, which is then decoded afresh: E2 82 41 gives
    // U+FFFD followed by 'A'.
    i = j;
  }
  return out;
}

}  // namespace Velmora::Platform
