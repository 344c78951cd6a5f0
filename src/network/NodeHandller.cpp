/*
 * Turns a finger's press, moves and release into a node tap, a line dragged out of a node or a
 * press on an in-world button. The three entry points share a state machine kept in InputManager's
 * tuchInputMode: a press can leave PanMode for UnitMode or InGameUI, a move can turn UnitMode into
 * LineDragMode or InGameUI back into PanMode, and the release acts on the mode it finds.
 * isOverUIObject, set at the press, shuts the later two steps out of a gesture that began on
 * screen interface. PanZoom reads the same mode and flag before it pans.
 */
#include "network/NodeHandller.h"

#include <string_view>

#include "network/InputManager.h"
#include "network/LineController.h"
#include "network/LineManager.h"
#include "network/Node.h"
#include "network/PanZoom.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Graphic.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRaycast.h"
#include "ui/GamePlayUI.h"
#include "ui/UIHandler.h"

namespace Velmora {

NodeHandller* NodeHandller::Instance = nullptr;
Platform::Callbacks<> NodeHandller::onTapFeedback;
Platform::Callbacks<> NodeHandller::onDisableNodeUpgradeUI;

namespace {

// A layer index, compared for equality, while layerMask is a set of bits: its default 1 << 8 is
// 256 and selects layer 8.
constexpr int kUiLayer = 5;

Platform::Vec3 FingerWorldPoint() {
  const Platform::Vec2 screen = InputManager::PointerScreenPosition();
  return PanZoom::Instance ? PanZoom::Instance->ScreenToWorld(screen)
                           : Platform::Vec3(screen.x, screen.y, 0);
}

Platform::Collider2D* QueryAt(Platform::Vec3 world, int layerMask) {
  return Platform::Physics2D::OverlapPoint(Platform::Vec2(world.x, world.y), layerMask);
}

Platform::Collider2D* QueryAt(Platform::Vec3 world) {
  return Platform::Physics2D::OverlapPoint(Platform::Vec2(world.x, world.y));
}

// A null hit counts as untagged, so a caller may dereference hit once this has returned true.
bool Tagged(const Platform::Collider2D* hit, std::string_view tag) {
  return hit && hit->gameObject().CompareTag(tag);
}

GamePlayUI* PlayFieldUI() {
  return UIHandler::Instance ? UIHandler::Instance->gamePlayUI.Get() : nullptr;
}

void HideCostLabel() {
  if (GamePlayUI* ui = PlayFieldUI()) ui->DisableConnectionCostAtNode();
}

}  // namespace

bool NodeHandller::IsPointerOverUIObject() const {
  for (Platform::Graphic* hit : Platform::RaycastUi(InputManager::PointerScreenPosition())) {
    if (hit->gameObject().layer() == kUiLayer) return true;
  }
  return false;
}

void NodeHandller::OnUnitClickDown() {
  if (IsPointerOverUIObject()) {
    isOverUIObject = true;
    return;
  }
  isOverUIObject = false;
  InputManager* input = InputManager::Instance;
  // A press during a pinch stops here, as the mode is then ZoomInZoomOutMode; isOverUIObject has
  // already been refreshed.
  if (!input || input->tuchInputMode != TuchInputMode::PanMode) return;
  // Queries without layerMask, so a button outside the node layers can be found too.
  Platform::Collider2D* hit = QueryAt(input->startTouchPos);
  if (Tagged(hit, "InGameUI")) {
    onDisableNodeUpgradeUI.Invoke();
    input->tuchInputMode = TuchInputMode::InGameUI;
    downPOsi = InputManager::PointerScreenPosition();
  } else if (Tagged(hit, "Unit")) {
    lineStartPoint = &hit->transform();
    input->tuchInputMode = TuchInputMode::UnitMode;
  } else {
    onDisableNodeUpgradeUI.Invoke();
    lineStartPoint.Reset();
    input->tuchInputMode = TuchInputMode::PanMode;
  }
}

void NodeHandller::OnHoldUnit() {
  InputManager* input = InputManager::Instance;
  if (isOverUIObject || !input) return;
  LineManager* lines = LineManager::Instance;
  switch (input->tuchInputMode) {
    case TuchInputMode::InGameUI: {
      holdPOsi = InputManager::PointerScreenPosition();
      const Platform::Vec2 moved = holdPOsi - downPOsi;
      // Compares squared lengths: 1e-10 stands for a distance of 0.00001, so a move of one pixel
      // already gives up the button press, and the rest of the gesture can pan.
      if (Platform::Vec2::Dot(moved, moved) >= 1e-10f) input->tuchInputMode = TuchInputMode::PanMode;
      return;
    }
    case TuchInputMode::UnitMode: {
      if (Tagged(QueryAt(input->currentTouchPos, layerMask), "Unit")) return;
      onDisableNodeUpgradeUI.Invoke();
      // Set before the null tests, so the gesture counts as a drag even when no line can be drawn,
      // and its release does not tap a node.
      input->tuchInputMode = TuchInputMode::LineDragMode;
      Platform::Transform* start = lineStartPoint.Get();
      if (!lines || !start) return;
      lines->Line(start->position(), input->currentTouchPos);
      // The start node must lead the drag's order; the sensor's first physics step may
      // report the nodes it crosses in any order, so it is collected here, first.
      LineController* line = lines->currentLineController.Get();
      Node* startNode = start->gameObject().GetComponent<Node>();
      if (line && startNode && line->listOfNode.empty()) line->AddNode(*startNode);
      return;
    }
    case TuchInputMode::LineDragMode: {
      Platform::Transform* start = lineStartPoint.Get();
      if (lines && start) lines->Line(start->position(), input->currentTouchPos);
      Platform::Collider2D* hit = QueryAt(input->currentTouchPos, layerMask);
      if (Tagged(hit, "Unit")) {
        // Adds up frame times: at 60 frames a second one frame gives about 0.0167, above the
        // default threshold of 0.005, so the cost shows at once; at 250 frames a second it takes
        // two frames of 0.004.
        holdTimeOnNode += Platform::Time::DeltaTime();
        GamePlayUI* ui = PlayFieldUI();
        if (holdTimeOnNode > holdThresoldTime && ui && lines) {
          ui->EnableConnectionCostAtNode(hit->transform(), lines->CalculateConnectionCost());
        }
      } else {
        holdTimeOnNode = 0;
        HideCostLabel();
      }
      return;
    }
    case TuchInputMode::PanMode:
    case TuchInputMode::ZoomInZoomOutMode:
      return;
  }
}

void NodeHandller::OnUnitClickUp() {
  InputManager* input = InputManager::Instance;
  if (isOverUIObject || !input) return;
  switch (input->tuchInputMode) {
    case TuchInputMode::PanMode:
    case TuchInputMode::ZoomInZoomOutMode:
      return;
    case TuchInputMode::UnitMode: {
      lineStartPoint.Reset();
      // Set before the query and the callbacks, so the early return below cannot leave UnitMode
      // behind and listeners see the gesture as over.
      input->tuchInputMode = TuchInputMode::PanMode;
      HideCostLabel();
      Platform::Collider2D* hit = QueryAt(FingerWorldPoint(), layerMask);
      if (!Tagged(hit, "Unit")) return;
      onTapFeedback.Invoke();
      if (Node* node = hit->gameObject().GetComponent<Node>()) {
        if (node->OnClickOnNode_action) node->OnClickOnNode_action();
      }
      return;
    }
    case TuchInputMode::LineDragMode: {
      input->tuchInputMode = TuchInputMode::PanMode;
      Platform::Collider2D* hit = QueryAt(FingerWorldPoint(), layerMask);
      if (Tagged(hit, "Unit")) {
        Node* node = hit->gameObject().GetComponent<Node>();
        GamePlayUI* ui = PlayFieldUI();
        // Runs before the dragged line is destroyed; DestroyCurrentLine follows whether or not a
        // node was hit.
        if (node && ui) ui->CheckAndDrawFinalLine(*node);
      }
      if (LineManager* lines = LineManager::Instance) lines->DestroyCurrentLine();
      HideCostLabel();
      return;
    }
    case TuchInputMode::InGameUI: {
      input->tuchInputMode = TuchInputMode::PanMode;
      // Leaves out layerMask as the press did, so both queries look at the same layers.
      Platform::Collider2D* hit = QueryAt(FingerWorldPoint());
      if (!Tagged(hit, "InGameUI")) return;
      Platform::Button* button = hit->gameObject().GetComponent<Platform::Button>();
      if (!button) {
        Platform::Log::Write("Button Not Assogned");
      } else if (button->onClick.listenerCount() == 0) {
        Platform::Log::Write("Button Onclick is null");
      } else {
        button->onClick.Invoke();
      }
      return;
    }
  }
}

void NodeHandller::ResetStatics() {
  // The hooks are static and outlive the component, so listeners from an earlier scene would stay
  // registered without this.
  onTapFeedback.Clear();
  onDisableNodeUpgradeUI.Clear();
}

void NodeHandller::Fields(Platform::FieldVisitor& f) {
  f("connectionLineTemplate", connectionLineTemplate);
  f("completedLineTemplate", completedLineTemplate);
  f("cellTemplate", cellTemplate);
  f("layerMask", layerMask);
  f.NotNegative("holdThresoldTime", holdThresoldTime);
}

void NodeHandller::Awake() { Instance = this; }

void NodeHandller::OnDestroy() {
  // A newer handler may have taken Instance in its Awake, and destroying the older one must not
  // clear it.
  if (Instance == this) Instance = nullptr;
}

}  // namespace Velmora
