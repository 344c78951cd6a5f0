/*
 * Feeds byte strings to DecodeUtf8 and compares the code points it returns. A byte that cannot
 * begin or go on with a valid sequence gets its own replacement, so E0 80 AF gives three, while a
 * valid start that is cut short, such as F0 9F 98, gives one.
 */
#include <gtest/gtest.h>

#include "platform/render/Utf8.h"

namespace Velmora::Platform {
namespace {

TEST(Utf8, DecodesEveryLengthAndReplacesEachMalformedSequenceOnce) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u32string expected;
  };
  const char32_t R = 0xFFFD;
  // Some strings are split after a hex escape because a following a, b or A would be read as
  // another hex digit.
  const Case cases[] = {
      {"empty", "", U""},
      {"ascii", "Level 12", U"Level 12"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"Chinese", "等级 Lv", U"等级 Lv"},
      {"four bytes", "\xF0\x9F\x98\x80!", U"\U0001F600!"},
      {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"stray continuation",
       "a\x80"
       "b",
       {U'a', R, U'b'}},
      {"invalid lead bytes", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
      {"overlong slash", "\xC0\xAF", {R, R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      // A truncated sequence is one replacement, and the byte that broke it starts anew.
      {"truncated before ascii",
       "\xE7\xAD"
       "A",
       {R, U'A'}},
      {"truncated at the end", "\xF0\x9F\x98", {R}},
      {"truncated before another character", "\xE7\xAD\xE7\xAD\x89", {R, U'等'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace Velmora::Platform
