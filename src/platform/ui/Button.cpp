/*
 * Chooses one of three looks for a button, paints it on a graphic, and lets a press through only
 * when the button is interactable. SetPressed and the per-frame update both end in UpdateLook,
 * which picks the look, and Show applies it. Show remembers what the graphic had in Normal
 * (baseColor_, baseSprite_) and what it last put there itself (shownColor_, shownSprite_), so it
 * can tell its own change from someone else's.
 */
#include "platform/ui/Button.h"

#include "platform/render/Graphic.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Velmora::Platform {

namespace {
Color Times(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void Button::Fields(FieldVisitor& f) {
  bool on = enabled();
  f("enabled", on);
  if (f.reading()) SetEnabled(on);
  f("interactable", interactable);
  f("transition", transition);
  f("targetGraphic", targetGraphic);
  f("normalColor", normalColor);
  f("pressedColor", pressedColor);
  f("disabledColor", disabledColor);
  f("pressedSprite", pressedSprite);
  f("disabledSprite", disabledSprite);
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::SetPressed(bool pressed) {
  pressed_ = pressed;
  UpdateLook();
}

// Calls Show directly, since UpdateLook would choose Disabled for a button that IsInteractable
// rejects.
void Button::OnDisable() {
  pressed_ = false;
  // A button switched off keeps no pressed look for when it comes back.
  if (look_ == Look::Pressed) Show(Look::Normal);
}

void Button::UpdateLook() {
  if (!IsInteractable()) {
    Show(Look::Disabled);
  } else {
    Show(pressed_ ? Look::Pressed : Look::Normal);
  }
}

Graphic* Button::Target() const {
  if (Graphic* target = targetGraphic.Get()) return target;
  // Buttons on world pictures (body parts, tapped through their colliders) keep their
  // picture's colour: only an interface graphic takes a look unasked.
  for (const auto& component : gameObject().components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic && !graphic->DrawsInWorld()) return graphic;
  }
  return nullptr;
}

void Button::Show(Look look) {
  if (look == look_) return;
  Graphic* target = transition == Transition::None ? nullptr : Target();
  auto* image = dynamic_cast<Image*>(target);
  // Captured only on leaving Normal: between Pressed and Disabled the graphic still carries a
  // tint, which must not become the base.
  if (target && look_ == Look::Normal) {
    baseColor_ = target->color;
    if (image) baseSprite_ = image->sprite;
  }
  const Look left = look_;
  look_ = look;
  if (!target) return;
  if (transition == Transition::ColorTint) {
    // Leaving a look the game has since overwritten: the game's colour stands.
    if (left != Look::Normal && !(target->color == shownColor_)) return;
    const Color& tint = look == Look::Pressed    ? pressedColor
                        : look == Look::Disabled ? disabledColor
                                                 : normalColor;
    // Tinting from the base keeps tints from compounding: red 0.5 under a 0.78 tint gives 0.39,
    // and still 0.39 when Pressed turns into Disabled.
    target->color = Times(baseColor_, tint);
    shownColor_ = target->color;
  } else if (transition == Transition::SpriteSwap && image) {
    if (left != Look::Normal && !(image->sprite == shownSprite_)) return;
    const Sprite& swap = look == Look::Pressed ? pressedSprite : disabledSprite;
    // In Normal, swap holds disabledSprite, but the first test discards it for the base sprite.
    image->sprite = look == Look::Normal || swap.empty() ? baseSprite_ : swap;
    shownSprite_ = image->sprite;
  }
}

}  // namespace Velmora::Platform
