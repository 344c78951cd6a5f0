// The one holder of what every body part shares: the tints of part pictures and price
// labels, the display templates, the node pictures and tints by node level, and the pool
// of cells.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ObjectTemplate.h"

namespace Velmora {

class Cell;

class BodyPartResources : public Platform::Component {
  VELMORA_COMPONENT(BodyPartResources)

 public:
  static BodyPartResources* Instance;

  Platform::ObjectRef<Platform::Transform> cellParent;  // the cell pool
  Platform::Color lockColor;
  Platform::Color readyToUnlockColor;
  Platform::Color enabledColor;   // affordable price labels and icons
  Platform::Color disabledColor;  // unaffordable ones
  Platform::ObjectTemplate orgenLockedUITemplate;
  Platform::ObjectTemplate lockImagesTemplate;     // child text "UnlockCost"
  Platform::ObjectTemplate readyToUnlockTemplate;  // "UnlockCost", "ReadyToUnlock", "Name"
  Platform::ObjectTemplate nuronFromNodeTemplate;
  std::vector<Platform::Sprite> sprites_nodeImage;  // by node level 0, 1, 2
  std::vector<Platform::Color> colors_nodeImage;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override { Instance = this; }
  void OnDestroy() override;

  // An idle cell of the pool, now marked in use; nullptr when all are busy. The walk
  // goes on from the cell handed out last: cells free in roughly the order they left, so
  // the next idle one is near and a busy network does not walk the whole pool per launch.
  // Cells freed by their own step come back through ReturnCell and are handed out first,
  // most recent first (their memory is still warm), without any walk. Once a walk has
  // found every cell busy, only cells added to the pool after it are looked at (a cell
  // frees itself through DisableThisObject, which hands it back): a full pool costs
  // nothing per launch while it grows.
  Cell* GetCell();
  void ReturnCell(Cell& cell);

 private:
  std::size_t nextCell_ = 0;
  std::size_t busyCells_ = 0;  // the pool's first children, all busy at the last walk
  const Platform::Transform* busyPool_ = nullptr;
  std::vector<Platform::ObjectRef<Cell>> returned_;
};

}  // namespace Velmora
