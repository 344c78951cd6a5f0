// A GraphicsDevice that draws nothing and records what it was asked, so the renderer's
// front end (order, batching, texture sizes) is checked without a window.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/render/GraphicsDevice.h"

namespace Velmora::Platform::Testing {

// Each request lands in a typed vector with its arguments, while events alone keeps the order
// between different kinds. Ids come from one counter starting at 1, so 0 stays free for the output
// and a destroyed id is not handed out again.
class RecordingDevice final : public GraphicsDevice {
 public:
  struct Draw {
    TextureId texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    bool clipped;
    TextureId target;  // 0: the output
  };
  struct Composition {
    TextureId source, target;
    ComposeMode mode;
    PixelRect region;
  };
  struct SvgLoad {
    std::string path;
    int width;
  };

  int width = 540, height = 960;
  bool failSvg = false;
  std::vector<SvgLoad> svgLoads;
  std::vector<Draw> draws;
  std::vector<Color> clears;
  // "clear", "draw <texture>", "present", "target <texture>" ("target " for the output),
  // "fill", "modulate <texture>", "add <texture>"
  std::vector<std::string> events;
  std::map<TextureId, std::string> textures;  // live textures: file name, "atlas", "target<n>"
  std::vector<Composition> compositions;
  std::vector<PixelRect> fills;
  int targetsMade = 0;
  int presents = 0;

  // The file a texture was made from ("" for atlas pages and unknown ids).
  std::string FileOf(TextureId id) const {
    auto it = textures.find(id);
    return it == textures.end() ? "" : it->second;
  }
  // Textures, the id counter, targetsMade and presents survive, because ids made in earlier frames
  // must still resolve in later ones. A test that clears between frames therefore sees presents
  // keep growing.
  void ClearLog() {
    svgLoads.clear();
    draws.clear();
    clears.clear();
    events.clear();
    compositions.clear();
    fills.clear();
  }

  TextureInfo LoadSvg(const std::string& path, int w) override {
    // Logged before the failure check, so a failed load still shows up as an attempt.
    svgLoads.push_back({path, w});
    if (failSvg) return {};
    // The picture is never opened: the reported texture is w by w whatever its real shape.
    TextureInfo info{next_++, w, w};
    // Keeps what follows the last slash, so "art/box.svg" becomes "box.svg". Without a slash, npos
    // + 1 wraps to 0 and the whole path is kept.
    textures[info.id] = path.substr(path.find_last_of('/') + 1);
    return info;
  }
  TextureInfo CreateTexture(int w, int h) override {
    TextureInfo info{next_++, w, h};
    textures[info.id] = "atlas";
    return info;
  }
  bool UpdateTexture(TextureId id, const PixelRect&, const uint8_t*, int) override {
    return textures.count(id) > 0;
  }
  void DestroyTexture(TextureId id) override { textures.erase(id); }
  void OutputSize(int& w, int& h) const override {
    w = width;
    h = height;
  }
  void Clear(const Color& color) override {
    clears.push_back(color);
    events.push_back("clear");
  }
  void SetClipRect(const PixelRect* rect) override { clipped_ = rect != nullptr; }
  void DrawGeometry(TextureId texture, const Vertex* v, int vertexCount, const int* indices,
                    int indexCount) override {
    // Copies the vertices and indices so the record outlives the caller's buffers, and stamps the
    // draw with the clip state and target in force at this moment.
    draws.push_back(
        {texture, {v, v + vertexCount}, {indices, indices + indexCount}, clipped_, target_});
    events.push_back("draw " + FileOf(texture));
  }
  TextureInfo CreateRenderTarget(int w, int h) override {
    TextureInfo info{next_++, w, h};
    // Targets share the texture map, so FileOf names them too; the first one made is "target1".
    textures[info.id] = "target" + std::to_string(++targetsMade);
    return info;
  }
  bool SetRenderTarget(TextureId target) override {
    const bool known = target == 0 || textures.count(target) > 0;
    // An unknown id falls back to the output: the event reads "target ", later draws record target
    // 0, and the caller gets false.
    target_ = known ? target : 0;
    events.push_back("target " + FileOf(target_));
    return known;
  }
  void Fill(const PixelRect& region, const Color&) override {
    fills.push_back(region);
    events.push_back("fill");
  }
  void Compose(TextureId source, ComposeMode mode, const PixelRect& region) override {
    compositions.push_back({source, target_, mode, region});
    events.push_back((mode == ComposeMode::Modulate ? "modulate " : "add ") + FileOf(source));
  }
  void Present() override {
    ++presents;
    events.push_back("present");
  }
  bool SetVSync(bool) override { return true; }
  bool ReadPixels(PixelImage& image) override {
    image.width = width;
    image.height = height;
    // The cast widens the product to size_t before it is multiplied; the default 540 × 960 gives
    // 2,073,600 zero bytes.
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return true;
  }
  std::string name() const override { return "recording"; }

 private:
  TextureId next_ = 1;
  bool clipped_ = false;
  TextureId target_ = 0;
};

}  // namespace Velmora::Platform::Testing
