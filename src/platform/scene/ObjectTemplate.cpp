/*
 * Turns template JSON into immutable data that handles share through a shared_ptr, so copying a
 * template copies a pointer, not the document. Load looks in the cache first, then reads and
 * checks the file with the mutex released, and takes the mutex again to store the result. FromJson
 * runs the same root check but bypasses the cache. The accessors fall back to static values when a
 * handle holds no data.
 */
#include "platform/scene/ObjectTemplate.h"

#include <map>
#include <mutex>

#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneFileError.h"

namespace Velmora::Platform {

struct ObjectTemplate::Data {
  std::string path;
  std::string label;
  nlohmann::ordered_json document;
};

namespace {

std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<const ObjectTemplate::Data>, std::less<>> cache;

const nlohmann::ordered_json& NullJson() {
  static const nlohmann::ordered_json null;
  return null;
}

// The conditions short-circuit, so size() and [0] are reached on an array alone. rootEntry()
// indexes without checking because both creators run this first.
void CheckOneRoot(const nlohmann::ordered_json& document, const std::string& label) {
  const auto objects = document.is_object() ? document.find("objects") : document.end();
  if (!document.is_object() || objects == document.end() || !objects->is_array() ||
      objects->size() != 1 || !(*objects)[0].is_object()) {
    throw SceneFileError(label + ": a template needs \"objects\" with exactly one object");
  }
}

}  // namespace

ObjectTemplate ObjectTemplate::Load(std::string_view assetPath) {
  {
    std::lock_guard lock(cacheMutex);
    if (auto it = cache.find(assetPath); it != cache.end()) {
      ObjectTemplate cached;
      cached.data_ = it->second;
      return cached;
    }
  }
  auto data = std::make_shared<Data>();
  data->path = std::string(assetPath);
  data->label = data->path;
  data->document = SceneFile::Read(assetPath);
  CheckOneRoot(data->document, data->label);
  std::lock_guard lock(cacheMutex);
  // Two threads may both miss and parse the same path. emplace keeps the entry stored first and
  // both callers take it->second, so their templates compare equal.
  auto [it, inserted] = cache.emplace(data->path, std::move(data));
  ObjectTemplate loaded;
  loaded.data_ = it->second;
  return loaded;
}

ObjectTemplate ObjectTemplate::FromJson(nlohmann::ordered_json document, std::string label) {
  CheckOneRoot(document, label);
  auto data = std::make_shared<Data>();
  data->label = std::move(label);
  data->document = std::move(document);
  ObjectTemplate made;
  made.data_ = std::move(data);
  return made;
}

// Handles already given out keep their data alive; the next Load of a path reads the file again.
void ObjectTemplate::ClearCache() {
  std::lock_guard lock(cacheMutex);
  cache.clear();
}

const std::string& ObjectTemplate::path() const {
  static const std::string none;
  return data_ ? data_->path : none;
}

const std::string& ObjectTemplate::label() const {
  static const std::string none = "(no template)";
  return data_ ? data_->label : none;
}

const nlohmann::ordered_json& ObjectTemplate::document() const {
  return data_ ? data_->document : NullJson();
}

const nlohmann::ordered_json& ObjectTemplate::rootEntry() const {
  return data_ ? data_->document["objects"][0] : NullJson();
}

}  // namespace Velmora::Platform
