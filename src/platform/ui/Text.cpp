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
}  // namespace

void Text::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("text", text_);
  f("fontSize", fontSize);
  f("alignment", alignment);
  f("wrap", wrap);
  f("characterSize", characterSize);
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

void Text::Rebuild(GlyphAtlas& atlas, int pixelSize, const Rect& box, float wrapWidth) {
  layout_.text = text_;
  layout_.pixelSize = pixelSize;
  layout_.alignment = alignment;
  layout_.box = box;
  layout_.wrapWidth = wrapWidth;
  layout_.atlas = atlas.generation();
  layout_.quads.clear();

  const std::u32string codepoints = DecodeUtf8(text_);
  GlyphAtlas::Sized metrics(atlas, pixelSize);
  TextLayoutResult placed = LayoutText(codepoints, metrics, alignment, box, wrapWidth);
  layout_.quads.reserve(placed.glyphs.size());
  for (const PlacedGlyph& g : placed.glyphs) {
    const AtlasGlyph& glyph = atlas.Glyph(g.codepoint, pixelSize);
    if (!glyph.texture) continue;
    const float x0 = g.pen.x + static_cast<float>(glyph.left);
    const float y1 = g.pen.y + static_cast<float>(glyph.top);
    layout_.quads.push_back({glyph.texture, x0, y1 - static_cast<float>(glyph.height),
                             x0 + static_cast<float>(glyph.width), y1, glyph.u0, glyph.v0, glyph.u1,
                             glyph.v1});
  }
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
  if (layout_.pixelSize != pixelSize || layout_.atlas != context.glyphs->generation() ||
      layout_.alignment != alignment || layout_.wrapWidth != wrapWidth ||
      !SameBox(layout_.box, box) || layout_.text != text_) {
    Rebuild(*context.glyphs, pixelSize, box, wrapWidth);
  }
  if (layout_.quads.empty()) return;

  const Affine2 fromLayout = toDevice * Affine2::Scale(localPerPixel, localPerPixel);
  thread_local std::vector<Vertex> vertices;
  thread_local std::vector<int> indices;
  size_t start = 0;
  while (start < layout_.quads.size()) {
    // One item per run of glyphs sharing an atlas page: usually the whole text.
    const TextureId texture = layout_.quads[start].texture;
    size_t end = start;
    vertices.clear();
    indices.clear();
    for (; end < layout_.quads.size() && layout_.quads[end].texture == texture; ++end) {
      const GlyphQuad& q = layout_.quads[end];
      const int base = static_cast<int>(vertices.size());
      const Vec2 p0 = fromLayout.Apply({q.x0, q.y1}), p1 = fromLayout.Apply({q.x1, q.y1});
      const Vec2 p2 = fromLayout.Apply({q.x1, q.y0}), p3 = fromLayout.Apply({q.x0, q.y0});
      vertices.push_back({p0.x, p0.y, rgba, q.u0, q.v0});
      vertices.push_back({p1.x, p1.y, rgba, q.u1, q.v0});
      vertices.push_back({p2.x, p2.y, rgba, q.u1, q.v1});
      vertices.push_back({p3.x, p3.y, rgba, q.u0, q.v1});
      for (int i : {0, 1, 2, 2, 3, 0}) indices.push_back(base + i);
    }
    context.list.Add(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
    start = end;
  }
}

}  // namespace Velmora::Platform
