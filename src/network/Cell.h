// A cell travelling along a connection, then its burst at the target. Cells have no
// per-frame hook of their own: the EventHandler steps every cell from one flat list, and
// cells are pooled (taken with BodyPartResources::GetCell, never destroyed). A cell listed
// with ListForSteps is stepped within a phase from the dispatcher's compact record
// (network/CellSteps.h): its methods run at each phase change, and its flags and times are
// exact whenever one of its methods runs; between them currentTime lags the record. The
// dot of a pooled cell is drawn by the pool's CellDots while it travels: its own renderer
// is disabled and its object stays where the trip began. Its burst is drawn by the pool's
// CellBursts, its own renderer disabled too (its scale and alpha are still written).
#pragma once

#include <cstddef>

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class SpriteRenderer;
}

class CellGenerator;
class Node;

class Cell : public Platform::Component {
  VELMORA_COMPONENT(Cell)

 public:
  // What the dispatcher reads every frame comes first, so one cell's step touches as few
  // cache lines as possible.
  bool isUsed = false;  // in flight or showing its burst; false = free in the pool
  bool isMoving = false;
  bool isScalling = false;
  bool isFadding = false;
  float currentTime = 0;  // seconds into the current phase
  float cellTravelTime = 0;
  float confettieTime = 0.5f;

 private:
  // The trip in the dot's parent space, fixed at launch, so a frame sets local values only.
  Platform::Vec3 localStart_;
  Platform::Vec3 localEnd_;

 public:
  // Design data: the travelling dot and the burst sprite (children of the cell object).
  Platform::ObjectRef<Platform::GameObject> cell;
  Platform::ObjectRef<Platform::SpriteRenderer> confettie;

  Platform::Vec3 startPosint;
  Platform::Vec3 endPoint;
  // The arrival notice: the generator that launched the cell last. A reference, not a
  // callable, so a launch allocates nothing.
  Platform::ObjectRef<CellGenerator> OnReachedAtEndPoint;
  Platform::ObjectRef<Node> nd;  // the target node

  void Fields(Platform::FieldVisitor& f) override;

  // A new trip of `timeToTravel` seconds between two world points.
  void Init(float timeToTravel, Platform::Vec3 _startPosint, Platform::Vec3 _endPoint, Node* _node);
  // One frame of travel; arrival clears isMoving and starts the burst (or frees the cell
  // at once when the target's pop is running).
  virtual void MoveCells();
  virtual void ScaleUpConfettie();
  virtual void FadeUpConfettie();
  void SetDefault();
  void DisableThisObject();

  // Puts the cell in the EventHandler's list unless it is there already: cells placed in
  // the pool by the scene are listed when first taken.
  static void ListForSteps(Cell& cell);

 private:
  // The dispatcher's record: brought to the cell before its methods, written back after.
  void PullStep();
  void PushStep();
  bool listed_ = false;
  std::size_t slot_ = 0;  // index in EventHandler::listOfCell once listed
};

}  // namespace Velmora
