// The per-frame dispatcher: calls the subscribed per-frame callbacks, then steps every
// pooled neuron pop and every pooled cell from flat lists (the cells through their
// compact records, network/CellSteps.h).
#pragma once

#include <vector>

#include "platform/Callbacks.h"
#include "platform/scene/Component.h"

namespace Velmora {

class Cell;
class NuronFromNode;

class EventHandler : public Platform::Component {
  VELMORA_COMPONENT(EventHandler)

 public:
  static Platform::Callbacks<> OnUpdateCalled;
  // Holds at most the open node popup's refresh.
  static Platform::Callbacks<> OnNodeUpgradeUIEnable;
  static std::vector<NuronFromNode*> listOfAllNurron;
  static std::vector<Cell*> listOfCell;

  int nuronCount = 0;
  int cellCount = 0;

  // One dispatcher pass; Update runs it.
  void Step();
  void Update() override { Step(); }
  void OnDestroy() override { ResetStatics(); }

  // Empties the static lists and callbacks (a new game scene, or a test).
  static void ResetStatics();
};

}  // namespace Velmora
