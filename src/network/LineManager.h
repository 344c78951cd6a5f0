// The dragged line of the running drag: the nodes it passes over in drag order, its colour
// state, the price of the connections it would make, and the final connection step.
#pragma once

#include <vector>

#include "network/DraggedLineType.h"
#include "network/LineMatType.h"
#include "platform/Math.h"
#include "platform/render/LineMaterial.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ObjectTemplate.h"

namespace Velmora {

class LineController;
class Node;

class LineManager : public Platform::Component {
  VELMORA_COMPONENT(LineManager)

 public:
  static LineManager* Instance;

  Platform::ObjectTemplate linePF;
  Platform::ObjectRef<LineController> currentLineController;
  Platform::LineMaterial whiteDottedLineMat;
  Platform::LineMaterial redDottedLineMat;
  Platform::LineMaterial blueLineMat;
  Platform::LineMaterial redLineMat;
  LineMatType currentLineType = LineMatType::WhiteDotted;
  DraggedLineType draggedLineType = DraggedLineType::None;
  std::vector<Platform::Vec3> positions;  // last given to the line renderer
  std::vector<Node*> listOfNodeToLineDraw;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // Creates the dragged line at the start node if there is none, then redraws it from
  // the start node through the collected nodes to the finger. Refused while the tutorial
  // leads the player.
  void Line(Platform::Vec3 LineSpawnPosition, Platform::Vec3 currentTouchPos);
  void DrawLine2(Platform::Vec3 LineSpawnPosition, Platform::Vec3 currentTouchPos);
  void DrawLine(const std::vector<Platform::Vec3>& vertexPositions);
  // Ends the drag's line; its sensor's overlaps end at once, so the nodes leave the drag.
  void DestroyCurrentLine();
  void SetLineMat();

  void AddNodeToLineDrawingList(Node& nodeToAdd);
  void RemoveNodeFromLineDrawingList(Node& nodeToRemove);
  // Sum over consecutive pairs not yet connected (either way round) of distance × the
  // mean of the two regions' per-unit prices (integer mean). Not rounded.
  float CalculateConnectionCost() const;
  // Connects each consecutive pair of the drag, if the line is white.
  void DrawFinalLine();
  void UpdateDraggedLine(DraggedLineType _lineTypeWithCost);

  // Drag order: a node goes before the first listed node (after the first) that lies
  // farther from the first; ties and farther nodes go behind, and the first never moves.
  // Returns false when the node is already listed.
  static bool InsertInDragOrder(std::vector<Node*>& list, Node& node);
};

}  // namespace Velmora
