// Button: a UI element that runs its click listeners when pressed. The input layer finds
// the button under a finger with the UI ray cast and calls Press() on release.
#pragma once

#include <functional>

#include "platform/Callbacks.h"
#include "platform/scene/Component.h"

namespace Velmora::Platform {

class Button : public Component {
  VELMORA_COMPONENT(Button)

 public:
  // The listener list. Listeners added or removed while it runs take effect next time.
  class ClickEvent {
   public:
    using Token = Callbacks<>::Token;
    Token AddListener(std::function<void()> listener) {
      return callbacks_.Add(std::move(listener));
    }
    bool RemoveListener(Token token) { return callbacks_.Remove(token); }
    void RemoveAllListeners() { callbacks_.Clear(); }
    // Calls every listener, whatever the button's state.
    void Invoke() { callbacks_.Invoke(); }
    size_t listenerCount() const { return callbacks_.Count(); }

   private:
    Callbacks<> callbacks_;
  };

  ClickEvent onClick;
  bool interactable = true;

  void Fields(FieldVisitor& f) override;

  // Interactable, active and enabled, and no canvas group above forbids it.
  bool IsInteractable() const;
  // Invokes onClick if IsInteractable(); returns whether it did.
  bool Press();
};

}  // namespace Velmora::Platform
