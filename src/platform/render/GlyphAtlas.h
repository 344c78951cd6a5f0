// Glyph cache: each character is rasterised once per pixel size and packed into shared
// atlas textures, so drawing a text is a few quads out of one texture. Characters the font
// lacks are drawn as U+FFFD (or '?').
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/FontRasterizer.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/TextLayout.h"

namespace Velmora::Platform {

struct AtlasGlyph {
  TextureId texture = 0;  // 0 for a glyph without ink
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0;
  int left = 0, top = 0;  // from the pen on the baseline to the bitmap's top-left, y up
  float advance = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 256;

  GlyphAtlas(GraphicsDevice& device, FontRasterizer& font);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph at `pixelSize` (clamped to the supported range), rasterised on first use.
  // The reference stays valid for the atlas's lifetime.
  const AtlasGlyph& Glyph(char32_t codepoint, int pixelSize);
  const FontMetrics& Metrics(int pixelSize);
  float Kerning(char32_t previous, char32_t codepoint, int pixelSize);

  // Layout metrics of one size, for LayoutText.
  class Sized final : public GlyphMetricsSource {
   public:
    Sized(GlyphAtlas& atlas, int pixelSize) : atlas_(atlas), size_(pixelSize) {}
    float Ascent() const override { return static_cast<float>(atlas_.Metrics(size_).ascent); }
    float Descent() const override { return static_cast<float>(atlas_.Metrics(size_).descent); }
    float LineSkip() const override { return static_cast<float>(atlas_.Metrics(size_).lineSkip); }
    float Advance(char32_t c) const override { return atlas_.Glyph(c, size_).advance; }
    float Kerning(char32_t p, char32_t c) const override { return atlas_.Kerning(p, c, size_); }

   private:
    GlyphAtlas& atlas_;
    int size_;
  };

  static int ClampSize(int pixelSize);
  // How many glyphs have been rasterised so far.
  int rasterizedCount() const { return rasterized_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Differs between atlases, so text layouts made with another one are remade.
  uint64_t generation() const { return generation_; }

 private:
  struct Page {
    TextureInfo texture;
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
  };
  bool Pack(int width, int height, Page*& page, int& x, int& y);
  AtlasGlyph Make(char32_t codepoint, int pixelSize);

  GraphicsDevice& device_;
  FontRasterizer& font_;
  std::vector<Page> pages_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  std::unordered_map<int, FontMetrics> metrics_;
  std::unordered_map<uint64_t, int> kerning_;
  char32_t fallback_ = 0;
  int rasterized_ = 0;
  uint64_t generation_;
};

}  // namespace Velmora::Platform
