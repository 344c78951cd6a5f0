// FieldVisitor: the scene-file (de)serialiser that components list their fields to.
//
//   void Fields(FieldVisitor& f) override {
//     f("uniqueId", uniqueId);
//     f("partplace", partplace);              // enums are stored as integers
//     f("listOfNeighbour", listOfNeighbour);  // object paths: "/Body/Head/3"
//   }
//
// One Fields() serves every direction:
//   - Read:  json -> fields (scene load, template instantiation, Clone). A key that is
//            missing leaves the field as it is; a value of the wrong kind throws
//            SceneFileError naming the file, the object path, the component and field.
//   - Write: fields -> json (designer tools saving scene files).
// Numbers must fit their field: a float beyond the float range (3.4e38) or an integer
// beyond its type fails the load rather than becoming infinity or wrapping. Prices,
// multipliers, times and thresholds that make no sense below zero are listed with
// f.NotNegative("multiplier", multiplier), which also refuses a negative value.
// Clone reads with a reference table that remaps references inside the copied tree to
// the copy; references outside it are kept.
//
// Handled field types: bool, integers, float, double, enums, std::string, Vec2 [x,y],
// Vec3 [x,y,z], Color [r,g,b,a], std::vector of any handled type, ObjectRef<T> (object
// paths, resolved after the whole file or template is built; a component reference
// names the object and takes its first component of type T), ObjectTemplate (asset
// path), and any other type with nlohmann to_json/from_json for ordered_json.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ObjectTemplate.h"

namespace Velmora::Platform {

class GameObject;
class Component;
class Transform;

namespace Detail {
Transform* TransformOf(GameObject* object);
std::size_t ComponentCount(const GameObject* object);
Component* ComponentAt(const GameObject* object, std::size_t index);
GameObject* ObjectOf(ObjectId id);  // World::Current().Resolve
// A value that does not fit its field; caught and reported with its place.
struct FieldProblem {
  std::string message;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsObjectRef : std::false_type {};
template <class T>
struct IsObjectRef<ObjectRef<T>> : std::true_type {};
}  // namespace Detail

class FieldVisitor;

// A plain record inside a component (not itself a component) that lists its own
// fields: stored as a JSON object.
template <class T>
concept FieldRecord = !std::is_base_of_v<Component, T> && requires(T & t, FieldVisitor& f) {
  t.Fields(f);
};

class FieldVisitor {
 public:
  enum class Mode { Read, Write };

  // What a stored reference points at: an object, and for component references the
  // exact component when it is known (Clone), else null (take the first of type T).
  struct RefTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;
  };
  using AssignRef = std::function<void(const RefTarget&)>;

  // How references are read and written; the scene loader, the saver and Clone supply
  // their own.
  class RefCodec {
   public:
    virtual ~RefCodec() = default;
    // Called for every stored reference value (null included); may call `assign`
    // now or later (after the whole file is built). `where` names the field.
    virtual void Read(const nlohmann::ordered_json& stored, AssignRef assign,
                      const std::string& where) = 0;
    virtual nlohmann::ordered_json Write(const RefTarget& target) = 0;
  };

  // Reads fields from `in` (a component entry). `where` prefixes error messages, e.g.
  // "scenes/GamePlay.json: /Body/Head/3: BodyPart".
  FieldVisitor(const nlohmann::ordered_json& in, RefCodec& refs, std::string where);
  // Writes fields into `out` (made an object). Without a codec references are written
  // as object paths.
  explicit FieldVisitor(nlohmann::ordered_json& out, RefCodec* refs = nullptr);

  // As operator(), and a number (or any number of a list) below zero fails the load.
  template <class T>
  void NotNegative(const char* name, T& value) {
    (*this)(name, value);
    if (mode_ == Mode::Write || in_->find(name) == in_->end()) return;
    if constexpr (Detail::IsVector<T>::value) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] < 0) {
          Fail(std::string(name) + "[" + std::to_string(i) + "]", "must not be negative, got " +
                                                                    in_->at(name).at(i).dump());
        }
      }
    } else {
      static_assert(std::is_arithmetic_v<T>, "NotNegative takes numbers and lists of numbers");
      if (value < 0) Fail(name, "must not be negative, got " + in_->at(name).dump());
    }
  }

  Mode mode() const { return mode_; }
  bool reading() const { return mode_ == Mode::Read; }
  bool writing() const { return mode_ == Mode::Write; }

  template <class T>
  void operator()(const char* name, T& value) {
    if (mode_ == Mode::Write) {
      (*out_)[name] = WriteValue(value);
      return;
    }
    auto it = in_->find(name);
    if (it == in_->end()) return;
    try {
      ReadValue(*it, value, name);
    } catch (const Detail::FieldProblem& problem) {
      Fail(name, problem.message);
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const;
  [[noreturn]] static void Expected(const char* what, const nlohmann::ordered_json& got);
  std::string Where(const std::string& field) const;
  void ReadRef(const nlohmann::ordered_json& j, AssignRef assign, const std::string& field);
  nlohmann::ordered_json WriteRef(const RefTarget& target);
  static ObjectTemplate ReadTemplate(const nlohmann::ordered_json& j);
  static float ReadFloat(const nlohmann::ordered_json& j);
  static nlohmann::ordered_json WriteFloat(float v);
  static void ReadFloats(const nlohmann::ordered_json& j, float* out, std::size_t minCount,
                         std::size_t maxCount, const char* what);

  template <class T>
  static void AssignTo(ObjectRef<T>& ref, const RefTarget& target) {
    if constexpr (std::is_same_v<T, GameObject>) {
      ref = target.object;
    } else if constexpr (std::is_same_v<T, Transform>) {
      ref = target.object ? Detail::TransformOf(target.object) : nullptr;
    } else {
      static_assert(std::is_base_of_v<Component, T>,
                    "ObjectRef fields name a GameObject, a Transform or a Component");
      T* found = nullptr;
      if (target.component) {
        found = dynamic_cast<T*>(target.component);
      } else if (target.object) {
        std::size_t n = Detail::ComponentCount(target.object);
        for (std::size_t i = 0; i < n && !found; ++i) {
          found = dynamic_cast<T*>(Detail::ComponentAt(target.object, i));
        }
      }
      if (target.object && !found) {
        throw Detail::FieldProblem{"the referenced object has no component of the field's type"};
      }
      ref = found;
    }
  }

  template <class T>
  void ReadValue(const nlohmann::ordered_json& j, T& value, const std::string& field) {
    using nlohmann::ordered_json;
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) Expected("true or false", j);
      value = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      ReadValue(j, raw, field);
      value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
      if (j.is_number_unsigned()) {
        auto raw = j.get<unsigned long long>();
        if (!std::in_range<T>(raw)) Expected("an integer in range", j);
        value = static_cast<T>(raw);
      } else if (j.is_number_integer()) {
        auto raw = j.get<long long>();
        if (!std::in_range<T>(raw)) Expected("an integer in range", j);
        value = static_cast<T>(raw);
      } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>() &&
                 std::abs(j.get<double>()) < 9e15 &&
                 std::in_range<T>(static_cast<long long>(j.get<double>()))) {
        value = static_cast<T>(j.get<double>());
      } else {
        Expected("an integer", j);
      }
    } else if constexpr (std::is_same_v<T, float>) {
      value = ReadFloat(j);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) Expected("a number", j);
      value = j.get<T>();
      if (!std::isfinite(value)) Expected("a finite number", j);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) Expected("a string", j);
      value = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec2>) {
      float v[2] = {0, 0};
      ReadFloats(j, v, 2, 2, "[x, y]");
      value = Vec2(v[0], v[1]);
    } else if constexpr (std::is_same_v<T, Vec3>) {
      float v[3] = {0, 0, 0};
      ReadFloats(j, v, 2, 3, "[x, y, z]");
      value = Vec3(v[0], v[1], v[2]);
    } else if constexpr (std::is_same_v<T, Color>) {
      float v[4] = {1, 1, 1, 1};
      ReadFloats(j, v, 3, 4, "[r, g, b, a]");
      value = Color{v[0], v[1], v[2], v[3]};
    } else if constexpr (Detail::IsVector<T>::value) {
      if (!j.is_array()) Expected("a list", j);
      value.clear();
      value.resize(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        std::string element = field + "[" + std::to_string(i) + "]";
        try {
          if constexpr (std::is_same_v<typename T::value_type, bool>) {
            bool b = false;
            ReadValue(j[i], b, element);
            value[i] = b;
          } else {
            ReadValue(j[i], value[i], element);
          }
        } catch (const Detail::FieldProblem& problem) {
          Fail(element, problem.message);
        }
      }
    } else if constexpr (Detail::IsObjectRef<T>::value) {
      value.Reset();
      T* slot = &value;
      ReadRef(
          j, [slot](const RefTarget& target) { AssignTo(*slot, target); }, field);
    } else if constexpr (std::is_same_v<T, ObjectTemplate>) {
      value = ReadTemplate(j);
    } else if constexpr (FieldRecord<T>) {
      if (!j.is_object()) Expected("an object", j);
      FieldVisitor nested(j, *refs_, Where(field));
      value.Fields(nested);
    } else {
      try {
        value = j.get<T>();
      } catch (const std::exception& e) {
        throw Detail::FieldProblem{e.what()};
      }
    }
  }

  template <class T>
  nlohmann::ordered_json WriteValue(const T& value) {
    using nlohmann::ordered_json;
    if constexpr (std::is_same_v<T, bool>) {
      return value;
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
      return WriteFloat(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
      return value;
    } else if constexpr (std::is_same_v<T, Vec2>) {
      return ordered_json::array({WriteFloat(value.x), WriteFloat(value.y)});
    } else if constexpr (std::is_same_v<T, Vec3>) {
      return ordered_json::array({WriteFloat(value.x), WriteFloat(value.y), WriteFloat(value.z)});
    } else if constexpr (std::is_same_v<T, Color>) {
      return ordered_json::array(
          {WriteFloat(value.r), WriteFloat(value.g), WriteFloat(value.b), WriteFloat(value.a)});
    } else if constexpr (Detail::IsVector<T>::value) {
      ordered_json list = ordered_json::array();
      for (const auto& element : value) {
        if constexpr (std::is_same_v<typename T::value_type, bool>) {
          list.push_back(bool(element));
        } else {
          list.push_back(WriteValue(element));
        }
      }
      return list;
    } else if constexpr (Detail::IsObjectRef<T>::value) {
      using Target = typename T::element_type;
      RefTarget target;
      if (auto* p = value.Get()) {
        target.object = Detail::ObjectOf(value.id());
        if constexpr (std::is_base_of_v<Component, Target>) target.component = p;
      }
      return WriteRef(target);
    } else if constexpr (std::is_same_v<T, ObjectTemplate>) {
      return value.empty() || value.path().empty() ? ordered_json(nullptr)
                                                   : ordered_json(value.path());
    } else if constexpr (FieldRecord<T>) {
      ordered_json record = ordered_json::object();
      FieldVisitor nested(record, refs_);
      const_cast<T&>(value).Fields(nested);
      return record;
    } else {
      return ordered_json(value);
    }
  }

  Mode mode_;
  const nlohmann::ordered_json* in_ = nullptr;
  nlohmann::ordered_json* out_ = nullptr;
  RefCodec* refs_ = nullptr;
  std::string where_;
};

}  // namespace Velmora::Platform
