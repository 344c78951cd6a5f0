// Text: a label in Chinese or Latin script, drawn with the system's CJK-capable font.
//
// Under a Canvas it is a UI element laid out in its RectTransform's rectangle (or around
// its position without one), fontSize in canvas units, wrapping at the rectangle's width
// when wrap is on. Elsewhere it is drawn in the world by the camera, fontSize ×
// characterSize world units high, aligned around its position. Glyphs are rasterised once
// per size into a shared atlas and the layout is kept until the text, its size or its box
// change, so an unchanged label costs a few quads a frame; RebuildCount() counts the
// layouts made, so a caller can check that setting the same text again costs nothing.
//
// Looks: colour; an outline (outlineWidth canvas units around every glyph, in outlineColor)
// and a drop shadow (the glyphs again at shadowOffset, in shadowColor), both drawn under
// the text in the same batch, and both faded with the text's own alpha. Either is off
// while its width or offset is zero.
//
// Fitting a UI text to its box: with bestFit the text is drawn at the largest size from
// fontSize down to minFontSize at which it fits the box (wrapped at its width when wrap is
// on); below minFontSize it stays at minFontSize. Whatever still does not fit is drawn past
// the box, unless truncate is on: then only the lines that fit the box's height are kept
// and, without wrap, the characters past its width are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Graphic.h"
#include "platform/render/TextLayout.h"

namespace Velmora::Platform {

class Text : public Graphic {
  VELMORA_COMPONENT(Text)

 public:
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float characterSize = 0.01f;  // world units per font unit, for world-space text
  Color outlineColor{0, 0, 0, 0.5f};
  float outlineWidth = 0;  // font units (canvas units, or characterSize world units); 0: none
  Color shadowColor{0, 0, 0, 0.5f};
  Vec2 shadowOffset;  // font units, y up; zero: no shadow
  bool bestFit = false;
  float minFontSize = 10;
  bool truncate = false;

  const std::string& text() const { return text_; }
  // Copied into the text's own buffer, which keeps its size: a new text no longer than the
  // longest so far allocates nothing.
  void SetText(std::string_view text) { text_.assign(text); }
  // Room for texts of `bytes` without allocating again (a line whose texts come and go).
  void ReserveText(std::size_t bytes) { text_.reserve(bytes); }

  void Fields(FieldVisitor& f) override;

  bool DrawsInWorld() const override;
  void Draw(DrawContext& context) override;

  // The pixel size the last drawn layout was made at (0 before the first draw).
  int layoutPixelSize() const { return layout_.pixelSize; }
  // The size the text was last drawn at, in its own units: fontSize, or less when bestFit
  // shrank it (0 before the first draw).
  float fittedFontSize() const;
  // Lines in the last drawn layout, and whether truncate dropped some of the text.
  int lineCount() const { return layout_.lineCount; }
  bool truncated() const { return layout_.truncated; }

  // Layouts made by every text in the process so far.
  static uint64_t RebuildCount();

 private:
  struct GlyphQuad {
    TextureId texture;
    float x0, y0, x1, y1;  // layout pixels, y up
    float u0, v0, u1, v1;
  };
  struct Layout {
    std::string text;
    int pixelSize = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Rect box;
    float wrapWidth = 0;
    bool bestFit = false;
    float minFontSize = 0;
    float fontSize = 0;
    bool truncate = false;
    uint64_t atlas = 0;
    int glyphPixelSize = 0;  // the size the glyphs were placed at (below pixelSize: fitted)
    int lineCount = 0;
    bool truncated = false;
    std::vector<GlyphQuad> quads;  // layout pixels
  };

  int ChoosePixelSize(float wanted) const;
  void Rebuild(GlyphAtlas& atlas, int pixelSize, const Rect& box, float wrapWidth);
  int FittedPixelSize(GlyphAtlas& atlas, int pixelSize, const Rect& box, float wrapWidth) const;
  bool LayoutChanged(int pixelSize, uint64_t atlas, const Rect& box, float wrapWidth) const;

  std::string text_;
  Layout layout_;
};

}  // namespace Velmora::Platform
