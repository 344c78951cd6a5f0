/*
 * Keeps the one dragged line and the ordered nodes it runs through, from the first drag point to
 * the finished connections. Line creates the object when needed and DrawLine2 rebuilds its points
 * and sensor on each call; the sensor's overlaps come back as changes to listOfNodeToLineDraw and
 * as colour requests. CalculateConnectionCost prices that list and DrawFinalLine connects it pair
 * by pair. UpdateDraggedLine chooses the line type, which sets the material and also decides
 * whether DrawFinalLine may connect.
 */
#include "network/LineManager.h"

#include <algorithm>

#include "body/BaseController.h"
#include "core/GameManager.h"
#include "network/LineController.h"
#include "network/Node.h"
#include "platform/Log.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora {

LineManager* LineManager::Instance = nullptr;

namespace {

bool Contains(const std::vector<Node*>& list, const Node* node) {
  return std::find(list.begin(), list.end(), node) != list.end();
}

int CostPerUnit(OrganOfBody place) {
  BaseController* region = GameManager::Instance ? GameManager::Instance->GetController(place)
                                                 : nullptr;
  // A missing region counts as 0 in the pair's average: 0 and 10 give 5 per unit.
  return region ? region->connectionCostPerUnit : 0;
}

float Distance(const Node& a, const Node& b) {
  return Platform::Vec3::Distance(a.transform().position(), b.transform().position());
}

}  // namespace

void LineManager::Fields(Platform::FieldVisitor& f) {
  f("linePF", linePF);
  f("whiteDottedLineMat", whiteDottedLineMat);
  f("redDottedLineMat", redDottedLineMat);
  f("blueLineMat", blueLineMat);
  f("redLineMat", redLineMat);
  f("currentLineType", currentLineType);
}

void LineManager::Awake() { Instance = this; }

void LineManager::Line(Platform::Vec3 LineSpawnPosition, Platform::Vec3 currentTouchPos) {
  if (const TutorialPrefs* flags = TutorialPrefs::Instance) {
    // A running tutorial stops both creation and redrawing; a line that already exists stays as it
    // was last drawn.
    if (flags->isRunningGrowthClaimButtonTuto || flags->isRunningAnyTuto) return;
  }
  if (!currentLineController) {
    if (linePF.empty()) {
      Platform::Log::Write(gameObject().Path() + ": no dragged line template (linePF)");
      return;
    }
    // The line becomes a child of this object, so the world spawn point is converted to local
    // space first.
    Platform::GameObject& line = Platform::World::Current().Instantiate(
        linePF, &transform(), transform().InverseTransformPoint(LineSpawnPosition));
    line.transform().SetRotation(0);
    currentLineController = line.GetComponent<LineController>();
    if (!currentLineController) {
      Platform::Log::Write(linePF.label() + ": the dragged line template has no LineController");
      // currentLineController is still empty here, so the next call tries the template again.
      line.world().Destroy(line);
      return;
    }
  }
  DrawLine2(LineSpawnPosition, currentTouchPos);
}

void LineManager::DrawLine2(Platform::Vec3 LineSpawnPosition, Platform::Vec3 currentTouchPos) {
  LineController* line = currentLineController.Get();
  if (!line) return;
  // The start node stands first in the list, but the spawn position draws it.
  const std::size_t n = line->listOfNode.size();
  // With n nodes there are n + 1 points: the spawn position, nodes 1 to n - 1, and the finger.
  // Three nodes give four points; an empty list still needs two.
  positions.assign(n < 1 ? 2 : n + 1, Platform::Vec3(0, 0, 0));
  positions.front() = Platform::Vec3(LineSpawnPosition.x, LineSpawnPosition.y, 0);
  for (std::size_t k = 1; k < n; ++k) {
    const Platform::Vec3 at = line->listOfNode[k]->transform().position();
    positions[k] = Platform::Vec3(at.x, at.y, 0);
  }
  positions.back() = Platform::Vec3(currentTouchPos.x, currentTouchPos.y, 0);
  DrawLine(positions);
  // Has to follow DrawLine, because the sensor takes its ends from the renderer's points.
  line->SetEdgeCollider();
  // Points are world points once the object sits at the origin.
  line->transform().SetPosition(Platform::Vec3(0, 0, 0));
}

void LineManager::DrawLine(const std::vector<Platform::Vec3>& vertexPositions) {
  LineController* line = currentLineController.Get();
  Platform::LineRenderer* renderer = line ? line->lineRenderer.Get() : nullptr;
  if (!renderer) return;
  renderer->SetPositions(vertexPositions.data(), static_cast<int>(vertexPositions.size()));
}

void LineManager::DestroyCurrentLine() {
  if (LineController* line = currentLineController.Get()) {
    // Switched off before the object is destroyed, so the exits run while the line can still
    // handle them. They also take the touched nodes out of listOfNodeToLineDraw, so pricing and
    // connecting must come before this call.
    line->RemoveEdgeCollider();
    line->gameObject().world().Destroy(line->gameObject());
  }
  currentLineController.Reset();
}

void LineManager::SetLineMat() {
  LineController* line = currentLineController.Get();
  Platform::LineRenderer* renderer = line ? line->lineRenderer.Get() : nullptr;
  if (!renderer) return;
  switch (currentLineType) {
    case LineMatType::WhiteDotted: renderer->SetMaterial(whiteDottedLineMat); break;
    case LineMatType::RedDotted: renderer->SetMaterial(redDottedLineMat); break;
    case LineMatType::Red: renderer->SetMaterial(redLineMat); break;
    case LineMatType::Blue: renderer->SetMaterial(blueLineMat); break;
  }
}

void LineManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Orders nodes by distance from list[0], which stays in front as the start of the drag. With nodes
// at distances 0, 3 and 7, one at 5 goes in at index 2; another at 7 goes after its equal, because
// the comparison is strict. Returns false for a node already listed.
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
  // Written as i + 1 < size because size() - 1 would wrap around on an empty list.
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    const Node& a = *list[i];
    const Node& b = *list[i + 1];
    // A stretch between nodes that are already partners adds nothing to the price.
    if (a.HasPartner(b)) continue;
    // The average is an integer division: costs 3 and 4 give 3 per unit, so a distance of 2.5 adds
    // 7.5.
    const int perUnit = (CostPerUnit(a.nodePlace) + CostPerUnit(b.nodePlace)) / 2;
    cost += Distance(a, b) * static_cast<float>(perUnit);
  }
  return cost;
}

void LineManager::DrawFinalLine() {
  // An unaffordable price or forbidden ground leaves the type at RedDotted, and the drag then
  // connects nothing.
  if (currentLineType != LineMatType::WhiteDotted) return;
  // AddNodeToList may start routines and play sounds; walk a copy so nothing it does to
  // the drag's list can disturb the walk.
  const std::vector<Node*> drag = listOfNodeToLineDraw;
  // Each node is joined to the next, not to the start: A, B, C gives A to B and B to C. Fewer than
  // two nodes do nothing.
  for (std::size_t i = 1; i < drag.size(); ++i) drag[i - 1]->AddNodeToList(drag[i]);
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
    // Both states show red dots, so either may replace the other without a check.
    case DraggedLineType::DraggedLine_NotEnoughNuron:
    case DraggedLineType::DraggedLine_Collided_InValid_Area:
      currentLineType = LineMatType::RedDotted;
      break;
  }
  // The early return above skips this too, so the forbidden state stays in place along with its
  // colour.
  draggedLineType = _lineTypeWithCost;
  // With no line the type is still stored, and a line made later takes its material at the next
  // call.
  if (currentLineController) SetLineMat();
}

}  // namespace Velmora
