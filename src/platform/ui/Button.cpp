#include "platform/ui/Button.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Velmora::Platform {

void Button::Fields(FieldVisitor& f) {
  bool on = enabled();
  f("enabled", on);
  if (f.reading()) SetEnabled(on);
  f("interactable", interactable);
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace Velmora::Platform
