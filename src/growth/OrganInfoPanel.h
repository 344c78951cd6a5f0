// The growth panel: built once when the scene starts (a section for the head region, a
// row per sub-organ, a skill row per skill), opened from the growth button on the HUD
// and closed with its own button, each with a short scale animation. The growth button
// carries the overall growth as a fill, a badge with the skills ready to claim, and the
// pump that draws the eye while claims wait. The rows exist whether the panel is shown
// or not, so skills keep counting while it is closed.
#pragma once

#include <vector>

#include "platform/Callbacks.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/Widgets.h"

namespace Velmora {

class ContinuosPump;
class OrganInfo;

class OrganInfoPanel : public Platform::Component {
  VELMORA_COMPONENT(OrganInfoPanel)

 public:
  static constexpr float kTweenSeconds = 0.3f;

  // Calls into the tutorial, built later; each does nothing until it subscribes.
  static Platform::Callbacks<> onDestroyTaphandOnHumanGrowthIcon;
  static Platform::Callbacks<> onDestroyHandOnCloseButton;

  // The plain mean of the sections' completion (0..100) as a fill 0..1; 0 without any.
  static float GrowthFill(const std::vector<float>& sectionPercentages);

  // What the pump does at the once-per-second refresh.
  enum class PumpStep { Nothing, Assign, Release };
  static PumpStep DecidePump(int claimCount, bool canAssign, bool pumpHasObject);

  Platform::ObjectRef<Platform::GameObject> infoPanel;
  Platform::ObjectRef<Platform::Transform> rootContent;
  Platform::ObjectRef<Platform::Button> closeButton;
  Platform::ObjectRef<Platform::Button> humanGrowthButton;
  Platform::ObjectRef<Platform::Image> hw_ProgressImage;
  Platform::ObjectRef<Platform::Text> hw_CountText;
  int claimCount = 0;
  float hw_growth_percentage = 0;
  Platform::ObjectRef<Platform::GameObject> hw_growth_root;
  std::vector<Platform::ObjectRef<OrganInfo>> listOfOrganInfo;
  Platform::ObjectRef<Platform::Transform> tutoHandParent;
  // Pulses hw_growth_root while claims wait; the panel hands it over and takes it back.
  Platform::ObjectRef<ContinuosPump> pump;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override { InitPanel(); }
  void OnDestroy() override;

  void InitPanel();
  OrganInfo* InstantiateMainOrgan();
  void Operate();
  void UpdateProgress();
  void UpdateClaimCount(bool value);
  void OpenHumanGrowthpanel();
  void CloseHumanGrowthpanel();

  // Stacks the sections, rows and open skill lists top to bottom and sizes the scroll
  // content to them; runs after the build and whenever a skill list opens or closes.
  void Relayout();

  bool built() const { return built_; }

  static void ResetStatics();

 private:
  void TweenPanel(float to, std::function<void()> done);
  void StepPump();
  bool built_ = false;
  std::vector<float> sections_;  // kept: refilled at every update without allocating
};

}  // namespace Velmora
