// A graphics device for benchmarks that draws nothing and counts the batched calls and
// vertices handed to it, on a 1080 × 1920 output, so no GPU time is measured.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/FontRasterizer.h"
#include "platform/render/GraphicsDevice.h"

namespace Velmora::Bench {

class CountingDevice final : public Platform::GraphicsDevice {
 public:
  explicit CountingDevice(bool realFonts = false) : realFonts_(realFonts) {}

  long long calls = 0;
  long long vertices = 0;

  Platform::TextureInfo LoadSvg(const std::string&, int width) override {
    return {next_++, width, width};
  }
  Platform::TextureInfo CreateTexture(int w, int h) override { return {next_++, w, h}; }
  bool UpdateTexture(Platform::TextureId, const Platform::PixelRect&, const uint8_t*,
                     int) override {
    return true;
  }
  void DestroyTexture(Platform::TextureId) override {}
  void OutputSize(int& w, int& h) const override {
    w = 1080;
    h = 1920;
  }
  void Clear(const Platform::Color&) override {}
  void SetClipRect(const Platform::PixelRect*) override {}
  void DrawGeometry(Platform::TextureId, const Platform::Vertex*, int vertexCount, const int*,
                    int) override {
    ++calls;
    vertices += vertexCount;
  }
  Platform::TextureInfo CreateRenderTarget(int w, int h) override { return {next_++, w, h}; }
  bool SetRenderTarget(Platform::TextureId) override { return true; }
  void Fill(const Platform::PixelRect&, const Platform::Color&) override {}
  void Compose(Platform::TextureId, Platform::ComposeMode, const Platform::PixelRect&) override {}
  void Present() override {}
  bool SetVSync(bool) override { return false; }
  bool ReadPixels(Platform::PixelImage&) override { return false; }
  std::string name() const override { return "counting"; }
  // With real fonts the HUD's texts are laid out and their glyphs made as in the game;
  // without, the device opens none and no text is drawn.
  std::unique_ptr<Platform::FontRasterizer> OpenFont(const std::string& path,
                                                     std::string* error) override {
    if (realFonts_) return Platform::OpenFontRasterizer(path, error);
    return GraphicsDevice::OpenFont(path, error);
  }

  // Warm-up frames do not count.
  void ResetCounts() { calls = vertices = 0; }

 private:
  bool realFonts_;
  Platform::TextureId next_ = 1;
};

}  // namespace Velmora::Bench
