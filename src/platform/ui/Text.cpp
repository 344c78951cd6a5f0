#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlyphAtlas.h"
#include "platform/render/Utf8.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {

namespace {
// Below this many pixels a text cannot be read; skipping it also spares the atlas every
// size a scale-from-zero animation passes through.
constexpr float kSmallestDrawn = 3;
// A layout is kept while the wanted size stays this close to it.
constexpr float kKeepBelow = 0.87f, kKeepAbove = 1.15f;

// Sizes the atlas holds: every pixel up to 24, then coarser steps, so zooming and
// animated scales reuse a few sizes.
int Quantize(float pixels) {
  int p = static_cast<int>(std::lround(pixels));
  if (p > 128)
    p = (p + 4) / 8 * 8;
  else if (p > 64)
    p = (p + 2) / 4 * 4;
  else if (p > 24)
    p = (p + 1) / 2 * 2;
  return GlyphAtlas::ClampSize(p);
}

bool SameBox(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

uint64_t rebuilds = 0;

// One size's metrics read off another size, scaled: trying every size while fitting would
// otherwise rasterise the text at each of them.
class ScaledMetrics final : public GlyphMetricsSource {
 public:
  ScaledMetrics(const GlyphMetricsSource& base, float scale) : base_(base), k_(scale) {}
  float Ascent() const override { return base_.Ascent() * k_; }
  float Descent() const override { return base_.Descent() * k_; }
  float LineSkip() const override { return base_.LineSkip() * k_; }
  float Advance(char32_t c) const override { return base_.Advance(c) * k_; }
  float Kerning(char32_t p, char32_t c) const override { return base_.Kerning(p, c) * k_; }

 private:
  const GlyphMetricsSource& base_;
  float k_;
};

// Half a pixel of slack: rounding in the layout must not make a text that fits shrink.
bool Fits(const TextLayoutResult& placed, const Rect& box) {
  return placed.width <= box.w + 0.5f && placed.height <= box.h + 0.5f;
}
}  // namespace

uint64_t Text::RebuildCount() {
  return rebuilds;
}

float Text::fittedFontSize() const {
  if (layout_.pixelSize <= 0) return 0;
  return fontSize * static_cast<float>(layout_.glyphPixelSize) /
         static_cast<float>(layout_.pixelSize);
}

void Text::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("text", text_);
  f("fontSize", fontSize);
  f("alignment", alignment);
  f("wrap", wrap);
  f("characterSize", characterSize);
  f("outlineColor", outlineColor);
  f("outlineWidth", outlineWidth);
  f("shadowColor", shadowColor);
  f("shadowOffset", shadowOffset);
  f("bestFit", bestFit);
  f("minFontSize", minFontSize);
  f("truncate", truncate);
  f("sortingOrder", sortingOrder);
  f("raycastTarget", raycastTarget);
}

bool Text::DrawsInWorld() const {
  return gameObject().GetComponentInParent<Canvas>() == nullptr;
}

int Text::ChoosePixelSize(float wanted) const {
  const int current = layout_.pixelSize;
  if (current > 0 && wanted >= static_cast<float>(current) * kKeepBelow &&
      wanted <= static_cast<float>(current) * kKeepAbove) {
    return current;
  }
  return Quantize(wanted);
}

int Text::FittedPixelSize(GlyphAtlas& atlas, int pixelSize, const Rect& box,
                          float wrapWidth) const {
  if (!bestFit || box.w <= 0 || box.h <= 0 || fontSize <= 0) return pixelSize;
  const float lowest = std::clamp(minFontSize / fontSize, 0.0f, 1.0f);
  const int smallest =
      std::max(GlyphAtlas::kMinPixelSize,
               static_cast<int>(std::ceil(static_cast<float>(pixelSize) * lowest)));
  if (smallest >= pixelSize) return pixelSize;
  const std::u32string codepoints = DecodeUtf8(text_);
  const GlyphAtlas::Sized base(atlas, pixelSize);
  if (Fits(LayoutText(codepoints, base, alignment, box, wrapWidth), box)) return pixelSize;
  // The largest size that fits, by halving between the smallest and the full size.
  int low = smallest, high = pixelSize - 1;
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    const float k = static_cast<float>(mid) / static_cast<float>(pixelSize);
    const ScaledMetrics scaled(base, k);
    if (Fits(LayoutText(codepoints, scaled, alignment, box, wrapWidth), box)) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  // Hinted glyphs do not scale exactly: step down while the real size still overflows.
  for (int tries = 0; tries < 3 && low > smallest; ++tries) {
    const GlyphAtlas::Sized real(atlas, low);
    if (Fits(LayoutText(codepoints, real, alignment, box, wrapWidth), box)) break;
    --low;
  }
  return low;
}

void Text::Rebuild(GlyphAtlas& atlas, int pixelSize, const Rect& box, float wrapWidth) {
  ++rebuilds;
  layout_.text = text_;
  layout_.pixelSize = pixelSize;
  layout_.alignment = alignment;
  layout_.box = box;
  layout_.wrapWidth = wrapWidth;
  layout_.bestFit = bestFit;
  layout_.minFontSize = minFontSize;
  layout_.fontSize = fontSize;
  layout_.truncate = truncate;
  layout_.atlas = atlas.generation();
  layout_.quads.clear();

  // A fitted text is rasterised smaller into the same box: layout pixels stay the same.
  const int glyphSize = FittedPixelSize(atlas, pixelSize, box, wrapWidth);
  const Rect& placedBox = box;
  layout_.glyphPixelSize = glyphSize;

  const std::u32string codepoints = DecodeUtf8(text_);
  GlyphAtlas::Sized metrics(atlas, glyphSize);
  const bool cut = truncate && box.w > 0 && box.h > 0;
  const int maxLines = cut ? LinesThatFit(metrics, placedBox.h) : 0;
  TextLayoutResult placed =
      LayoutText(codepoints, metrics, alignment, placedBox, wrapWidth, maxLines);
  layout_.lineCount = placed.lineCount;
  layout_.truncated = placed.truncated;
  const float right = placedBox.x + placedBox.w + 0.5f;
  layout_.quads.reserve(placed.glyphs.size());
  for (const PlacedGlyph& g : placed.glyphs) {
    const AtlasGlyph& glyph = atlas.Glyph(g.codepoint, glyphSize);
    if (cut && wrapWidth <= 0 &&
        (g.pen.x + glyph.advance > right || g.pen.x < placedBox.x - 0.5f)) {
      layout_.truncated = true;
      continue;
    }
    if (!glyph.texture) continue;
    const float x0 = g.pen.x + static_cast<float>(glyph.left);
    const float y1 = g.pen.y + static_cast<float>(glyph.top);
    layout_.quads.push_back({glyph.texture, x0, y1 - static_cast<float>(glyph.height),
                             x0 + static_cast<float>(glyph.width), y1, glyph.u0, glyph.v0, glyph.u1,
                             glyph.v1});
  }
}

bool Text::LayoutChanged(int pixelSize, uint64_t atlas, const Rect& box, float wrapWidth) const {
  return layout_.pixelSize != pixelSize || layout_.atlas != atlas ||
         layout_.alignment != alignment || layout_.wrapWidth != wrapWidth ||
         !SameBox(layout_.box, box) || layout_.bestFit != bestFit || layout_.truncate != truncate ||
         (bestFit && (layout_.minFontSize != minFontSize || layout_.fontSize != fontSize)) ||
         layout_.text != text_;
}

void Text::Draw(DrawContext& context) {
  if (text_.empty() || !context.glyphs) return;
  const Rgba8 rgba = context.VertexColor(color);
  if (rgba.a == 0) return;

  const bool inWorld = DrawsInWorld();
  const Affine2 toDevice = context.ToDevice(transform());
  const float em = inWorld ? fontSize * characterSize : fontSize;  // local units
  const float wanted = em * toDevice.ScaleY();
  if (!(wanted >= kSmallestDrawn)) return;
  const int pixelSize = ChoosePixelSize(wanted);
  const float localPerPixel = em / static_cast<float>(pixelSize);

  Rect box;
  float wrapWidth = 0;
  if (!inWorld) {
    if (RectTransform* rect = gameObject().GetComponent<RectTransform>()) {
      const Rect r = rect->rect();
      box = {r.x / localPerPixel, r.y / localPerPixel, r.w / localPerPixel, r.h / localPerPixel};
      if (wrap && box.w > 0) wrapWidth = box.w;
    }
  }
  if (LayoutChanged(pixelSize, context.glyphs->generation(), box, wrapWidth)) {
    Rebuild(*context.glyphs, pixelSize, box, wrapWidth);
  }
  if (layout_.quads.empty()) return;

  // Quads are in layout pixels: `unit` of them to a local unit. Effects are measured in font
  // units: canvas units, or characterSize world units each.
  const float unit = 1 / localPerPixel;
  const float effectUnit = unit * (inWorld ? characterSize : 1);
  const Affine2 fromLayout = toDevice * Affine2::Scale(1 / unit, 1 / unit);

  // Shadow, then outline, then the text itself: all from the same atlas page, so they stay
  // in one batch and draw in this order.
  struct Pass {
    Vec2 offset;  // quad units
    Rgba8 rgba;
  };
  thread_local std::vector<Pass> passes;
  passes.clear();
  const auto effectColor = [&](Color c) {
    c.a *= color.a;
    return context.VertexColor(c);
  };
  if (shadowOffset.x != 0 || shadowOffset.y != 0) {
    const Rgba8 shadow = effectColor(shadowColor);
    if (shadow.a > 0)
      passes.push_back({{shadowOffset.x * effectUnit, shadowOffset.y * effectUnit}, shadow});
  }
  if (outlineWidth > 0) {
    const Rgba8 outline = effectColor(outlineColor);
    const float d = outlineWidth * effectUnit, e = d * 0.70710678f;
    if (outline.a > 0) {
      for (const Vec2 o : {Vec2(d, 0), Vec2(-d, 0), Vec2(0, d), Vec2(0, -d), Vec2(e, e),
                           Vec2(-e, e), Vec2(e, -e), Vec2(-e, -e)}) {
        passes.push_back({o, outline});
      }
    }
  }
  passes.push_back({{0, 0}, rgba});

  thread_local std::vector<Vertex> vertices;
  thread_local std::vector<int> indices;
  size_t start = 0;
  while (start < layout_.quads.size()) {
    // One item per run of glyphs sharing an atlas page: usually the whole text.
    const TextureId texture = layout_.quads[start].texture;
    size_t end = start;
    while (end < layout_.quads.size() && layout_.quads[end].texture == texture) ++end;
    vertices.clear();
    indices.clear();
    for (const Pass& pass : passes) {
      for (size_t i = start; i < end; ++i) {
        const GlyphQuad& q = layout_.quads[i];
        const int base = static_cast<int>(vertices.size());
        const float x0 = q.x0 + pass.offset.x, x1 = q.x1 + pass.offset.x;
        const float y0 = q.y0 + pass.offset.y, y1 = q.y1 + pass.offset.y;
        const Vec2 p0 = fromLayout.Apply({x0, y1}), p1 = fromLayout.Apply({x1, y1});
        const Vec2 p2 = fromLayout.Apply({x1, y0}), p3 = fromLayout.Apply({x0, y0});
        vertices.push_back({p0.x, p0.y, pass.rgba, q.u0, q.v0});
        vertices.push_back({p1.x, p1.y, pass.rgba, q.u1, q.v0});
        vertices.push_back({p2.x, p2.y, pass.rgba, q.u1, q.v1});
        vertices.push_back({p3.x, p3.y, pass.rgba, q.u0, q.v1});
        for (int k : {0, 1, 2, 2, 3, 0}) indices.push_back(base + k);
      }
    }
    context.list.Add(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
    start = end;
  }
}

}  // namespace Velmora::Platform
