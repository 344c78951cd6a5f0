/*
 * Sends cells from one node to another at a fixed interval and pays out when one arrives. Init
 * stores the trip and subscribes MyUpdate to the shared update callback; MyUpdate counts time and
 * calls InstantiateCells, which takes a pooled or new cell, names this generator as its arrival
 * receiver and starts it. Disabling or destroying the generator ends the subscription.
 */
#include "network/CellGenerator.h"

#include "body/BodyPartResources.h"
#include "core/EventHandler.h"
#include "network/Cell.h"
#include "network/Node.h"
#include "network/NodeHandller.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/LockUnlockDataHandler.h"

namespace Velmora {

namespace {

constexpr float kFallbackTravelTime = 1.0f;

// A fresh cell for the pool, from the template when there is one. Without it (tests, a
// broken scene) the cell is a bare object: it still travels, pays and counts.
Cell& CreatePoolCell() {
  static bool reportedNoTemplate = false;
  Platform::World& world = Platform::World::Current();
  BodyPartResources* resources = BodyPartResources::Instance;
  Platform::Transform* pool = resources ? resources->cellParent.Get() : nullptr;
  NodeHandller* handler = NodeHandller::Instance;
  Platform::GameObject* object = nullptr;
  if (handler && !handler->cellTemplate.empty()) {
    object = &world.Instantiate(handler->cellTemplate, pool);
  } else {
    if (!reportedNoTemplate) {
      reportedNoTemplate = true;
      Platform::Log::Write("CellGenerator: no cell template (NodeHandller.cellTemplate); cells are not drawn");
    }
    object = &world.CreateObject("Cell", pool);
  }
  Cell* cell = object->GetComponent<Cell>();
  if (!cell) cell = &object->AddComponent<Cell>();
  return *cell;
}

}  // namespace

float CellGenerator::CurrentTravelTime() {
  LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
  if (!progression) return kFallbackTravelTime;
  return static_cast<float>(progression->speedUpgradeInfo.currentUpgradeValue);
}

void CellGenerator::Init(float _cellFrequency, Platform::Vec3 _startPoint, Node* _endPoint,
                         float delay) {
  startPoint = _startPoint;
  endPointNode = _endPoint;
  endPoint = _endPoint ? _endPoint->transform().position() : Platform::Vec3();
  cellFrequency = _cellFrequency;
  // A delay above the interval loses one interval. With an interval of 2, a delay of 3 starts the
  // clock at 1 and leaves about 1 second to wait, while a delay of 0.5 leaves about 1.5.
  currentTime = delay > cellFrequency ? delay - cellFrequency : delay;
  if (currentTime == 0) InstantiateCells();
  // A repeated Init changes the trip but keeps the one subscription, so time is not counted twice
  // a frame.
  if (updateToken_ == 0 && !retired_) {
    updateToken_ = EventHandler::OnUpdateCalled.Add([this] { MyUpdate(); });
  }
}

void CellGenerator::MyUpdate() {
  // The launching frame adds no time: launches are one frame more than the interval apart.
  if (currentTime >= cellFrequency) {
    currentTime = 0;
    InstantiateCells();
  } else {
    currentTime += Platform::Time::DeltaTime();
  }
}

void CellGenerator::InstantiateCells() {
  if (LockUnlockDataHandler* progression = LockUnlockDataHandler::Current()) progression->UpdateCell();
  Cell* cell = BodyPartResources::Instance ? BodyPartResources::Instance->GetCell() : nullptr;
  if (!cell) {
    cell = &CreatePoolCell();
    // A cell made here did not come through GetCell, so it is marked as taken by hand.
    cell->isUsed = true;
  }
  Cell::ListForSteps(*cell);
  // Pooled cells change launchers, so the receiver is set again at each launch.
  cell->OnReachedAtEndPoint = this;
  // The travel time is read per launch, so a speed upgrade applies from the next cell on.
  cell->Init(CurrentTravelTime(), startPoint, endPoint, endPointNode.Get());
}

void CellGenerator::OnReachedAtEndPoint() {
  if (LockUnlockDataHandler* progression = LockUnlockDataHandler::Current()) {
    progression->earningUpgradeInfo.AddNuronOnHitToEnd();
  }
  if (Node* target = endPointNode.Get()) target->OnCellHitToThisNode();
}

void CellGenerator::OnDisable() { Retire(); }
void CellGenerator::OnDestroy() { Retire(); }

void CellGenerator::Retire() {
  // Reached from both OnDisable and OnDestroy; the zeroed token makes a second call skip the
  // removal.
  if (updateToken_ != 0) EventHandler::OnUpdateCalled.Remove(updateToken_);
  updateToken_ = 0;
  retired_ = true;  // nothing adds a deactivated generator back
}

}  // namespace Velmora
