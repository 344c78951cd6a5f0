#include "core/EventHandler.h"

#include "network/Cell.h"
#include "network/NuronFromNode.h"

namespace Velmora {

Platform::Callbacks<> EventHandler::OnUpdateCalled;
Platform::Callbacks<> EventHandler::OnNodeUpgradeUIEnable;
std::vector<NuronFromNode*> EventHandler::listOfAllNurron;
std::vector<Cell*> EventHandler::listOfCell;

void EventHandler::Step() {
  if (!OnUpdateCalled.Empty()) OnUpdateCalled.Invoke();
  if (!OnNodeUpgradeUIEnable.Empty()) OnNodeUpgradeUIEnable.Invoke();

  nuronCount = static_cast<int>(listOfAllNurron.size());
  for (int i = 0; i < nuronCount; ++i) {
    NuronFromNode* pop = listOfAllNurron[i];
    pop->DoScale();
    pop->Fade();
  }

  // Each flag is tested after the previous step, so an arrival starts its confetti in
  // the same frame, and a finished growth starts fading in the same frame.
  cellCount = static_cast<int>(listOfCell.size());
  for (int i = 0; i < cellCount; ++i) {
    Cell* cell = listOfCell[i];
    if (cell->isMoving) cell->MoveCells();
    if (cell->isScalling) cell->ScaleUpConfettie();
    if (cell->isFadding) cell->FadeUpConfettie();
  }
}

void EventHandler::ResetStatics() {
  OnUpdateCalled.Clear();
  OnNodeUpgradeUIEnable.Clear();
  listOfAllNurron.clear();
  listOfCell.clear();
}

}  // namespace Velmora
