/*
 * Finds the screen point a scripted finger should touch for a target in the running game.
 * ScreenPointOf picks the lookup by the target's kind: screen points pass straight through, ui
 * paths are searched under the root canvases, and the rest end in WorldToScreen, with region
 * targets first going through ControllerOf. A failed lookup gives no point and leaves the reason
 * in `why`, which the script player adds to its error. Nothing is cached, so the answer holds for
 * the moment of the call.
 */
#include "app/ScriptTargets.h"

#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameManager.h"
#include "network/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::App {

namespace {

std::optional<Platform::Vec2> WorldToScreen(Platform::Vec3 world, std::string& why) {
  Platform::Camera* camera = Platform::Camera::Main();
  if (!camera) {
    why = "no main camera";
    return std::nullopt;
  }
  return camera->WorldToScreenPoint(world).xy();
}

// On null, `why` is already filled in, so callers just return nullopt.
BaseController* ControllerOf(OrganOfBody region, std::string& why) {
  if (!GameManager::Instance) {
    why = "the game scene is not loaded";
    return nullptr;
  }
  BaseController* controller = GameManager::Instance->GetController(region);
  if (!controller) why = "the region has no controller";
  return controller;
}

std::optional<Platform::Vec2> UiCentre(const std::string& path, std::string& why) {
  for (Platform::Canvas* canvas : Platform::Canvas::RootCanvasesInDrawOrder()) {
    Platform::Transform* found = canvas->transform().Find(path);
    // A missing or hidden match does not end the search: a later canvas may have an active element
    // at the same path.
    if (!found || !found->gameObject().activeInHierarchy()) continue;
    auto* rect = found->gameObject().GetComponent<Platform::RectTransform>();
    if (!rect) continue;
    Platform::Vec2 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so their midpoint is the centre: (100, 40) and (300, 80) give
    // (200, 60).
    return (corners[0] + corners[2]) * 0.5f;  // under an overlay canvas: screen pixels
  }
  why = "no active interface element at that path";
  return std::nullopt;
}

// The display is the tappable child of the controller's templateRoot while the region is
// locked; its picture's centre is what a finger aims at.
std::optional<Platform::Vec2> OrganLockedCentre(const BaseController& controller,
                                                std::string& why) {
  if (Platform::Transform* root = controller.templateRoot.Get();
      root && controller.gameObject().activeInHierarchy()) {
    // The first active child with a Button on itself is taken; other children of the root are
    // passed over.
    for (int i = 0; i < root->childCount(); ++i) {
      Platform::GameObject& display = root->GetChild(i)->gameObject();
      if (!display.activeInHierarchy() || !display.GetComponent<Platform::Button>()) continue;
      if (auto* picture = display.GetComponentInChildren<Platform::SpriteRenderer>()) {
        Platform::Vec2 centre = picture->localBounds().Center();
        // The centre is in the picture's local space, so it goes through the picture's own
        // transform. This hits the middle even when the picture's origin lies elsewhere.
        return WorldToScreen(picture->transform().TransformPoint(centre), why);
      }
      return WorldToScreen(display.transform().position(), why);
    }
  }
  // Init destroys the display when the region opens, so finding none is how an open region shows.
  // An empty templateRoot or an inactive controller ends here too.
  why = "no organ-locked display: the region is open";
  return std::nullopt;
}

}  // namespace

std::optional<Platform::Vec2> GameScriptTargets::ScreenPointOf(const ScriptTarget& target,
                                                               std::string& why) {
  using Kind = ScriptTarget::Kind;
  switch (target.kind) {
    case Kind::Screen:
      return target.point;
    case Kind::Point:
      return WorldToScreen(target.point, why);
    case Kind::Ui:
      return UiCentre(target.path, why);
    case Kind::Node: {
      BaseController* controller = ControllerOf(target.region, why);
      if (!controller) return std::nullopt;
      // GetNode searches the nodes that parts have listed, so a node of a part not yet enabled
      // counts as missing.
      Node* node = controller->GetNode(target.id);
      if (!node || !node->gameObject().activeInHierarchy()) {
        why = "no such node";
        return std::nullopt;
      }
      return WorldToScreen(node->transform().position(), why);
    }
    case Kind::Region: {
      BaseController* controller = ControllerOf(target.region, why);
      if (!controller) return std::nullopt;
      return OrganLockedCentre(*controller, why);
    }
    case Kind::Part: {
      BaseController* controller = ControllerOf(target.region, why);
      if (!controller) return std::nullopt;
      BodyPart* part = controller->GetBodyPart(target.id);
      if (!part || !part->gameObject().activeInHierarchy()) {
        why = "no such body part";
        return std::nullopt;
      }
      // Aims at the middle of the part's picture; the part's own position serves when it has none.
      if (Platform::SpriteRenderer* picture = part->partImage.Get()) {
        Platform::Vec2 centre = picture->localBounds().Center();
        return WorldToScreen(picture->transform().TransformPoint(centre), why);
      }
      return WorldToScreen(part->transform().position(), why);
    }
  }
  why = "unknown target";
  return std::nullopt;
}

}  // namespace Velmora::App
