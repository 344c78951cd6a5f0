// PNG files through SDL2_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/Log.h"
#include "platform/render/GraphicsDevice.h"

namespace Velmora::Platform {

bool SavePng(const std::string& path, const PixelImage& image) {
  // SDL will read width * height * 4 bytes straight from the buffer, so one of any other size is
  // refused: 2 by 3 pixels need exactly 24.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log::Write("render: no image to save as " + path);
    return false;
  }
  // The surface borrows the image's pixels without copying, so the image must outlive it; freeing
  // the surface leaves them alone. Saving only reads, which is why the const_cast holds.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Write(std::string("render: cannot save ") + path + ": " + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) Log::Write(std::string("render: cannot save ") + path + ": " + IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

bool LoadPng(const std::string& path, PixelImage& image) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Write(std::string("render: cannot load ") + path + ": " + IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  // The image is first written here, so a failed load leaves the caller's content as it was.
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Rows are copied singly because the surface may pad them, while the image is packed.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&image.rgba[static_cast<size_t>(y) * rgba->w * 4],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace Velmora::Platform
