#include "core/EventHandler.h"

#include "network/Cell.h"
#include "network/CellSteps.h"
#include "network/NuronFromNode.h"
#include "platform/Time.h"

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

  // Each cell's phases are tested after the previous step, so an arrival starts its
  // confetti in the same frame, and a finished growth starts fading in the same frame.
  cellCount = static_cast<int>(listOfCell.size());
  CellSteps::Step(listOfCell, cellCount, Platform::Time::DeltaTime());
}

void EventHandler::ResetStatics() {
  OnUpdateCalled.Clear();
  OnNodeUpgradeUIEnable.Clear();
  listOfAllNurron.clear();
  listOfCell.clear();
  CellSteps::Clear();
}

}  // namespace Velmora
