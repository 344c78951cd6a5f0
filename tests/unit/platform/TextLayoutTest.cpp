/*
 * Checks text layout against a font with fixed metrics, so that expected pen positions can be
 * worked out by hand. LayoutText places the glyphs from a text, an anchor, a box and sometimes a
 * wrapping width, and Split regroups them into lines for comparison. Pen y grows upwards, so later
 * lines have smaller values. Spaces take up width but yield no glyph, which is why expected lines
 * show their words run together.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/TextLayout.h"

namespace Velmora::Platform {
namespace {

// Round numbers: Latin characters 10 wide, Chinese 20, a space 5; ascent 8, descent 2,
// 12 from baseline to baseline; "AV" kerns by -2.
class FixedFont final : public GlyphMetricsSource {
 public:
  float Ascent() const override { return 8; }
  float Descent() const override { return 2; }
  float LineSkip() const override { return 12; }
  float Advance(char32_t c) const override {
    if (c == U' ') return 5;
    // Full-width punctuation such as U+FF0C lies above this bound too, so it counts as 20 in the
    // wrapping cases.
    return c >= 0x2E80 ? 20 : 10;
  }
  float Kerning(char32_t previous, char32_t c) const override {
    return previous == U'A' && c == U'V' ? -2 : 0;
  }
};

// The laid-out lines as text, with each line's first pen position.
struct Lines {
  std::vector<std::u32string> text;
  std::vector<Vec2> start;
};
Lines Split(const TextLayoutResult& result) {
  Lines lines;
  // No real pen has this height, so the first glyph opens a line and back() below has something to
  // return. Lines are told apart by a change of pen y, which needs the glyphs to arrive line by
  // line.
  float baseline = 1e9f;
  for (const PlacedGlyph& g : result.glyphs) {
    if (g.pen.y != baseline) {
      baseline = g.pen.y;
      lines.text.emplace_back();
      lines.start.push_back(g.pen);
    }
    lines.text.back().push_back(g.codepoint);
  }
  return lines;
}

TEST(TextLayout, AlignsTheBlockInItsBox) {
  // "ab" is 20 wide; one line is 10 high (ascent + descent); the box is 100 × 50 at (0, 0).
  struct Case {
    TextAnchor anchor;
    Vec2 firstPen;
  };
  // Upper baselines are 50 - 8 = 42 and lower ones sit at the descent, 2. In the middle, 20 is
  // left below the block, plus the descent gives 22. Across, centring gives (100 - 20) / 2 = 40
  // and right alignment 80.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {0, 42}},     {TextAnchor::UpperCenter, {40, 42}},
      {TextAnchor::UpperRight, {80, 42}},   {TextAnchor::MiddleLeft, {0, 22}},
      {TextAnchor::MiddleCenter, {40, 22}}, {TextAnchor::MiddleRight, {80, 22}},
      {TextAnchor::LowerLeft, {0, 2}},      {TextAnchor::LowerCenter, {40, 2}},
      {TextAnchor::LowerRight, {80, 2}},
  };
  FixedFont font;
  for (const Case& c : cases) {
    TextLayoutResult r = LayoutText(U"ab", font, c.anchor, {0, 0, 100, 50});
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_EQ(r.glyphs[0].pen, c.firstPen) << static_cast<int>(c.anchor);
    EXPECT_EQ(r.glyphs[1].pen, Vec2(c.firstPen.x + 10, c.firstPen.y));
  }
  // An empty box aligns around its corner: a world label centred on its position.
  TextLayoutResult centred = LayoutText(U"ab", font, TextAnchor::MiddleCenter, {});
  // Half the width goes left of the corner. The block's top is 5 above it, and the ascent of 8
  // puts the baseline at -3.
  EXPECT_EQ(centred.glyphs[0].pen, Vec2(-10, -3));
  EXPECT_EQ(centred.width, 20);
  EXPECT_EQ(centred.height, 10);
}

TEST(TextLayout, LineBreaksStackLinesAndEachLineIsAlignedOnItsOwn) {
  FixedFont font;
  TextLayoutResult r =
      LayoutText(U"ab\nc d  \n\nAV", font, TextAnchor::UpperRight, {0, 0, 100, 60});
  EXPECT_EQ(r.lineCount, 4);
  EXPECT_EQ(r.height, 3 * 12 + 10);
  Lines lines = Split(r);
  ASSERT_EQ(lines.text.size(), 3u);  // the empty line has no glyphs
  EXPECT_EQ(lines.text[0], U"ab");
  // The first baseline is 60 - 8 = 52 and each line goes 12 down. The empty line still uses up 28,
  // which puts "AV" at 16.
  EXPECT_EQ(lines.start[0], Vec2(80, 52));
  EXPECT_EQ(lines.text[1], U"cd");
  EXPECT_EQ(lines.start[1], Vec2(75, 40));  // trailing spaces do not count: "c d" is 25 wide
  EXPECT_EQ(lines.text[2], U"AV");
  EXPECT_EQ(lines.start[2], Vec2(82, 16));  // kerned: 18 wide
  // The V follows an advance of 10 less the kerning of 2: 82 + 8 = 90.
  EXPECT_EQ(r.glyphs.back().pen.x, 90);
  EXPECT_EQ(r.width, 25);
}

TEST(TextLayout, WrapsBetweenWordsAndBetweenChineseCharacters) {
  FixedFont font;
  struct Case {
    const char* what;
    std::u32string text;
    float width;
    std::vector<std::u32string> lines;
  };
  // "ab cd" is exactly 45 wide, so a line may fill its width completely. In the closing case the
  // comma would be a third character, 60 of 50, and takes the one before it down with it. In the
  // opening case the closing bracket would reach 80 of 70, and the break moves back to before the
  // opening one.
  const Case cases[] = {
      {"fits", U"ab cd", 45, {U"abcd"}},
      {"at the space", U"ab cd ef", 50, {U"abcd", U"ef"}},
      {"no spaces carried to the next line", U"ab   cd", 25, {U"ab", U"cd"}},
      {"word longer than a line", U"abcdefg", 30, {U"abc", U"def", U"g"}},
      {"between Chinese characters", U"等级提升了", 50, {U"等级", U"提升", U"了"}},
      {"closing punctuation never starts a line", U"等级，提升", 50, {U"等", U"级，", U"提升"}},
      {"opening punctuation never ends a line", U"等（级）", 70, {U"等", U"（级）"}},
      {"mixed scripts", U"升级 Level 5", 70, {U"升级", U"Level5"}},
      {"explicit breaks still break", U"ab\ncd", 100, {U"ab", U"cd"}},
  };
  for (const Case& c : cases) {
    TextLayoutResult r =
        LayoutText(c.text, font, TextAnchor::UpperLeft, {0, 0, c.width, 100}, c.width);
    EXPECT_EQ(Split(r).text, c.lines) << c.what;
    EXPECT_LE(r.width, c.width) << c.what;
  }
}

TEST(TextLayout, EmptyTextHasNoLines) {
  FixedFont font;
  TextLayoutResult r = LayoutText(U"", font, TextAnchor::MiddleCenter, {0, 0, 10, 10});
  EXPECT_EQ(r.lineCount, 0);
  EXPECT_TRUE(r.glyphs.empty());
  // Spaces alone are checked for having no glyphs; their line count is left open.
  EXPECT_TRUE(LayoutText(U"   ", font, TextAnchor::MiddleCenter, {}).glyphs.empty());
}

}  // namespace
}  // namespace Velmora::Platform
