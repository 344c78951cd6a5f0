#include "platform/scene/FieldVisitor.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFileError.h"

namespace Velmora::Platform {

FieldVisitor::FieldVisitor(const nlohmann::ordered_json& in, RefCodec& refs, std::string where)
    : mode_(Mode::Read), in_(&in), refs_(&refs), where_(std::move(where)) {}

FieldVisitor::FieldVisitor(nlohmann::ordered_json& out, RefCodec* refs)
    : mode_(Mode::Write), out_(&out), refs_(refs) {
  if (!out_->is_object()) *out_ = nlohmann::ordered_json::object();
}

std::string FieldVisitor::Where(const std::string& field) const {
  return where_.empty() ? field : where_ + "." + field;
}

void FieldVisitor::Fail(const std::string& field, const std::string& message) const {
  throw SceneFileError(Where(field) + ": " + message);
}

void FieldVisitor::Expected(const char* what, const nlohmann::ordered_json& got) {
  std::string shown = got.dump();
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  throw Detail::FieldProblem{std::string("expected ") + what + ", got " + shown};
}

void FieldVisitor::ReadRef(const nlohmann::ordered_json& j, AssignRef assign,
                           const std::string& field) {
  refs_->Read(j, std::move(assign), Where(field));
}

nlohmann::ordered_json FieldVisitor::WriteRef(const RefTarget& target) {
  if (refs_) return refs_->Write(target);
  if (!target.object) return nullptr;
  return target.object->Path();
}

ObjectTemplate FieldVisitor::ReadTemplate(const nlohmann::ordered_json& j) {
  if (j.is_null()) return {};
  if (!j.is_string()) Expected("a template path", j);
  if (j.get_ref<const std::string&>().empty()) return {};
  try {
    return ObjectTemplate::Load(j.get<std::string>());
  } catch (const SceneFileError& e) {
    throw Detail::FieldProblem{e.what()};
  }
}

float FieldVisitor::ReadFloat(const nlohmann::ordered_json& j) {
  if (!j.is_number()) Expected("a number", j);
  // Converting a double beyond the float range is undefined; it must not reach the game
  // as infinity either.
  double value = j.get<double>();
  // The shortest text of the largest float ("3.4028235e+38") lies just above it as a double
  // and is what a scene file holds for it: everything that rounds to it counts.
  constexpr double kRoundsToMax = 3.4028235677973366e38;
  if (!(std::abs(value) < kRoundsToMax)) Expected("a number within the float range (3.4e38)", j);
  value = std::clamp(value, -double{FLT_MAX}, double{FLT_MAX});
  return static_cast<float>(value);
}

nlohmann::ordered_json FieldVisitor::WriteFloat(float v) {
  // The shortest decimal that reads back as the same float, so files show 0.8, not
  // 0.800000011920929.
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof(text) - 1, v);
  if (error != std::errc()) return static_cast<double>(v);
  *end = '\0';
  double shortest = std::strtod(text, nullptr);
  // Range first: a float beyond long long (-7e26 in a collider's points) does not convert.
  if (std::abs(shortest) < 1e15 && shortest == std::trunc(shortest)) {
    return static_cast<long long>(shortest);
  }
  return shortest;
}

void FieldVisitor::ReadFloats(const nlohmann::ordered_json& j, float* out, std::size_t minCount,
                              std::size_t maxCount, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) Expected(what, j);
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) Expected(what, j);
    out[i] = ReadFloat(j[i]);
  }
}

}  // namespace Velmora::Platform
