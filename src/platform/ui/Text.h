// Text: a label in Chinese or Latin script, drawn with the system's CJK-capable font.
//
// Under a Canvas it is a UI element laid out in its RectTransform's rectangle (or around
// its position without one), fontSize in canvas units, wrapping at the rectangle's width
// when wrap is on. Elsewhere it is drawn in the world by the camera, fontSize ×
// characterSize world units high, aligned around its position. Glyphs are rasterised once
// per size into a shared atlas and the layout is kept until the text, its size or its box
// change, so an unchanged label costs a few quads a frame.
#pragma once

#include <cstdint>
#include <string>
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

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  void Fields(FieldVisitor& f) override;

  bool DrawsInWorld() const override;
  void Draw(DrawContext& context) override;

  // The pixel size the last drawn layout was made at (0 before the first draw).
  int layoutPixelSize() const { return layout_.pixelSize; }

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
    uint64_t atlas = 0;
    std::vector<GlyphQuad> quads;
  };

  int ChoosePixelSize(float wanted) const;
  void Rebuild(GlyphAtlas& atlas, int pixelSize, const Rect& box, float wrapWidth);

  std::string text_;
  Layout layout_;
};

}  // namespace Velmora::Platform
