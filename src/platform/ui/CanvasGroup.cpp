/*
 * Decides whether an object may be pressed or hit by walking from it up to the root and asking the
 * groups on the way; one refusal settles it, and an object with no groups is allowed.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"

namespace Velmora::Platform {

namespace {
template <class F>
bool AllGroups(const GameObject& object, F&& allows) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      // A disabled group is skipped, so it forbids nothing.
      if (group->enabled() && !allows(*group)) return false;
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
