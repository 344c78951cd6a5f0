/*
 * Plays a grow, rise and fade each time the object is activated. The first activation records the
 * graphics in the object's tree, their alphas and the starting height; every activation puts these
 * back before scheduling Animate. From there the end of the rise starts the fades, while a
 * separate timer switches the object off.
 */
#include "ui/MoveUpAndFade.h"

#include <string>

#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Velmora {

namespace {

// An object with both an Image and a Text yields the Image, so only that one is restored and
// faded.
Platform::Graphic* UiGraphic(const Platform::GameObject& object) {
  if (auto* image = object.GetComponent<Platform::Image>()) return image;
  return object.GetComponent<Platform::Text>();
}

// Returns how many nodes were visited, including those without a graphic, so it can exceed the
// number of entries added.
int CollectUnder(Platform::Transform& node, std::vector<Platform::ObjectRef<Platform::GameObject>>& into) {
  int examined = 1;
  if (UiGraphic(node.gameObject())) into.emplace_back(&node.gameObject());
  for (Platform::Transform* child : node.children()) examined += CollectUnder(*child, into);
  return examined;
}

}  // namespace

Platform::Graphic* MoveUpAndFade::GraphicOf(size_t index) const {
  Platform::GameObject* object = gOs[index].Get();
  return object ? UiGraphic(*object) : nullptr;
}

void MoveUpAndFade::Collect() {
  gOs.clear();
  OriginalAlphas.clear();
  const int examined = CollectUnder(transform(), gOs);
  // OriginalAlphas runs parallel to gOs: index i in both means the same graphic, which OnEnable
  // relies on.
  for (size_t i = 0; i < gOs.size(); ++i) OriginalAlphas.push_back(GraphicOf(i)->color.a);
  Platform::Log::Write("FOUND" + std::to_string(examined));
  if (auto* rect = gameObject().GetComponent<Platform::RectTransform>()) {
    OriginalPos = rect->anchoredPosition().y;
  }
  IsOriginalSet = true;
}

void MoveUpAndFade::OnEnable() {
  if (!IsOriginalSet) Collect();
  // Tweens left from an interrupted run would keep changing the values reset below, so they are
  // stopped first, on this object and on each graphic's object.
  Platform::Tweens::Kill(gameObject().id());
  for (size_t i = 0; i < gOs.size(); ++i) {
    Platform::Graphic* graphic = GraphicOf(i);
    if (!graphic) continue;
    Platform::Tweens::Kill(graphic->gameObject().id());
    graphic->color.a = OriginalAlphas[i];
  }
  transform().SetLocalScale(Platform::Vec3(0, 0, 0));
  if (auto* rect = gameObject().GetComponent<Platform::RectTransform>()) {
    Platform::Vec2 at = rect->anchoredPosition();
    rect->SetAnchoredPosition(Platform::Vec2(at.x, OriginalPos));
  }
  pendingStart_.Cancel();
  pendingStart_ = Platform::DelayedCalls::After(
      gameObject().id(), kStartDelay, Platform::WhileAlive<&MoveUpAndFade::Animate>(*this));
}

void MoveUpAndFade::OnDestroy() { pendingStart_.Cancel(); }

void MoveUpAndFade::Animate() {
  Platform::Tweens::Scale(transform(), 1.0f, kGrowSeconds);
  Platform::ObjectRef<MoveUpAndFade> self(this);
  if (auto* rect = gameObject().GetComponent<Platform::RectTransform>()) {
    Platform::Tweens::AnchoredMoveY(*rect, OriginalPos + kRise, kRiseSeconds).OnComplete([self] {
      MoveUpAndFade* pop = self.Get();
      if (!pop) return;
      for (size_t i = 0; i < pop->gOs.size(); ++i) {
        if (Platform::Graphic* graphic = pop->GraphicOf(i)) {
          Platform::Tweens::Fade(*graphic, 0, kFadeSeconds).SetEase(Platform::Ease::Linear);
        }
      }
    });
  }
  // Counted from Animate, the rise ends at 1.5 s and the fades at 2.0 s, which leaves half a
  // second before this switches the object off.
  Platform::Tweens::Timer(gameObject().id(), kLifeSeconds).OnComplete([self] {
    if (MoveUpAndFade* pop = self.Get()) pop->gameObject().SetActive(false);
  });
}

}  // namespace Velmora
