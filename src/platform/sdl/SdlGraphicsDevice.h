// GraphicsDevice on an SDL_Renderer. Owned by the SDL window; the renderer outlives it.
#pragma once

#include <SDL.h>

#include <unordered_map>

#include "platform/render/GraphicsDevice.h"

namespace Velmora::Platform {

class SdlGraphicsDevice final : public GraphicsDevice {
 public:
  explicit SdlGraphicsDevice(SDL_Renderer* renderer);
  ~SdlGraphicsDevice() override;
  // The destructor destroys every texture in the map, so a copy would destroy them a second time.
  SdlGraphicsDevice(const SdlGraphicsDevice&) = delete;
  SdlGraphicsDevice& operator=(const SdlGraphicsDevice&) = delete;

  TextureInfo LoadSvg(const std::string& path, int width) override;
  TextureInfo CreateTexture(int width, int height) override;
  bool UpdateTexture(TextureId texture, const PixelRect& region, const uint8_t* rgba,
                     int pitch) override;
  void DestroyTexture(TextureId texture) override;
  void OutputSize(int& width, int& height) const override;
  void Clear(const Color& color) override;
  void SetClipRect(const PixelRect* rect) override;
  void DrawGeometry(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount) override;
  TextureInfo CreateRenderTarget(int width, int height) override;
  // The choice lasts until the next call; 0 means the window.
  bool SetRenderTarget(TextureId target) override;
  void Fill(const PixelRect& region, const Color& color) override;
  void Compose(TextureId source, ComposeMode mode, const PixelRect& region) override;
  void Present() override;
  bool SetVSync(bool on) override;
  bool ReadPixels(PixelImage& image) override;
  std::string name() const override;

 private:
  // The texture belongs to the device from here on and must not be destroyed by the caller.
  TextureInfo Adopt(SDL_Texture* texture);
  // Null for 0 and for ids already destroyed.
  SDL_Texture* Find(TextureId id) const;

  // Borrowed: the destructor leaves it alone, but needs it alive to destroy the textures.
  SDL_Renderer* renderer_;
  // Owns the textures; DestroyTexture or the destructor frees them.
  std::unordered_map<TextureId, SDL_Texture*> textures_;
  TextureId nextId_ = 1;
};

}  // namespace Velmora::Platform
