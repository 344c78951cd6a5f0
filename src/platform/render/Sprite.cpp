/*
 * Holds the program-wide table of sprite records, the lazy link from a Sprite to its record, and
 * the JSON form of a sprite. A Sprite looks its record up by path on first use and keeps the
 * pointer. The first size query then reads the SVG, and later ones reuse the stored result, even
 * after a failure.
 */
#include "platform/render/Sprite.h"

#include <memory>
#include <unordered_map>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SvgSize.h"

namespace Velmora::Platform {

namespace {
std::unordered_map<std::string, std::unique_ptr<SpriteAsset>>& Records() {
  static std::unordered_map<std::string, std::unique_ptr<SpriteAsset>> records;
  return records;
}

template <class Json>
void Write(Json& j, const Sprite& sprite) {
  // The short form loses nothing, because Read's string branch builds the sprite with these same
  // defaults.
  if (sprite.pixelsPerUnit() == Sprite::kDefaultPixelsPerUnit &&
      sprite.pivot() == Vec2(0.5f, 0.5f)) {
    j = sprite.path();
    return;
  }
  j = Json::object();
  j["path"] = sprite.path();
  j["pixelsPerUnit"] = sprite.pixelsPerUnit();
  j["pivot"] = Json::array({sprite.pivot().x, sprite.pivot().y});
}

template <class Json>
void Read(const Json& j, Sprite& sprite) {
  if (j.is_null()) {
    sprite = Sprite();
  } else if (j.is_string()) {
    sprite = Sprite(j.template get<std::string>());
  } else if (j.is_object()) {
    std::string path = j.at("path").template get<std::string>();
    float ppu = j.value("pixelsPerUnit", Sprite::kDefaultPixelsPerUnit);
    // Rejected here because the constructor would silently swap a bad value for the default; the
    // negated test also catches NaN.
    if (!(ppu > 0)) throw std::invalid_argument("pixelsPerUnit must be positive");
    Vec2 pivot(0.5f, 0.5f);
    if (auto it = j.find("pivot"); it != j.end()) {
      if (!it->is_array() || it->size() != 2) throw std::invalid_argument("pivot must be [x, y]");
      pivot = Vec2((*it)[0].template get<float>(), (*it)[1].template get<float>());
    }
    sprite = Sprite(std::move(path), ppu, pivot);
  } else {
    throw std::invalid_argument("a sprite is a path or {path, pixelsPerUnit, pivot}");
  }
}
}  // namespace

SpriteAsset& SpriteAsset::For(const std::string& path) {
  // Each record is held by pointer, so its address survives a rehash of the map; Sprites keep that
  // raw address in asset_.
  auto& slot = Records()[path];
  if (!slot) {
    slot = std::make_unique<SpriteAsset>();
    slot->path = path;
  }
  return *slot;
}

void SpriteAsset::Measure() {
  if (measured) return;
  // Set before the read, so a missing or sizeless file is not read and logged again on every
  // query.
  measured = true;
  std::optional<std::string> text = Assets::ReadText(path);
  if (!text) {
    const std::string problem = Assets::ReadProblem(Assets::Path(path));
    Log::Write("render: cannot read sprite " + path + (problem.empty() ? "" : ": " + problem));
    return;
  }
  if (std::optional<Vec2> size = ReadSvgSize(*text)) {
    pixelSize = *size;
  } else {
    Log::Write("render: sprite " + path + " declares no width and height");
  }
}

void SpriteAsset::ForEach(const std::function<void(SpriteAsset&)>& f) {
  for (auto& [path, record] : Records()) f(*record);
}

Sprite::Sprite(std::string path, float pixelsPerUnit, Vec2 pivot)
    : pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit),
      path_(std::move(path)) {}

SpriteAsset* Sprite::Find() const {
  asset_ = &SpriteAsset::For(path_);
  return asset_;
}

Vec2 Sprite::pixelSize() const {
  SpriteAsset* record = asset();
  if (!record) return {};
  record->Measure();
  return record->pixelSize;
}

Vec2 Sprite::size() const {
  // The constructor keeps the divisor positive. For example, 200 pixels at 100 per unit give 2
  // world units.
  return pixelSize() / pixelsPerUnit_;
}

void to_json(nlohmann::ordered_json& j, const Sprite& sprite) {
  Write(j, sprite);
}
void from_json(const nlohmann::ordered_json& j, Sprite& sprite) {
  Read(j, sprite);
}
void to_json(nlohmann::json& j, const Sprite& sprite) {
  Write(j, sprite);
}
void from_json(const nlohmann::json& j, Sprite& sprite) {
  Read(j, sprite);
}

}  // namespace Velmora::Platform
