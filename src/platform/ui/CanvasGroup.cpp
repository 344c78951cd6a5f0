/*
 * Decides whether an object may be pressed or hit by walking from it up to the root and asking
 * each enabled group on the way.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"

namespace Velmora::Platform {

namespace {
// Every button asks every frame: walks the components in place, no list is made.
template <class F>
bool AllGroups(const GameObject& object, F&& allows) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      // A disabled group has no say, and the first refusal ends the walk; an object with no group
      // on its path is allowed.
      if (group && group->enabled() && !allows(*group)) return false;
    }
  }
  return true;
}
}  // namespace

void CanvasGroup::Fields(FieldVisitor& f) {
  f("alpha", alpha);
  f("interactable", interactable);
  f("blocksRaycasts", blocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  return AllGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  return AllGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace Velmora::Platform
