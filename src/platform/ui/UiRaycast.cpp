/*
 * Finds the graphics under a screen point by walking each root canvas depth-first, testing a
 * node's own graphics before its children's. Block and mask state pass down by value, so a change
 * at one node reaches its subtree but not its siblings.
 */
#include "platform/ui/UiRaycast.h"

#include <algorithm>

#include "platform/render/Graphic.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {

namespace {
// Where the point lies relative to the innermost Mask above a graphic.
enum class MaskSide { None, Inside, Outside };

void Collect(Transform& node, Vec2 point, bool blocked, MaskSide side,
             std::vector<Graphic*>& hits) {
  GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    // Nothing below clears this: a nested group with blocksRaycasts on does not lift an ancestor's
    // block.
    if (group->enabled() && !group->blocksRaycasts) blocked = true;
  }
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (!blocked) {
    for (const auto& component : object.components()) {
      auto* graphic = dynamic_cast<Graphic*>(component.get());
      if (!graphic || !graphic->raycastTarget || !graphic->isActiveAndEnabled() ||
          graphic->DrawsInWorld() || !rect) {
        continue;
      }
      if (side != MaskSide::None) {
        const bool outside =
            graphic->MaskInteraction() == SpriteMaskInteraction::VisibleOutsideMask;
        // With the point Inside, a VisibleOutsideMask graphic compares true with false and is
        // skipped; any other interaction value passes.
        if (outside != (side == MaskSide::Outside)) continue;
      }
      if (rect->ContainsScreenPoint(point)) hits.push_back(graphic);
    }
  }
  if (node.children().empty()) return;
  // Clipped away below a RectMask: nothing there to hit.
  if (RectMask* clip = object.GetComponent<RectMask>(); clip && clip->enabled()) {
    if (!clip->ScreenRect().Contains(point)) return;
  }
  // Set after this node's own graphics were tested, so it applies to descendants only; a nested
  // mask replaces the outer side instead of combining with it.
  if (Mask* mask = object.GetComponent<Mask>(); mask && mask->enabled() && rect) {
    side = rect->ContainsScreenPoint(point) ? MaskSide::Inside : MaskSide::Outside;
  }
  for (Transform* child : node.children()) Collect(*child, point, blocked, side, hits);
}
}  // namespace

std::vector<Graphic*> RaycastUi(Vec2 screenPoint) {
  std::vector<Graphic*> hits;
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
    canvas->UpdateLayout();
    Collect(canvas->transform(), screenPoint, false, MaskSide::None, hits);
  }
  // A parent P with children A, B is collected as P, A, B and returned as B, A, P.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace Velmora::Platform
