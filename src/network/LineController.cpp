/*
 * Turns the overlaps of the dragged line's trigger sensor into a list of touched nodes and into
 * requests for the line's colour state. Awake finds the sensor and hooks the three overlap
 * handlers to it; SetEdgeCollider then stretches the sensor along the drawn line, and the overlaps
 * that follow call AddNode and RemoveNode. Tags decide what a touched object means: a unit is a
 * node to collect, forbidden ground asks for the invalid state. The node list is kept twice, here
 * and in LineManager, and both are changed together while a LineManager exists.
 */
#include "network/LineController.h"

#include <algorithm>

#include "network/InputManager.h"
#include "network/LineManager.h"
#include "network/Node.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"

namespace Velmora {

Platform::Callbacks<> LineController::onNodeCollected;

namespace {

bool IsForbidden(const Platform::GameObject& object) {
  return object.CompareTag("InGameUI") || object.CompareTag("OuterArea");
}

bool Dragging() {
  return InputManager::Instance && InputManager::Instance->tuchInputMode == TuchInputMode::LineDragMode;
}

// The price label, while shown, has set one of the two price states; hiding it clears them.
bool PriceIsShown() {
  const LineManager* lines = LineManager::Instance;
  return lines && (lines->draggedLineType == DraggedLineType::DraggedLine_EnoughNuron ||
                   lines->draggedLineType == DraggedLineType::DraggedLine_NotEnoughNuron);
}

void RequestLineState(DraggedLineType state) {
  if (LineManager* lines = LineManager::Instance) lines->UpdateDraggedLine(state);
}

}  // namespace

void LineController::Fields(Platform::FieldVisitor& f) {
  f("edgeCollider", edgeCollider);
  f("lineRenderer", lineRenderer);
}

void LineController::Awake() {
  if (!edgeCollider) edgeCollider = gameObject().GetComponent<Platform::EdgeCollider2D>();
  if (!lineRenderer) lineRenderer = gameObject().GetComponent<Platform::LineRenderer>();
  Platform::EdgeCollider2D* sensor = edgeCollider.Get();
  if (!sensor) return;
  // The sensor lives and dies with this object, so the subscriptions need no removal.
  sensor->onTriggerEnter2D.Add(Platform::WhileAlive<&LineController::OnTriggerEnter>(*this));
  sensor->onTriggerStay2D.Add(Platform::WhileAlive<&LineController::OnTriggerStay>(*this));
  sensor->onTriggerExit2D.Add(Platform::WhileAlive<&LineController::OnTriggerExit>(*this));
}

void LineController::SetEdgeCollider() {
  Platform::EdgeCollider2D* sensor = edgeCollider.Get();
  Platform::LineRenderer* renderer = lineRenderer.Get();
  // With no points, front() and back() would be undefined, hence the count check. Points between
  // the two ends are ignored, so a line bent through several nodes still gets one straight sensor.
  if (!sensor || !renderer || renderer->positionCount() < 1) return;
  const Platform::Vec3 first = renderer->positions.front();
  const Platform::Vec3 last = renderer->positions.back();
  sensor->SetPoints({Platform::Vec2(first.x, first.y), Platform::Vec2(last.x, last.y)});
}

void LineController::RemoveEdgeCollider() {
  if (Platform::EdgeCollider2D* sensor = edgeCollider.Get()) sensor->SetEnabled(false);
}

void LineController::Buy() {
  // The sensor goes off before the line is destroyed, so the overlap exits can still take the
  // nodes out of both lists while the line is current.
  RemoveEdgeCollider();
  if (LineManager* lines = LineManager::Instance) lines->DestroyCurrentLine();
}

void LineController::AddNode(Node& nodeToAdd) {
  if (std::find(listOfNode.begin(), listOfNode.end(), &nodeToAdd) != listOfNode.end()) return;
  // Listeners run before the node is in either list, so one that reads listOfNode sees the drag
  // without it. The duplicate check above keeps a repeated enter from notifying twice.
  onNodeCollected.Invoke();
  if (LineManager* lines = LineManager::Instance) lines->AddNodeToLineDrawingList(nodeToAdd);
  LineManager::InsertInDragOrder(listOfNode, nodeToAdd);
}

void LineController::RemoveNode(Node& nodeToRemove) {
  if (std::find(listOfNode.begin(), listOfNode.end(), &nodeToRemove) == listOfNode.end()) return;
  if (LineManager* lines = LineManager::Instance) lines->RemoveNodeFromLineDrawingList(nodeToRemove);
  std::erase(listOfNode, &nodeToRemove);
}

void LineController::OnTriggerEnter(Platform::Collider2D& other) {
  Platform::GameObject& object = other.gameObject();
  if (IsForbidden(object)) {
    RequestLineState(DraggedLineType::DraggedLine_Collided_InValid_Area);
  } else if (object.CompareTag("Unit")) {
    if (Node* node = object.GetComponent<Node>()) AddNode(*node);
  }
}

void LineController::OnTriggerStay(Platform::Collider2D& other) {
  // Overlaps that outlast the drag must not change the colour state. Enter and exit have no such
  // check, so a node can leave the lists whatever the mode is.
  if (!Dragging()) return;
  Platform::GameObject& object = other.gameObject();
  if (IsForbidden(object)) {
    RequestLineState(DraggedLineType::DraggedLine_Collided_InValid_Area);
  } else if (object.CompareTag("InerArea") && !PriceIsShown()) {
    // While the price label is up it decides the colour (red when the player cannot
    // pay); otherwise a finger resting on a node would turn an unaffordable line white.
    RequestLineState(DraggedLineType::NoNeedToCheckNuron);
  }
}

void LineController::OnTriggerExit(Platform::Collider2D& other) {
  Platform::GameObject& object = other.gameObject();
  if (IsForbidden(object)) {
    RequestLineState(DraggedLineType::NoNeedToCheckNuron);
  } else if (object.CompareTag("Unit")) {
    if (Node* node = object.GetComponent<Node>()) RemoveNode(*node);
  }
}

void LineController::ResetStatics() { onNodeCollected.Clear(); }

}  // namespace Velmora
