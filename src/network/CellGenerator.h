// One end of a connection: launches a cell towards the node at the other end at the
// sending node's interval. Driven by EventHandler::OnUpdateCalled, not a frame hook of
// its own; a deactivated generator leaves the callback list for good.
#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class Node;

class CellGenerator : public Platform::Component {
  VELMORA_COMPONENT(CellGenerator)

 public:
  Platform::Vec3 startPoint;  // world position of the sending node when made
  Platform::Vec3 endPoint;    // world position of the target node when made
  Platform::ObjectRef<Node> endPointNode;
  float cellFrequency = 0;  // seconds between launches
  float currentTime = 0;    // seconds since the last launch

  // `delay` sets the phase: 0 launches at once; a negative delay waits interval - delay.
  void Init(float _cellFrequency, Platform::Vec3 _startPoint, Node* _endPoint, float delay);
  void MyUpdate();
  void InstantiateCells();
  // A cell launched here arrived: pay its earning and credit the target.
  void OnReachedAtEndPoint();

  void OnDisable() override;
  void OnDestroy() override;

  // The cell travel time now: the speed upgrade's value.
  static float CurrentTravelTime();

 private:
  void Retire();
  uint64_t updateToken_ = 0;
  bool retired_ = false;
};

}  // namespace Velmora
