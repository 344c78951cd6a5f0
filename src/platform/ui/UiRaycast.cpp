#include "platform/ui/UiRaycast.h"

#include <algorithm>

#include "platform/render/Graphic.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {

namespace {
void Collect(Transform& node, Vec2 point, bool blocked, std::vector<Graphic*>& hits) {
  GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (group->enabled() && !group->blocksRaycasts) blocked = true;
  }
  if (!blocked) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    for (const auto& component : object.components()) {
      auto* graphic = dynamic_cast<Graphic*>(component.get());
      if (!graphic || !graphic->raycastTarget || !graphic->isActiveAndEnabled() ||
          graphic->DrawsInWorld() || !rect) {
        continue;
      }
      if (rect->ContainsScreenPoint(point)) hits.push_back(graphic);
    }
  }
  for (Transform* child : node.children()) Collect(*child, point, blocked, hits);
}
}  // namespace

std::vector<Graphic*> RaycastUi(Vec2 screenPoint) {
  std::vector<Graphic*> hits;
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
    canvas->UpdateLayout();
    Collect(canvas->transform(), screenPoint, false, hits);
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace Velmora::Platform
