// Shared by the scene-layer tests: a fresh world and clock per test, one-call frames,
// and a component that records its hooks into a shared journal.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/World.h"
#include "support/FreshServices.h"

namespace Velmora::Platform::Testing {

using Journal = std::vector<std::string>;

// Appends "<label>.<Hook>" to the test's journal for every hook it receives.
class Recorder : public Component {
 public:
  VELMORA_COMPONENT(Recorder)
  explicit Recorder(std::string name = "") : label(std::move(name)) {}
  std::string label;

  void Fields(FieldVisitor& f) override { f("label", label); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  static Journal* defaultJournal;

 private:
  void Note(const char* hook) {
    if (defaultJournal) defaultJournal->push_back(label + "." + hook);
  }
};
inline Journal* Recorder::defaultJournal = nullptr;

enum class Place { None = 0, Head = 1, Torso = 2 };

// A game value with its own JSON form ("mantissa-exponent"), as the game's types have.
struct Price {
  double mantissa = 0;
  int exponent = 0;
  bool operator==(const Price&) const = default;
};
inline void to_json(nlohmann::ordered_json& j, const Price& p) {
  j = std::to_string(p.mantissa).substr(0, 3) + "-" + std::to_string(p.exponent);
}
inline void from_json(const nlohmann::ordered_json& j, Price& p) {
  const std::string text = j.get<std::string>();
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) throw std::invalid_argument("a price is mantissa-exponent");
  p.mantissa = std::stod(text.substr(0, dash));
  p.exponent = std::stoi(text.substr(dash + 1));
}

// A plain record listing its own fields, kept in a list by TestPart.
struct Slot {
  Place place = Place::None;
  ObjectRef<Component> part;
  void Fields(FieldVisitor& f) {
    f("place", place);
    f("part", part);
  }
};

// A component with one field of every kind a scene file can carry.
class TestPart : public Component {
 public:
  VELMORA_COMPONENT(TestPart)
  int uniqueId = -1;
  Place place = Place::None;
  float speed = 0;
  bool flag = false;
  std::string title;
  Vec2 offset;
  Color tint;
  std::vector<int> ids;
  Price price;
  ObjectTemplate display;
  ObjectRef<TestPart> partner;
  std::vector<ObjectRef<TestPart>> neighbours;
  ObjectRef<Transform> root;
  ObjectRef<GameObject> object;
  std::vector<Slot> slots;
  // What Awake saw: references are resolved before any Awake runs.
  bool partnerSetAtAwake = false;

  void Fields(FieldVisitor& f) override {
    f("uniqueId", uniqueId);
    f("place", place);
    f.NotNegative("speed", speed);
    f("flag", flag);
    f("title", title);
    f("offset", offset);
    f("tint", tint);
    f.NotNegative("ids", ids);
    f("price", price);
    f("display", display);
    f("partner", partner);
    f("neighbours", neighbours);
    f("root", root);
    f("object", object);
    f("slots", slots);
  }
  void Awake() override { partnerSetAtAwake = bool(partner); }
};

// Fresh engine services, a fresh current world, and the recorder journal.
class SceneTest : public ::testing::Test, private ::Velmora::Testing::FreshServices {
 protected:
  SceneTest() {
    Recorder::defaultJournal = &journal;
    ComponentRegistry::Instance().Register<Recorder>("Recorder");
    ComponentRegistry::Instance().Register<TestPart>("TestPart");
  }
  ~SceneTest() override { Recorder::defaultJournal = nullptr; }

  // One frame as the loop runs it.
  void Frame(float dt = 0.1f) { RunFrame(world.world(), dt); }

  // The journal since the last call.
  Journal Take() { return std::exchange(journal, {}); }

  ScopedWorld world;
  Journal journal;
};

}  // namespace Velmora::Platform::Testing
