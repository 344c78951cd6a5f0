// The six region controllers. Each only registers its static Instance and the region's
// store keys ("HeadUnlock", "HeadUnlockPart", ...) when its object is set up; the
// behaviour is BaseController's.
#pragma once

#include <string>

#include "body/BaseController.h"
#include "platform/Log.h"

namespace Velmora {

// Self must be the deriving class itself, as below: it gives each region its own typed Instance
// and makes the cast in Awake valid.
template <class Self, OrganOfBody kRegion>
class RegionController : public BaseController {
 public:
  static inline Self* Instance = nullptr;

  void Awake() override {
    Instance = static_cast<Self*>(this);
    // The keys are built from OrganName, so changing a name there makes existing saves unreachable
    // under the new key. They are set before BaseController::Awake runs, so stored values used
    // from then on have their keys.
    organNamePP = std::string(OrganName(kRegion)) + "Unlock";
    UnlockPartPP = std::string(OrganName(kRegion)) + "UnlockPart";
    // A mismatch is only logged: the keys follow kRegion while organType keeps its designed value.
    if (organType != kRegion) {
      Platform::Log::Write(gameObject().Path() + ": organType " +
                           std::to_string(static_cast<int>(organType)) + " is not " +
                           std::string(OrganName(kRegion)));
    }
    BaseController::Awake();
  }
  void OnDestroy() override {
    // Cleared only by the registered object, so destroying an older duplicate leaves the current
    // one in place.
    if (Instance == this) Instance = nullptr;
  }
};

class HeadDataHandler : public RegionController<HeadDataHandler, OrganOfBody::Head> {
  VELMORA_COMPONENT(HeadDataHandler)
};
class TorsoController : public RegionController<TorsoController, OrganOfBody::Torso> {
  VELMORA_COMPONENT(TorsoController)
};
class LeftHandController : public RegionController<LeftHandController, OrganOfBody::LeftHand> {
  VELMORA_COMPONENT(LeftHandController)
};
class RightHandController : public RegionController<RightHandController, OrganOfBody::RightHand> {
  VELMORA_COMPONENT(RightHandController)
};
class LeftLegController : public RegionController<LeftLegController, OrganOfBody::LeftLeg> {
  VELMORA_COMPONENT(LeftLegController)
};
class RightLegController : public RegionController<RightLegController, OrganOfBody::RightLeg> {
  VELMORA_COMPONENT(RightLegController)
};

}  // namespace Velmora
