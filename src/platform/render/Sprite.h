// Sprite: a picture drawn from an SVG file in the assets folder ("art/body_outline.svg").
//
// The file's own size in pixels divided by pixelsPerUnit is the sprite's size in world
// units; the pivot (0..1 from the bottom-left corner) is the point placed at the object's
// position. Textures are made by the renderer at the size the sprite is drawn at, so one
// Sprite value is cheap to copy and needs no window.
//
// In scene files a sprite is its path, or {"path", "pixelsPerUnit", "pivot": [x, y]}.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/Math.h"

namespace Velmora::Platform {

struct SpriteAsset;

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100;

  Sprite() = default;
  explicit Sprite(std::string path, float pixelsPerUnit = kDefaultPixelsPerUnit,
                  Vec2 pivot = {0.5f, 0.5f});

  const std::string& path() const { return path_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vec2 pivot() const { return pivot_; }
  bool empty() const { return path_.empty(); }

  // The file's declared size in pixels; zero when the file cannot be read (one log line).
  Vec2 pixelSize() const;
  // pixelSize() / pixelsPerUnit(): the size in world units at scale 1.
  Vec2 size() const;

  // The shared record of this file (textures, size); nullptr for an empty sprite.
  SpriteAsset* asset() const { return asset_ || path_.empty() ? asset_ : Find(); }

  bool operator==(const Sprite& other) const {
    return path_ == other.path_ && pixelsPerUnit_ == other.pixelsPerUnit_ && pivot_ == other.pivot_;
  }

 private:
  SpriteAsset* Find() const;

  // Drawing reads the record, the pivot and the scale every frame; the path rarely.
  mutable SpriteAsset* asset_ = nullptr;
  Vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;
  std::string path_;
};

void to_json(nlohmann::ordered_json& j, const Sprite& sprite);
void from_json(const nlohmann::ordered_json& j, Sprite& sprite);
void to_json(nlohmann::json& j, const Sprite& sprite);
void from_json(const nlohmann::json& j, Sprite& sprite);

}  // namespace Velmora::Platform
