/*
 * Turns the frame's touches into button presses, clicks and scroll drags. When a finger goes down,
 * Route picks the button and scroll area under it and keeps them in a list that lasts between
 * frames; later phases go to those two, through Follow while held and Lift at the end. Starting a
 * drag lets go of the button, so one touch cannot both drag and click. Input::BeginFrame has to
 * run first, since Route reads that frame's touches.
 */
#include "platform/input/UiPointer.h"

#include <algorithm>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Graphic.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRaycast.h"

namespace Velmora::Platform::UiPointer {

namespace {

struct Finger {
  int64_t id = 0;
  ObjectRef<Button> button;
  ObjectRef<ScrollRect> scroll;
  Vec2 down;
  bool dragging = false;
  bool downReported = false;  // the button heard onPointerDown, so it hears onPointerUp
};

std::vector<Finger>& Fingers() {
  static std::vector<Finger> fingers;
  return fingers;
}

// The search starts at the object itself and walks up its parents. A disabled component is passed
// over, so an enabled one further up can be found instead.
template <class T>
T* NearestAbove(GameObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    if (T* found = t->gameObject().GetComponent<T>()) {
      if (found->enabled()) return found;
    }
  }
  return nullptr;
}

GameObject* TopmostAt(Vec2 point) {
  const std::vector<Graphic*> hits = RaycastUi(point);
  return hits.empty() ? nullptr : &hits.front()->gameObject();
}

// A graphic nested inside the button counts as the button, while one drawn on top from elsewhere
// blocks it.
bool Over(const Button& button, Vec2 point) {
  GameObject* top = TopmostAt(point);
  return top && NearestAbove<Button>(*top) == &button;
}

void Lift(Finger& finger, const Touch& touch, bool cancelled) {
  if (ScrollRect* scroll = finger.scroll.Get(); scroll && finger.dragging) scroll->EndDrag();
  if (Button* button = finger.button.Get()) {
    // Decided before the listeners below run, since they may change what lies under the finger.
    const bool click = !cancelled && !finger.dragging && Over(*button, touch.position);
    button->SetPressed(false);
    if (finger.downReported) button->onPointerUp.Invoke();
    if (click) button->Press();
  }
}

void Follow(Finger& finger, const Touch& touch) {
  ScrollRect* scroll = finger.scroll.Get();
  // Once set, dragging lasts until the finger lifts, even if it comes back near its starting
  // point.
  if (!finger.dragging && scroll && Vec2::Distance(touch.position, finger.down) >= kDragThreshold) {
    finger.dragging = true;
    scroll->BeginDrag(finger.down);  // the content keeps to the finger from where it went down
    if (Button* button = finger.button.Get()) {
      button->SetPressed(false);
      // Closes the earlier onPointerDown now; with the button reference reset, Lift will not
      // report it again.
      if (finger.downReported) button->onPointerUp.Invoke();
    }
    finger.button.Reset();  // a drag is never a click
  }
  if (finger.dragging) {
    if (scroll) scroll->Drag(touch.position);
    return;
  }
  if (Button* button = finger.button.Get()) {
    // Sliding off the button releases it and sliding back presses it again; only the place where
    // the finger lifts decides the click.
    button->SetPressed(button->IsInteractable() && Over(*button, touch.position));
  }
}

}  // namespace

// Call once per frame: a second call would handle the same Began touches and wheel steps again.
void Route() {
  std::vector<Finger>& fingers = Fingers();
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& touch = Input::GetTouch(i);
    auto it = std::find_if(fingers.begin(), fingers.end(),
                           [&](const Finger& f) { return f.id == touch.fingerId; });
    if (touch.phase == TouchPhase::Began) {
      if (it != fingers.end()) fingers.erase(it);  // a finger whose end was never seen
      Finger finger;
      finger.id = touch.fingerId;
      finger.down = touch.position;
      if (GameObject* top = TopmostAt(touch.position)) {
        finger.button = NearestAbove<Button>(*top);
        finger.scroll = NearestAbove<ScrollRect>(*top);
      }
      // Touching a scroll area stops its movement at once, before it is known whether a drag will
      // follow.
      if (ScrollRect* scroll = finger.scroll.Get()) scroll->StopMovement();
      Button* button = finger.button.Get();
      if (button) button->SetPressed(button->IsInteractable());
      // Remembered because the button may stop being interactable while held, and a reported down
      // still needs its up.
      finger.downReported = button && button->IsInteractable();
      fingers.push_back(finger);  // before the listeners, which may start anything
      if (finger.downReported) button->onPointerDown.Invoke();
      continue;
    }
    // A finger without a record, for example one held across a Reset, is ignored until it goes
    // down again.
    if (it == fingers.end()) continue;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      // Copied because erasing the entry would leave Lift with a dead reference.
      Finger finger = *it;
      fingers.erase(it);  // before the click: its listeners may start anything
      Lift(finger, touch, touch.phase == TouchPhase::Canceled);
      continue;
    }
    Follow(*it, touch);
  }

  const float wheel = Input::GetAxis(Input::kScrollWheelAxis);
  if (wheel != 0) {
    // The wheel acts on whatever is under the last pointer position, whether or not a finger is
    // down.
    if (GameObject* top = TopmostAt(Input::mousePosition())) {
      if (ScrollRect* scroll = NearestAbove<ScrollRect>(*top)) scroll->Scroll(wheel);
    }
  }
}

void Reset() {
  Fingers().clear();
}

}  // namespace Velmora::Platform::UiPointer
