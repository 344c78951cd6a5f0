/*
 * Holds the colour conversion and pixel lookup, plus the base device's answers for fonts and PNG
 * files, which report failure.
 */
#include "platform/render/GraphicsDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/render/FontRasterizer.h"

namespace Velmora::Platform {

namespace {
uint8_t ToByte(float channel) {
  // Clamping first keeps the cast in range; 0.5 becomes 127.5 and rounds to 128.
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Rgba8 ToRgba8(const Color& color) {
  return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

std::unique_ptr<FontRasterizer> GraphicsDevice::OpenFont(const std::string& path,
                                                         std::string* error) {
  if (error) *error = "the " + name() + " device cannot open fonts (" + path + ")";
  return nullptr;
}

bool GraphicsDevice::SavePngFile(const std::string& path, const PixelImage&) {
  Log::Write("render: the " + name() + " device cannot save " + path);
  return false;
}

Rgba8 PixelImage::At(int x, int y) const {
  // Outside the image the answer is transparent black. Inside, rows follow each other at four
  // bytes a pixel: (3, 2) at width 10 starts at byte 92.
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace Velmora::Platform
