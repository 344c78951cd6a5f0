// The drawing surface the renderer front end talks to: textures, one batched triangle call,
// clear, present and read-back. The SDL implementation lives in platform/sdl; nothing above
// it sees SDL types. Coordinates here are device pixels with the origin at the top left and y
// down, as every raster API has them; the front end flips from screen points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace Velmora::Platform {

// 0 means "no texture": triangles are filled with their vertex colours only.
using TextureId = uint32_t;

struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Rgba8&) const = default;
};

// Clamps each channel to 0..1 and rounds to 8 bits.
Rgba8 ToRgba8(const Color& color);

// Same layout as a vertex of SDL_RenderGeometry, so a batch reaches the device without a copy.
struct Vertex {
  float x = 0, y = 0;  // device pixels
  Rgba8 color;
  float u = 0, v = 0;  // 0..1 across the texture
};

struct TextureInfo {
  TextureId id = 0;
  int width = 0, height = 0;
  explicit operator bool() const { return id != 0; }
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// How Compose combines a source texture with the current target, channel by channel. Both
// exist in every SDL renderer, the software one included; the target's alpha is kept.
enum class ComposeMode {
  Modulate,  // target.rgb = target.rgb × source.rgb
  Add,       // target.rgb = target.rgb + source.rgb × source.a (clamped)
};

// An RGBA image, 8 bits a channel, rows from the top, no padding.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Channels of the pixel at (x, y) counted from the top-left corner.
  Rgba8 At(int x, int y) const;
};

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // Rasterises the SVG file at `path` (an absolute path) `width` pixels wide, keeping its
  // aspect ratio; width 0 gives the file's own size. Failure returns an empty TextureInfo
  // and logs the reason. The texture stays until DestroyTexture or the device goes.
  virtual TextureInfo LoadSvg(const std::string& path, int width) = 0;

  // A transparent RGBA texture for glyph atlases, filled later with UpdateTexture.
  virtual TextureInfo CreateTexture(int width, int height) = 0;

  // Copies `rgba` (rows of `pitch` bytes) into `region` of the texture.
  virtual bool UpdateTexture(TextureId texture, const PixelRect& region, const uint8_t* rgba,
                             int pitch) = 0;

  virtual void DestroyTexture(TextureId texture) = 0;

  // Size of the drawable area in device pixels (larger than the window on high-DPI screens).
  virtual void OutputSize(int& width, int& height) const = 0;

  virtual void Clear(const Color& color) = 0;

  // Limits drawing to `rect`; nullptr draws everywhere again.
  virtual void SetClipRect(const PixelRect* rect) = 0;

  // Draws indexed triangles, alpha blended, modulating the texture by the vertex colours.
  // The data is only read during the call.
  virtual void DrawGeometry(TextureId texture, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) = 0;

  // A texture that can be drawn into (its content undefined until cleared), the size of the
  // output or any other. Empty on failure, with a log line. Destroy it with DestroyTexture.
  virtual TextureInfo CreateRenderTarget(int width, int height) = 0;
  // Draws (Clear, Fill, DrawGeometry, Compose, ReadPixels) into `target` from now on;
  // 0 is the output. False, drawing into the output, when the target cannot be used.
  virtual bool SetRenderTarget(TextureId target) = 0;
  // Replaces the pixels of `region` in the current target with `color`, without blending.
  virtual void Fill(const PixelRect& region, const Color& color) = 0;
  // Combines `region` of the render target `source` with the same region of the current
  // target, pixel for pixel.
  virtual void Compose(TextureId source, ComposeMode mode, const PixelRect& region) = 0;

  virtual void Present() = 0;
  // Whether Present waits for the display's refresh. False when the device cannot change it.
  virtual bool SetVSync(bool on) = 0;

  // Reads back what has been drawn since the last Present.
  virtual bool ReadPixels(PixelImage& image) = 0;

  // Short name of the backend in use, e.g. "opengl" or "software".
  virtual std::string name() const = 0;
};

// PNG files. Implemented with SDL2_image; they work without a window.
bool SavePng(const std::string& path, const PixelImage& image);
bool LoadPng(const std::string& path, PixelImage& image);

}  // namespace Velmora::Platform
