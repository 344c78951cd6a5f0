// Places the characters of a text in lines: explicit line breaks, optional wrapping at a
// width (between words, and between any two Chinese characters), alignment in a box. Pure
// arithmetic over the font's advances, so it runs without a window.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace Velmora::Platform {

// Where a text sits in its box. Stored as an integer in scene files.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// What layout needs to know of a font at one size, in its pixels.
class GlyphMetricsSource {
 public:
  virtual ~GlyphMetricsSource() = default;
  virtual float Ascent() const = 0;
  virtual float Descent() const = 0;  // positive, below the baseline
  virtual float LineSkip() const = 0;
  virtual float Advance(char32_t codepoint) const = 0;
  virtual float Kerning(char32_t previous, char32_t codepoint) const = 0;
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  Vec2 pen;  // start of the glyph on its baseline
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;  // visible characters only (no spaces or line breaks)
  int lineCount = 0;
  float width = 0;   // widest line
  float height = 0;  // first line's top to last line's bottom
  bool truncated = false;
};

// Lays `text` out in `box` (y up, units of the font's pixels). A box of zero width or height
// aligns against its corner: a world-space label centred on its position uses an empty box
// at the origin. `wrapWidth` > 0 breaks lines that would be longer. `maxLines` > 0 keeps only
// the first that many lines (before alignment, so the kept lines sit as a text of their own);
// lineCount is then the number kept and `truncated` says something was dropped.
TextLayoutResult LayoutText(std::u32string_view text, const GlyphMetricsSource& font,
                            TextAnchor alignment, const Rect& box, float wrapWidth = 0,
                            int maxLines = 0);

// How many lines of `font` fit in `height`; at least 1.
int LinesThatFit(const GlyphMetricsSource& font, float height);

}  // namespace Velmora::Platform
