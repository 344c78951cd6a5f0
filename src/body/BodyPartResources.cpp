/*
 * Hands out pooled cells, trying returned ones first, then new children of a pool found full, and
 * otherwise walking round the whole pool. The caller of ReturnCell must have cleared isUsed, or
 * GetCell discards the entry.
 */
#include "body/BodyPartResources.h"

#include "network/Cell.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Velmora {

BodyPartResources* BodyPartResources::Instance = nullptr;

void BodyPartResources::Fields(Platform::FieldVisitor& f) {
  f("cellParent", cellParent);
  f("lockColor", lockColor);
  f("readyToUnlockColor", readyToUnlockColor);
  f("enabledColor", enabledColor);
  f("disabledColor", disabledColor);
  f("orgenLockedUITemplate", orgenLockedUITemplate);
  f("lockImagesTemplate", lockImagesTemplate);
  f("readyToUnlockTemplate", readyToUnlockTemplate);
  f("nuronFromNodeTemplate", nuronFromNodeTemplate);
  f("sprites_nodeImage", sprites_nodeImage);
  f("colors_nodeImage", colors_nodeImage);
}

void BodyPartResources::OnDestroy() {
  // A newer holder may have taken over Instance already; its registration must survive.
  if (Instance == this) Instance = nullptr;
}

void BodyPartResources::ReturnCell(Cell& cell) {
  returned_.emplace_back(&cell);
}

Cell* BodyPartResources::GetCell() {
  Platform::Transform* pool = cellParent.Get();
  if (!pool) return nullptr;
  while (!returned_.empty()) {
    Cell* cell = returned_.back().Get();
    returned_.pop_back();
    // Taken meanwhile or moved out of the pool: the walk below has the final word.
    if (cell && !cell->isUsed && cell->transform().parent() == pool) {
      cell->isUsed = true;
      return cell;
    }
  }
  const std::vector<Platform::Transform*>& cells = pool->children();
  const std::size_t count = cells.size();
  // The busy count describes one pool at one size, so another or a smaller pool starts afresh.
  if (busyPool_ != pool || count < busyCells_) busyCells_ = 0;
  busyPool_ = pool;
  if (busyCells_ > 0) {
    // With 5 busy cells and a pool grown to 7, only indexes 5 and 6 are examined.
    for (std::size_t index = busyCells_; index < count; ++index) {
      Cell* cell = cells[index]->gameObject().GetComponent<Cell>();
      if (cell && !cell->isUsed) {
        cell->isUsed = true;
        busyCells_ = index + 1;
        nextCell_ = index + 1;
        return cell;
      }
    }
    busyCells_ = count;
    return nullptr;
  }
  for (std::size_t step = 0; step < count; ++step) {
    // Wraps round: with 5 cells and nextCell_ at 3, the order is 3, 4, 0, 1, 2.
    const std::size_t index = (nextCell_ + step) % count;
    Cell* cell = cells[index]->gameObject().GetComponent<Cell>();
    if (cell && !cell->isUsed) {
      cell->isUsed = true;
      nextCell_ = index + 1;
      return cell;
    }
  }
  busyCells_ = count;
  return nullptr;
}

}  // namespace Velmora
