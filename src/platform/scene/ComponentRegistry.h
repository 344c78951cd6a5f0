// ComponentRegistry: creates components by type name, for scene files and Clone.
//
// Registration is explicit (static self-registration objects in a static library are
// dropped by the linker): the engine's components are registered by
// RegisterPlatformComponents() (PlatformComponents.h), the game's by its own function,
// both called once at start-up (and by tests that load scene files).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"

namespace Velmora::Platform {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static ComponentRegistry& Instance();

  // Registers T under `typeName`. Registering the same pair again is harmless; a name
  // already taken by another type is refused with a log line.
  template <class T>
  void Register(std::string_view typeName) {
    static_assert(std::is_base_of_v<Component, T>);
    Add(typeName, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); });
  }

  // A new component of that type, or nullptr when the name is unknown.
  std::unique_ptr<Component> Create(std::string_view typeName) const;
  bool Has(std::string_view typeName) const;
  // The registered name of a component's concrete type; empty when unregistered.
  std::string_view NameOf(const Component& component) const;
  std::vector<std::string> Names() const;

 private:
  void Add(std::string_view typeName, std::type_index type, Factory factory);
  struct Entry {
    std::type_index type;
    Factory factory;
  };
  std::unordered_map<std::string, Entry> byName_;
  std::unordered_map<std::type_index, std::string> byType_;
};

}  // namespace Velmora::Platform
