/*
 * Draws through an SDL_Renderer and hands out textures as numeric ids instead of pointers. Loaded,
 * blank and render target textures all pass through Adopt, which sets their blending and scaling
 * and files them under a new id; later calls turn the id back into a texture with Find. The render
 * target, clip rectangle and draw blend mode live in the renderer and carry over from one call to
 * the next. Failures come back as an empty TextureInfo or false, and drawing with an unknown id
 * does nothing.
 */
#include "platform/sdl/SdlGraphicsDevice.h"

#include <SDL_image.h>

#include <cstddef>
#include <vector>

#include "platform/Log.h"

namespace Velmora::Platform {

// DrawGeometry passes Vertex arrays to SDL by a cast without copying, so a change of layout on
// either side has to stop the build here.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

// Geometry without a texture uses the renderer's own blend mode, so blending is the standing state
// that Fill puts back.
SdlGraphicsDevice::SdlGraphicsDevice(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlGraphicsDevice::~SdlGraphicsDevice() {
  for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
}

// Takes ownership of the texture. Ids count up from 1 and are not reused, so a stale id finds
// nothing and 0 stays free to mean no texture.
TextureInfo SdlGraphicsDevice::Adopt(SDL_Texture* texture) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  TextureInfo info;
  info.id = nextId_++;
  SDL_QueryTexture(texture, nullptr, nullptr, &info.width, &info.height);
  textures_[info.id] = texture;
  return info;
}

TextureInfo SdlGraphicsDevice::LoadSvg(const std::string& path, int width) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    Log::Write("render: cannot open " + path + ": " + SDL_GetError());
    return {};
  }
  // Height 0 lets SDL2_image keep the drawing's proportions: a 100 by 50 drawing at width 200
  // becomes 200 by 100. The stream stays ours to close.
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(file, width, 0);
  SDL_RWclose(file);
  if (!surface) {
    Log::Write("render: cannot rasterise " + path + ": " + IMG_GetError());
    return {};
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) {
    Log::Write("render: cannot make a texture of " + path + ": " + SDL_GetError());
    return {};
  }
  return Adopt(texture);
}

TextureInfo SdlGraphicsDevice::CreateTexture(int width, int height) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) {
    Log::Write(std::string("render: cannot create a texture: ") + SDL_GetError());
    return {};
  }
  // A new texture's pixels are undefined, so zeros are written to make parts not yet updated
  // transparent.
  std::vector<uint8_t> transparent(static_cast<size_t>(width) * height * 4, 0);
  SDL_UpdateTexture(texture, nullptr, transparent.data(), width * 4);
  return Adopt(texture);
}

bool SdlGraphicsDevice::UpdateTexture(TextureId texture, const PixelRect& region,
                                      const uint8_t* rgba, int pitch) {
  SDL_Texture* found = Find(texture);
  if (!found) return false;
  SDL_Rect rect{region.x, region.y, region.w, region.h};
  return SDL_UpdateTexture(found, &rect, rgba, pitch) == 0;
}

void SdlGraphicsDevice::DestroyTexture(TextureId texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  SDL_DestroyTexture(it->second);
  textures_.erase(it);
}

// A failed query gives 0 by 0, which ReadPixels takes as nothing to read.
void SdlGraphicsDevice::OutputSize(int& width, int& height) const {
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
}

void SdlGraphicsDevice::Clear(const Color& color) {
  Rgba8 c = ToRgba8(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlGraphicsDevice::SetClipRect(const PixelRect* rect) {
  if (!rect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlGraphicsDevice::DrawGeometry(TextureId texture, const Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
  SDL_Texture* sdlTexture = nullptr;
  if (texture != 0) {
    sdlTexture = Find(texture);
    // An unknown id draws nothing; going on with null would paint the shapes in plain vertex
    // colours.
    if (!sdlTexture) return;
  }
  SDL_RenderGeometry(renderer_, sdlTexture, reinterpret_cast<const SDL_Vertex*>(vertices),
                     vertexCount, indices, indexCount);
}

SDL_Texture* SdlGraphicsDevice::Find(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : it->second;
}

// Unlike CreateTexture, this writes no pixels, so the target needs a Clear before its content is
// used.
TextureInfo SdlGraphicsDevice::CreateRenderTarget(int width, int height) {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) {
    Log::Write(std::string("render: cannot create a render target: ") + SDL_GetError());
    return {};
  }
  TextureInfo info = Adopt(texture);
  // Composition copies pixel for pixel.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return info;
}

// Id 0 selects the window. On failure drawing also goes back to the window, not to the target set
// before.
bool SdlGraphicsDevice::SetRenderTarget(TextureId target) {
  SDL_Texture* texture = target == 0 ? nullptr : Find(target);
  if ((target != 0 && !texture) || SDL_SetRenderTarget(renderer_, texture) != 0) {
    SDL_SetRenderTarget(renderer_, nullptr);
    return false;
  }
  return true;
}

void SdlGraphicsDevice::Fill(const PixelRect& region, const Color& color) {
  const Rgba8 c = ToRgba8(color);
  const SDL_Rect rect{region.x, region.y, region.w, region.h};
  // Without blending the colour replaces what is there, alpha included: filling with alpha 0 makes
  // the region transparent, where blending would leave it unchanged.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &rect);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// One rectangle serves as source and destination, so pixel (10, 20) lands on (10, 20). Modulate
// multiplies, so white leaves the target as it is; otherwise the source is added.
void SdlGraphicsDevice::Compose(TextureId source, ComposeMode mode, const PixelRect& region) {
  SDL_Texture* texture = Find(source);
  if (!texture) return;
  const SDL_Rect rect{region.x, region.y, region.w, region.h};
  SDL_SetTextureBlendMode(texture,
                          mode == ComposeMode::Modulate ? SDL_BLENDMODE_MOD : SDL_BLENDMODE_ADD);
  SDL_RenderCopy(renderer_, texture, &rect, &rect);
}

void SdlGraphicsDevice::Present() {
  SDL_RenderPresent(renderer_);
}

bool SdlGraphicsDevice::SetVSync(bool on) {
  return SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0;
}

// Call it before Present, after which the drawn frame need not be kept. An output without size
// leaves the image untouched.
bool SdlGraphicsDevice::ReadPixels(PixelImage& image) {
  int width = 0, height = 0;
  OutputSize(width, height);
  if (width <= 0 || height <= 0) return false;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                           width * 4) != 0) {
    Log::Write(std::string("render: cannot read the frame back: ") + SDL_GetError());
    return false;
  }
  return true;
}

// The name of SDL's render driver, such as "opengl" or "software".
std::string SdlGraphicsDevice::name() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
  return info.name;
}

}  // namespace Velmora::Platform
