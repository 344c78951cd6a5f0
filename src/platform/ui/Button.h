// Button: a UI element that runs its click listeners when pressed. The UI pointer router
// (input/UiPointer.h) finds the button under a finger with the UI ray cast: a press that
// goes down and comes up on the button is a click; one dragged off it, or into a scroll
// view's drag, is not.
//
// Looks: while the finger is down on it the button is Pressed, while it cannot be pressed
// it is Disabled, else Normal. The look is put on targetGraphic (when that is empty, the
// interface graphic on the button's own object; a world picture gets none): ColorTint
// multiplies the colour the graphic had when it left Normal by normalColor / pressedColor /
// disabledColor; SpriteSwap shows pressedSprite or disabledSprite on a target Image (an
// empty one keeps the normal sprite). Back in Normal the graphic gets its colour and sprite
// back, unless the game changed them while the look showed: then the game's stand.
#pragma once

#include <functional>

#include "platform/Callbacks.h"
#include "platform/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora::Platform {

class Graphic;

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

  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
  enum class Look { Normal = 0, Pressed = 1, Disabled = 2 };

  ClickEvent onClick;
  // A finger goes down on the interactable button, and that finger comes up again
  // (wherever it is, or when it turns into a scroll drag or is cancelled): for controls
  // that care how long they are held.
  ClickEvent onPointerDown;
  ClickEvent onPointerUp;
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ObjectRef<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Sprite pressedSprite;
  Sprite disabledSprite;

  void Fields(FieldVisitor& f) override;
  void LateUpdate() override { UpdateLook(); }
  void OnDisable() override;

  // Interactable, active and enabled, and no canvas group above forbids it.
  bool IsInteractable() const;
  // Invokes onClick if IsInteractable(); returns whether it did.
  bool Press();

  // The pointer router says whether a finger holds the button down over it.
  void SetPressed(bool pressed);
  bool isPressed() const { return pressed_; }
  // The look shown now; brought up to date at once when the press or the state changes,
  // and every frame.
  Look look() const { return look_; }
  void UpdateLook();

 private:
  Graphic* Target() const;
  void Show(Look look);

  bool pressed_ = false;
  Look look_ = Look::Normal;
  // What the target showed when it left Normal, and what the look put on it.
  Color baseColor_;
  Sprite baseSprite_;
  Color shownColor_;
  Sprite shownSprite_;
};

}  // namespace Velmora::Platform
