// Turns characters of one font into glyph bitmaps at a pixel size. The SDL2_ttf
// implementation lives in platform/sdl; text layout and the glyph atlas only see this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Platform {

struct FontMetrics {
  int ascent = 0;    // pixels above the baseline
  int descent = 0;   // pixels below the baseline (positive)
  int lineSkip = 0;  // baseline to baseline
};

// One glyph, cropped to its inked pixels. White with coverage in alpha, so a vertex colour
// tints it.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;  // from the pen position to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top edge
  int advance = 0;
  std::vector<uint8_t> rgba;
};

class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  virtual FontMetrics Metrics(int pixelSize) = 0;
  // False when the font has no glyph for `codepoint`.
  virtual bool HasGlyph(char32_t codepoint) = 0;
  // Renders `codepoint`; a glyph without ink (a space) comes back 0×0 with its advance.
  virtual bool RenderGlyph(char32_t codepoint, int pixelSize, GlyphBitmap& glyph) = 0;
  virtual int Kerning(char32_t previous, char32_t codepoint, int pixelSize) = 0;
};

// Opens the font file `path` (TrueType or a TrueType collection). Returns nullptr and fills
// `error` when it cannot be opened.
std::unique_ptr<FontRasterizer> OpenFontRasterizer(const std::string& path, std::string* error);

}  // namespace Velmora::Platform
