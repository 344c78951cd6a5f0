// The dragged line's own object: the polyline the player sees, the straight trigger
// sensor from the start node to the finger, and the nodes the sensor touches, in drag
// order. It hears its sensor's overlaps and turns them into collected nodes and colour
// requests.
#pragma once

#include <vector>

#include "platform/Callbacks.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Collider2D;
class EdgeCollider2D;
class LineRenderer;
}  // namespace Platform

class Node;

class LineController : public Platform::Component {
  VELMORA_COMPONENT(LineController)

 public:
  // Sound and haptics: a node joined the drag (the nodeConnect sound, a medium impact).
  static Platform::Callbacks<> onNodeCollected;

  Platform::ObjectRef<Platform::EdgeCollider2D> edgeCollider;
  Platform::ObjectRef<Platform::LineRenderer> lineRenderer;
  std::vector<Node*> listOfNode;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;

  // The sensor becomes the segment from the renderer's first point to its last.
  void SetEdgeCollider();
  // Switching the sensor off ends every overlap at once, so the nodes leave the drag.
  void RemoveEdgeCollider();
  void Buy();
  void AddNode(Node& nodeToAdd);
  void RemoveNode(Node& nodeToRemove);

  void OnTriggerEnter(Platform::Collider2D& other);
  void OnTriggerStay(Platform::Collider2D& other);
  void OnTriggerExit(Platform::Collider2D& other);

  static void ResetStatics();
};

}  // namespace Velmora
