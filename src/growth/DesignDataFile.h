// Reading and writing design-data records (plain records listing their fields) as JSON
// assets, with the scene files' field rules and error messages.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/Assets.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneFileError.h"

namespace Velmora::DesignDataFile {

// Design data holds no object references.
class NoRefs final : public Platform::FieldVisitor::RefCodec {
 public:
  void Read(const nlohmann::ordered_json&, Platform::FieldVisitor::AssignRef,
            const std::string& where) override {
    throw Platform::SceneFileError(where + ": design data cannot reference scene objects");
  }
  nlohmann::ordered_json Write(const Platform::FieldVisitor::RefTarget&) override {
    return nullptr;
  }
};

// Parses `text` (named `name` in errors) into `record`.
template <class Record>
void ReadText(const std::string& text, const std::string& name, Record& record) {
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) throw Platform::SceneFileError(name + ": not valid JSON");
  if (!json.is_object()) throw Platform::SceneFileError(name + ": expected a JSON object");
  NoRefs refs;
  Platform::FieldVisitor visitor(json, refs, name);
  record.Fields(visitor);
}

template <class Record>
Record Load(const std::string& assetName) {
  std::optional<std::string> text = Platform::Assets::ReadText(assetName);
  if (!text) throw Platform::SceneFileError(assetName + ": cannot be read");
  Record record;
  ReadText(*text, assetName, record);
  return record;
}

template <class Record>
std::string Text(Record& record) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  Platform::FieldVisitor visitor(json);
  record.Fields(visitor);
  return json.dump(2) + "\n";
}

}  // namespace Velmora::DesignDataFile
