/*
 * Caches glyphs, metrics and kerning per clamped pixel size, asking the font only on a miss. Glyph
 * looks up a key and hands misses to Make, which renders the bitmap, has Pack reserve a place and
 * uploads it there. The device and the font are held by reference and must outlive the atlas.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>

namespace Velmora::Platform {

namespace {
constexpr int kPadding = 1;  // keeps linear filtering from bleeding neighbours in
uint64_t gNextGeneration = 1;

uint64_t Key(char32_t codepoint, int pixelSize) {
  // Size in the upper 32 bits, character in the lower: 'A' (0x41) at size 16 gives 0x1000000041.
  return (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
}
}  // namespace

GlyphAtlas::GlyphAtlas(GraphicsDevice& device, FontRasterizer& font)
    : device_(device), font_(font), generation_(gNextGeneration++) {
  fallback_ = font_.HasGlyph(0xFFFD) ? char32_t{0xFFFD} : char32_t{'?'};
}

GlyphAtlas::~GlyphAtlas() {
  for (Page& page : pages_) device_.DestroyTexture(page.texture.id);
}

int GlyphAtlas::ClampSize(int pixelSize) {
  return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

const FontMetrics& GlyphAtlas::Metrics(int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  auto it = metrics_.find(pixelSize);
  if (it == metrics_.end()) it = metrics_.emplace(pixelSize, font_.Metrics(pixelSize)).first;
  return it->second;
}

// The clamped size is at most 256 and stays below bit 12, and a Unicode code point needs 21 bits,
// so the three parts of the key do not overlap.
float GlyphAtlas::Kerning(char32_t previous, char32_t codepoint, int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  // Pairs are few in practice (a text's neighbours), so a flat cache is enough.
  const uint64_t key = (static_cast<uint64_t>(previous) << 40) ^
                       (static_cast<uint64_t>(codepoint) << 12) ^ static_cast<uint64_t>(pixelSize);
  auto it = kerning_.find(key);
  if (it == kerning_.end()) {
    it = kerning_.emplace(key, font_.Kerning(previous, codepoint, pixelSize)).first;
  }
  return static_cast<float>(it->second);
}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t codepoint, int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  const uint64_t key = Key(codepoint, pixelSize);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  // Make may call back into Glyph and insert the fallback, so no iterator is kept across it.
  // References to elements survive a rehash. Failed glyphs are cached too and not tried again.
  return glyphs_.emplace(key, Make(codepoint, pixelSize)).first->second;
}

AtlasGlyph GlyphAtlas::Make(char32_t codepoint, int pixelSize) {
  const bool control = codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0);
  if (control || !font_.HasGlyph(codepoint)) {
    // Ends the recursion when the fallback itself is missing. Otherwise the fallback's entry is
    // copied under this character's key, sharing its place in the texture.
    if (codepoint == fallback_) return {};
    return Glyph(fallback_, pixelSize);
  }
  GlyphBitmap bitmap;
  if (!font_.RenderGlyph(codepoint, pixelSize, bitmap)) return {};
  ++rasterized_;
  AtlasGlyph glyph;
  glyph.advance = static_cast<float>(bitmap.advance);
  if (bitmap.width <= 0 || bitmap.height <= 0) return glyph;

  Page* page = nullptr;
  int x = 0, y = 0;
  // Without a place the glyph keeps its advance, so the text's spacing holds though nothing is
  // drawn.
  if (!Pack(bitmap.width, bitmap.height, page, x, y)) return glyph;
  device_.UpdateTexture(page->texture.id, {x, y, bitmap.width, bitmap.height}, bitmap.rgba.data(),
                        bitmap.width * 4);
  const auto size = static_cast<float>(kPageSize);
  glyph.texture = page->texture.id;
  glyph.u0 = static_cast<float>(x) / size;
  glyph.v0 = static_cast<float>(y) / size;
  glyph.u1 = static_cast<float>(x + bitmap.width) / size;
  glyph.v1 = static_cast<float>(y + bitmap.height) / size;
  glyph.width = bitmap.width;
  glyph.height = bitmap.height;
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  return glyph;
}

// Shelf packing: glyphs fill a row left to right; a row is as tall as its tallest glyph.
bool GlyphAtlas::Pack(int width, int height, Page*& page, int& x, int& y) {
  // The caller passes `page` as nullptr, and it stays so unless the last page has room. On a fresh
  // page a 10×12 glyph lands at (1, 1) and moves cursorX to 11; the next starts at x 12, and a
  // following shelf at y 14.
  if (width + kPadding > kPageSize || height + kPadding > kPageSize) return false;
  if (!pages_.empty()) {
    Page& last = pages_.back();
    if (last.cursorX + width + kPadding > kPageSize) {
      last.shelfY += last.shelfHeight + kPadding;
      last.shelfHeight = 0;
      last.cursorX = 0;
    }
    if (last.shelfY + height + kPadding <= kPageSize) {
      page = &last;
    }
  }
  if (!page) {
    TextureInfo texture = device_.CreateTexture(kPageSize, kPageSize);
    if (!texture) return false;
    pages_.push_back({texture, 0, 0, 0});
    page = &pages_.back();
  }
  x = page->cursorX + kPadding;
  y = page->shelfY + kPadding;
  page->cursorX += width + kPadding;
  page->shelfHeight = std::max(page->shelfHeight, height);
  return true;
}

}  // namespace Velmora::Platform
