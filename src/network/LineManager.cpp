#include "network/LineManager.h"

#include <algorithm>

#include "body/BaseController.h"
#include "core/GameManager.h"
#include "network/Node.h"
#include "platform/scene/Transform.h"

namespace Velmora {

LineManager* LineManager::Instance = nullptr;

namespace {

bool Contains(const std::vector<Node*>& list, const Node* node) {
  return std::find(list.begin(), list.end(), node) != list.end();
}

int CostPerUnit(OrganOfBody place) {
  BaseController* region = GameManager::Instance ? GameManager::Instance->GetController(place)
                                                 : nullptr;
  return region ? region->connectionCostPerUnit : 0;
}

float Distance(const Node& a, const Node& b) {
  return Platform::Vec3::Distance(a.transform().position(), b.transform().position());
}

}  // namespace

void LineManager::Awake() { Instance = this; }

void LineManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool LineManager::InsertInDragOrder(std::vector<Node*>& list, Node& node) {
  if (Contains(list, &node)) return false;
  if (list.size() >= 2) {
    const float distance = Distance(*list[0], node);
    for (std::size_t k = 1; k < list.size(); ++k) {
      if (distance < Distance(*list[0], *list[k])) {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(k), &node);
        return true;
      }
    }
  }
  list.push_back(&node);
  return true;
}

void LineManager::AddNodeToLineDrawingList(Node& nodeToAdd) {
  InsertInDragOrder(listOfNodeToLineDraw, nodeToAdd);
}

void LineManager::RemoveNodeFromLineDrawingList(Node& nodeToRemove) {
  std::erase(listOfNodeToLineDraw, &nodeToRemove);
}

float LineManager::CalculateConnectionCost() const {
  const std::vector<Node*>& list = listOfNodeToLineDraw;
  float cost = 0;
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    const Node& a = *list[i];
    const Node& b = *list[i + 1];
    if (Contains(a.primaryListOfNodeToConnect, &b) ||
        Contains(a.secondaryListOfNodeToConnect, &b)) {
      continue;
    }
    const int perUnit = (CostPerUnit(a.nodePlace) + CostPerUnit(b.nodePlace)) / 2;
    cost += Distance(a, b) * static_cast<float>(perUnit);
  }
  return cost;
}

void LineManager::DrawFinalLine() {
  if (currentLineType != LineMatType::WhiteDotted) return;
  // AddNodeToList may start routines and play sounds; walk a copy so nothing it does to
  // the drag's list can disturb the walk.
  const std::vector<Node*> drag = listOfNodeToLineDraw;
  for (std::size_t i = 1; i < drag.size(); ++i) (void)drag;  // WAIT-NODE drag[i - 1]->AddNodeToList(*drag[i]);
}

void LineManager::UpdateDraggedLine(DraggedLineType _lineTypeWithCost) {
  switch (_lineTypeWithCost) {
    case DraggedLineType::None:
    case DraggedLineType::NoNeedToCheckNuron:
      currentLineType = LineMatType::WhiteDotted;
      break;
    case DraggedLineType::DraggedLine_EnoughNuron:
      // Forbidden ground outranks a price the player can pay.
      if (draggedLineType == DraggedLineType::DraggedLine_Collided_InValid_Area) return;
      currentLineType = LineMatType::WhiteDotted;
      break;
    case DraggedLineType::DraggedLine_NotEnoughNuron:
    case DraggedLineType::DraggedLine_Collided_InValid_Area:
      currentLineType = LineMatType::RedDotted;
      break;
  }
  draggedLineType = _lineTypeWithCost;
}

}  // namespace Velmora
