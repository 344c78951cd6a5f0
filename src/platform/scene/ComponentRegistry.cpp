/*
 * Creates components from type names and finds the name an existing one was registered under. Add
 * fills two maps: Create, Has and Names read the one keyed by name, NameOf the one keyed by type.
 * Lookups find only what was registered before them.
 */
#include "platform/scene/ComponentRegistry.h"

#include <algorithm>

#include "platform/Log.h"

namespace Velmora::Platform {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(std::string_view typeName, std::type_index type, Factory factory) {
  std::string name(typeName);
  if (auto it = byName_.find(name); it != byName_.end()) {
    if (it->second.type != type) {
      Log::Write("ComponentRegistry: \"" + name + "\" is already registered for another type");
    }
    return;
  }
  byName_.emplace(name, Entry{type, std::move(factory)});
  // An existing entry is kept, so a type added under a second name can be created by both, but
  // NameOf gives the first.
  byType_.emplace(type, name);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
  auto it = byName_.find(std::string(typeName));
  return it == byName_.end() ? nullptr : it->second.factory();
}

bool ComponentRegistry::Has(std::string_view typeName) const {
  return byName_.contains(std::string(typeName));
}

std::string_view ComponentRegistry::NameOf(const Component& component) const {
  auto it = byType_.find(std::type_index(typeid(component)));
  // The view points into the map's own string, which stays put because entries are never removed.
  return it == byType_.end() ? std::string_view() : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : byName_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace Velmora::Platform
