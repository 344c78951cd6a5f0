// World::Clone: a deep copy of an object tree through the components' Fields.
#include <unordered_map>

#include "platform/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFileError.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {

namespace {

using json = nlohmann::ordered_json;

// Fields are written from the source and read into the copy. References travel as
// indices into a table of the source's targets, and come out pointing into the copy
// when the target was copied.
class CloneRefs final : public FieldVisitor::RefCodec {
 public:
  // The map is held by reference and must be complete before the first Read, or references to
  // objects not yet copied would keep pointing at the source.
  explicit CloneRefs(const std::unordered_map<const GameObject*, GameObject*>& copies)
      : copies_(copies) {}

  // The table keeps growing over the whole clone, so an index stays valid across components.
  json Write(const FieldVisitor::RefTarget& target) override {
    if (!target.object) return nullptr;
    table_.push_back(target);
    return table_.size() - 1;
  }

  void Read(const json& stored, FieldVisitor::AssignRef assign, const std::string&) override {
    // A null reference, or an index outside the table, assigns an empty target.
    if (!stored.is_number_unsigned() || stored.get<std::size_t>() >= table_.size()) {
      assign({});
      return;
    }
    FieldVisitor::RefTarget target = table_[stored.get<std::size_t>()];
    auto copy = copies_.find(target.object);
    // A target outside the cloned tree is not in the map, so the copy refers to the same object as
    // the source does.
    if (copy != copies_.end()) {
      if (target.component)
        target.component = SameComponentIn(*target.object, *target.component, *copy->second);
      target.object = copy->second;
    }
    assign(target);
  }

 private:
  static Component* SameComponentIn(const GameObject& source, const Component& component,
                                    const GameObject& copy) {
    const auto& from = source.components();
    const auto& to = copy.components();
    // Copies skip unregistered components, so match by position among the same type.
    int rank = 0;
    // typeid of a named reference: clang warns when the operand is a call like *ptr.
    for (const auto& c : from) {
      if (c.get() == &component) break;
      const Component& other = *c;
      if (typeid(other) == typeid(component)) ++rank;
    }
    for (const auto& c : to) {
      const Component& other = *c;
      if (typeid(other) == typeid(component) && rank-- == 0) return c.get();
    }
    return nullptr;
  }

  const std::unordered_map<const GameObject*, GameObject*>& copies_;
  std::vector<FieldVisitor::RefTarget> table_;
};

// Pairs are kept in creation order, parents before children, which the unordered map cannot
// provide.
struct CopiedObject {
  const GameObject* source;
  GameObject* copy;
};

// Builds the objects and default components depth first, recording each pair. Field values wait
// until the whole tree exists, so that references between its objects can be resolved in either
// direction.
GameObject& CopyTree(World& world, const GameObject& source, Transform* parent,
                     std::vector<CopiedObject>& order,
                     std::unordered_map<const GameObject*, GameObject*>& copies) {
  GameObject& copy = world.CreateObject(source.name(), parent);
  copy.SetTag(source.tag());
  copy.SetLayer(source.layer());
  copy.SetActive(source.activeSelf());
  copy.SetTemplateSource(source.templateSource());
  const Transform& from = source.transform();
  copy.transform().SetLocalPosition(from.localPosition());
  copy.transform().SetLocalRotation(from.localRotation());
  copy.transform().SetLocalScale(from.localScale());
  order.push_back({&source, &copy});
  copies.emplace(&source, &copy);
  for (const auto& component : source.components()) {
    const std::string_view type = component->TypeName();
    if (type.empty() || !copy.AddComponent(type)) {
      Log::Write("Clone: a component of \"" + source.Path() + "\" is not registered; not copied");
    }
  }
  for (const Transform* child : from.children()) {
    CopyTree(world, child->gameObject(), &copy.transform(), order, copies);
  }
  return copy;
}

}  // namespace

GameObject& World::Clone(const GameObject& source, Transform* parent) {
  std::vector<CopiedObject> order;
  std::unordered_map<const GameObject*, GameObject*> copies;
  GameObject* root;
  {
    // The block closes this scope before building() is asked below, and activation starts only
    // after all fields have been copied.
    BuildScope scope(*this);
    root = &CopyTree(*this, source, parent, order, copies);
    CloneRefs refs(copies);
    for (const CopiedObject& pair : order) {
      // Walks the copy's components and advances only on a type match. For source A, X, B and copy
      // A, B, X is compared with B and skipped, and B then still finds its partner.
      std::size_t next = 0;
      for (const auto& from : pair.source->components()) {
        if (next >= pair.copy->components().size()) break;
        Component& to = *pair.copy->components()[next];
        const Component& original = *from;
        if (typeid(to) != typeid(original)) continue;  // an unregistered one was skipped
        ++next;
        // The same Fields method runs twice, first writing the source's values into this object
        // and then reading them into the copy.
        json fields = json::object();
        FieldVisitor writer(fields, &refs);
        from->Fields(writer);
        try {
          FieldVisitor reader(fields, refs, "Clone of " + pair.source->Path());
          to.Fields(reader);
        } catch (const SceneFileError& e) {
          // A field error does not stop the clone: values read before it stay, the enabled state
          // is still copied and the remaining components follow.
          Log::Write(e.what());
        }
        to.SetEnabled(from->enabled());
      }
    }
  }
  // Inside an enclosing build, the new tree is not activated here.
  if (!building()) RunActivation(*root);
  return *root;
}

}  // namespace Velmora::Platform
