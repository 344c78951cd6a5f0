// FontRasterizer on SDL2_ttf: one TTF_Font per pixel size, opened when first asked for.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/Log.h"
#include "platform/render/FontRasterizer.h"

namespace Velmora::Platform {

namespace {

constexpr int kMaxPixelSize = 512;

class SdlFontRasterizer final : public FontRasterizer {
 public:
  explicit SdlFontRasterizer(std::string path) : path_(std::move(path)) {}

  // Fonts are closed before TTF_Quit, because closing one needs the library still running.
  ~SdlFontRasterizer() override {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
  }

  // Has to succeed before the other calls, since SDL2_ttf must be running before a font can be
  // opened. Opening size 16 here finds a bad path at once, and that font stays cached for
  // HasGlyph.
  bool Open(std::string* error) {
    if (TTF_Init() != 0) {
      if (error) *error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
      return false;
    }
    if (!Font(16)) {
      if (error) *error = "cannot open the font " + path_ + ": " + TTF_GetError();
      return false;
    }
    return true;
  }

  FontMetrics Metrics(int pixelSize) override {
    TTF_Font* font = Font(pixelSize);
    if (!font) return {};
    // SDL2_ttf counts the descent as negative below the baseline; the sign is turned, so -5
    // becomes 5.
    return {TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
  }

  bool HasGlyph(char32_t codepoint) override {
    TTF_Font* font = Font(16);
    return font && TTF_GlyphIsProvided32(font, codepoint) != 0;
  }

  // False means no font or no metrics for the glyph. Once the advance is known the result is true,
  // even if drawing fails and the bitmap stays empty, so text can still step past it.
  bool RenderGlyph(char32_t codepoint, int pixelSize, GlyphBitmap& glyph) override {
    glyph = GlyphBitmap{};
    TTF_Font* font = Font(pixelSize);
    if (!font) return false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
      return false;
    }
    glyph.advance = advance;
    if (maxX <= minX || maxY <= minY) return true;  // no ink

    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return true;
    // Crop reads four bytes per pixel with alpha last, so the surface is brought to that layout
    // first.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return true;
    Crop(rgba, minX, TTF_FontAscent(font), glyph);
    SDL_FreeSurface(rgba);
    return true;
  }

  int Kerning(char32_t previous, char32_t codepoint, int pixelSize) override {
    TTF_Font* font = Font(pixelSize);
    return font ? TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint) : 0;
  }

 private:
  // SDL2_ttf draws one glyph into a cell whose pen starts at max(0, -minX) and whose baseline
  // lies `ascent` rows down; keep only the inked pixels and remember where they sit.
  static void Crop(SDL_Surface* cell, int minX, int ascent, GlyphBitmap& glyph) {
    SDL_LockSurface(cell);
    const auto* pixels = static_cast<const uint8_t*>(cell->pixels);
    // The box starts inside out, so the first inked pixel sets all four edges; x1 still at -1
    // means no ink, and the glyph keeps only its advance.
    int x0 = cell->w, y0 = cell->h, x1 = -1, y1 = -1;
    for (int y = 0; y < cell->h; ++y) {
      const uint8_t* row = pixels + static_cast<size_t>(y) * cell->pitch;
      for (int x = 0; x < cell->w; ++x) {
        if (row[x * 4 + 3] == 0) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    if (x1 >= 0) {
      glyph.width = x1 - x0 + 1;
      glyph.height = y1 - y0 + 1;
      // With minX -2 the pen starts at column 2, so ink from column 0 gives left -2. Ascent 20 and
      // first inked row 5 give top 15.
      glyph.left = x0 - std::max(0, -minX);
      glyph.top = ascent - y0;
      glyph.rgba.resize(static_cast<size_t>(glyph.width) * glyph.height * 4);
      for (int y = 0; y < glyph.height; ++y) {
        // Copied row by row: the surface's pitch can be wider than its pixels, while the glyph's
        // rows are packed.
        std::memcpy(&glyph.rgba[static_cast<size_t>(y) * glyph.width * 4],
                    pixels + static_cast<size_t>(y0 + y) * cell->pitch + x0 * 4,
                    static_cast<size_t>(glyph.width) * 4);
      }
    }
    SDL_UnlockSurface(cell);
  }

  // The clamp makes a request for 900 share the 512 px font. A failed open is not cached, so the
  // next request tries and logs again.
  TTF_Font* Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!font) {
      Log::Write("render: cannot open " + path_ + " at " + std::to_string(pixelSize) +
                 " px: " + TTF_GetError());
      return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
  }

  std::string path_;
  std::map<int, TTF_Font*> fonts_;
};

}  // namespace

std::unique_ptr<FontRasterizer> OpenFontRasterizer(const std::string& path, std::string* error) {
  auto rasterizer = std::make_unique<SdlFontRasterizer>(path);
  if (!rasterizer->Open(error)) return nullptr;
  return rasterizer;
}

}  // namespace Velmora::Platform
