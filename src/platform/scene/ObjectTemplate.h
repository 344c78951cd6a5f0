// ObjectTemplate: a parsed template file, the design-time blueprint of an object tree.
//
// A template file has the scene-file format with exactly one root object:
//   { "name": "LockedPart", "objects": [ { "name": "LockedPart", ... } ] }
// World::Instantiate builds a fresh copy of it. Components name templates by a path
// relative to the assets folder ("templates/LockedPart.json"); loaded templates are
// cached by path, so a template used by a thousand objects is parsed once.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Velmora::Platform {

class ObjectTemplate {
 public:
  ObjectTemplate() = default;

  // Reads and parses assets/<assetPath> (or returns the cached copy). Throws
  // SceneFileError when the file is missing, is not JSON or has not one root object.
  // Safe to call from a loader thread.
  static ObjectTemplate Load(std::string_view assetPath);
  // A template made in code or by a test; `label` names it in error messages.
  static ObjectTemplate FromJson(nlohmann::ordered_json document, std::string label);
  // Forgets the cached files (tools that rewrite templates, tests).
  static void ClearCache();

  bool empty() const { return data_ == nullptr; }
  explicit operator bool() const { return data_ != nullptr; }
  // The asset path it was loaded from; empty for templates made with FromJson.
  const std::string& path() const;
  // File name or label, for messages.
  const std::string& label() const;
  // The whole document and its one root object entry (empty template: null json).
  const nlohmann::ordered_json& document() const;
  const nlohmann::ordered_json& rootEntry() const;

  bool operator==(const ObjectTemplate& other) const { return data_ == other.data_; }

  struct Data;

 private:
  std::shared_ptr<const Data> data_;
};

}  // namespace Velmora::Platform
