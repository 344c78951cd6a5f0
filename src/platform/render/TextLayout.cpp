/*
 * Breaks text into lines, then places each visible character. LayoutText cuts the text at line
 * feeds and passes every paragraph to one LineBreaker, which collects the lines. Only then is the
 * block aligned, because its height depends on how many lines are kept. Spaces stay in the lines
 * and move the pen, but produce no glyph.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Velmora::Platform {

namespace {

// U+3000 is the full-width space; IsCjk leaves it out, so it separates words like an ordinary
// space.
bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

// Chinese, Japanese and full-width forms: a line may break before or after any of them.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3001 && c <= 0x30FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation never starts a line; opening punctuation never ends one.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kClosing = U"、。，．！？：；）」』】》〉”’,.!?:;)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【《〈“‘([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

// The last element of lines_ is the line being filled and width_ is its width so far. The font is
// held by reference and must outlive the breaker.
class LineBreaker {
 public:
  LineBreaker(const GlyphMetricsSource& font, float wrapWidth) : font_(font), wrap_(wrapWidth) {}

  void Paragraph(std::u32string_view text) {
    // A line is opened even for an empty paragraph, so a blank line in the text keeps its height.
    lines_.emplace_back();
    width_ = 0;
    continuation_ = false;
    std::u32string word;
    float wordWidth = 0;
    auto flushWord = [&] {
      if (!word.empty()) PlaceWord(word, wordWidth);
      word.clear();
      wordWidth = 0;
    };
    for (char32_t c : text) {
      if (IsSpace(c)) {
        flushWord();
        PlaceSpace(c);
        continue;
      }
      if (!word.empty()) {
        char32_t prev = word.back();
        // A break is allowed when either neighbour is CJK and the punctuation permits it. For 你好。
        // this yields the units 你 and 好。, so the full stop cannot be parted from its character.
        if ((IsCjk(c) || IsCjk(prev)) && !NoBreakBefore(c) && !NoBreakAfter(prev)) flushWord();
      }
      if (!word.empty()) wordWidth += font_.Kerning(word.back(), c);
      word.push_back(c);
      wordWidth += font_.Advance(c);
    }
    flushWord();
  }

  std::vector<std::u32string>& lines() { return lines_; }

 private:
  void NewLine() {
    while (!lines_.back().empty() && IsSpace(lines_.back().back())) lines_.back().pop_back();
    lines_.emplace_back();
    width_ = 0;
    continuation_ = true;
  }

  void PlaceSpace(char32_t c) {
    // A wrapped line does not start with the spaces it was broken at.
    if (continuation_ && lines_.back().empty()) return;
    lines_.back().push_back(c);
    width_ += font_.Advance(c);
  }

  void PlaceWord(const std::u32string& word, float wordWidth) {
    // With wrap 100, a line at 70 and a word of 40, 110 > 100 starts a new line. The check for an
    // empty line avoids leaving a blank one before a word that is too wide anyway.
    if (wrap_ > 0 && !lines_.back().empty() && width_ + wordWidth > wrap_) NewLine();
    if (wrap_ > 0 && wordWidth > wrap_) {
      // Longer than a whole line: break it between characters.
      for (char32_t c : word) {
        float advance = font_.Advance(c);
        // Each line takes at least one character, even when the wrap width is narrower than that
        // character.
        if (!lines_.back().empty() && width_ + advance > wrap_) NewLine();
        lines_.back().push_back(c);
        width_ += advance;
      }
      return;
    }
    lines_.back() += word;
    width_ += wordWidth;
  }

  const GlyphMetricsSource& font_;
  float wrap_;
  std::vector<std::u32string> lines_;
  float width_ = 0;
  bool continuation_ = false;
};

// Trailing spaces are left out of the measure, so centred and right-aligned lines are positioned
// by their visible end.
float LineWidth(std::u32string_view line, const GlyphMetricsSource& font) {
  while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
  float width = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0) width += font.Kerning(line[i - 1], line[i]);
    width += font.Advance(line[i]);
  }
  return width;
}

}  // namespace

TextLayoutResult LayoutText(std::u32string_view text, const GlyphMetricsSource& font,
                            TextAnchor alignment, const Rect& box, float wrapWidth, int maxLines) {
  TextLayoutResult result;
  if (text.empty()) return result;

  LineBreaker breaker(font, wrapWidth);
  size_t start = 0;
  // Text ending in a line feed yields a final empty paragraph: "a\n" has two lines.
  while (true) {
    size_t end = text.find(U'\n', start);
    std::u32string_view paragraph = text.substr(start, end == text.npos ? text.npos : end - start);
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
    breaker.Paragraph(paragraph);
    if (end == text.npos) break;
    start = end + 1;
  }
  std::vector<std::u32string>& lines = breaker.lines();
  if (maxLines > 0 && lines.size() > static_cast<size_t>(maxLines)) {
    lines.resize(static_cast<size_t>(maxLines));
    result.truncated = true;
  }

  const int index = static_cast<int>(alignment);
  // The anchors form a 3 by 3 grid: 5 gives column 2 and row 1, the middle right. A value outside
  // 0 to 8 falls back to the middle centre.
  const int column = index >= 0 && index <= 8 ? index % 3 : 1;
  const int row = index >= 0 && index <= 8 ? index / 3 : 1;
  const float ascent = font.Ascent();
  const float descent = font.Descent();
  const float skip = font.LineSkip();
  const int n = static_cast<int>(lines.size());
  result.lineCount = n;
  // Three lines with ascent 8, descent 2 and skip 12 make 2 * 12 + 10 = 34.
  result.height = static_cast<float>(n - 1) * skip + ascent + descent;

  // This is the first line's baseline; y points up, so later lines subtract the skip. In an empty
  // box at 0, the middle row with height 34 and ascent 8 starts at 17 - 8 = 9, which puts the
  // block between 17 and -17.
  float baseline = 0;
  if (row == 0) {
    baseline = box.y + box.h - ascent;
  } else if (row == 1) {
    baseline = box.y + box.h / 2 + result.height / 2 - ascent;
  } else {
    baseline = box.y + descent + static_cast<float>(n - 1) * skip;
  }
  baseline = std::round(baseline);

  for (const std::u32string& line : lines) {
    const float width = LineWidth(line, font);
    result.width = std::max(result.width, width);
    float x = box.x;
    if (column == 1) x = box.x + (box.w - width) / 2;
    if (column == 2) x = box.x + box.w - width;
    x = std::round(x);
    for (size_t i = 0; i < line.size(); ++i) {
      char32_t c = line[i];
      if (i > 0) x += font.Kerning(line[i - 1], c);
      if (!IsSpace(c)) result.glyphs.push_back({c, {x, baseline}});
      x += font.Advance(c);
    }
    baseline -= skip;
  }
  return result;
}

int LinesThatFit(const GlyphMetricsSource& font, float height) {
  const float first = font.Ascent() + font.Descent();
  const float skip = font.LineSkip();
  if (skip <= 0 || height < first) return 1;
  return 1 + static_cast<int>(std::floor((height - first) / skip + 1e-4f));
}

}  // namespace Velmora::Platform
