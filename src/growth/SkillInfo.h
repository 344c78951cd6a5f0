// A skill row of the growth panel: bound to the node of its region that carries the
// skill's id, it turns the node's arrival count into four milestone fills and a
// completion percentage, posts the skill's five messages one after another, and holds
// the claim button. Its state and message step live in the node's record, so a skill
// resumes where it stood after a restart.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/OrganOfBody.h"
#include "growth/HumanGrowthData.h"
#include "growth/SkillClaimStatus.h"
#include "platform/Callbacks.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/Widgets.h"

namespace Velmora {

class Node;
struct NodedataToSave;

class SkillInfo : public Platform::Component {
  VELMORA_COMPONENT(SkillInfo)

 public:
  static constexpr int kLastMessageStep = 5;  // after the 100 % message
  static constexpr float kRewardSeconds = 100;

  // Calls into subsystems built later; each does nothing until one subscribes.
  // Tutorial: point a hand at this claim button face.
  static Platform::Callbacks<Platform::Transform&> onInstantiateTapHandOnClaimButton;
  // Tutorial: remove the claim hand.
  static Platform::Callbacks<> onDestroyTaphand;
  // Effects: the claim particle at the reward text.
  static Platform::Callbacks<Platform::Transform&> onClaimParticle;

  // The milestone fills and the completion figure for `cells`. A milestone of 0 cells
  // is complete once the cells pass the milestones ahead of it.
  struct Completion {
    std::array<float, SkillData::kMilestones> fills{};
    float percentage = 0;
  };
  static Completion Complete(const std::vector<SkillProgressData>& milestones, int cells);
  // The message for a step (0 to 4); "" for any other.
  static std::string MessageText(const std::string& skillName, int step);
  // The same into `out`, whose buffer is reused.
  static void WriteMessageText(std::string& out, const std::string& skillName, int step);
  // The percentage a step needs before its message may show.
  static float MessageMark(int step);

  OrganOfBody organType = OrganOfBody::None;
  SkillClaimStatus claimButtonStatus = SkillClaimStatus::None;
  Platform::ObjectRef<Platform::Text> skillName;
  Platform::ObjectRef<Platform::Text> rewardValue;
  std::vector<Platform::ObjectRef<Platform::Image>> allFillImage;
  Platform::ObjectRef<Platform::Image> claimButtonImage;
  Platform::ObjectRef<Platform::Button> claimButton;
  Platform::ObjectRef<Platform::Text> claimButtonText;
  SkillData* skilData = nullptr;  // the design data's skill; set before Init
  int currentGeneratedCells = 0;
  float completePercentage = 0;
  Platform::ObjectRef<Platform::GameObject> claimedText;
  std::function<void()> DisaplyMessage;
  Platform::ObjectRef<Node> node;

  void Fields(Platform::FieldVisitor& f) override;
  void OnEnable() override;
  void OnDestroy() override;

  void Init();
  // False when the skill's id names no node of its region: the row shows the skill as
  // unavailable and never progresses.
  bool available() const { return node.Get() != nullptr; }

  void OnCellHit(float cells);
  void UpdateFillImage();
  void UpdateProgressUI(SkillClaimStatus type);
  void BindCall();
  void Callback();
  void ShowMessageOnStart();
  void ShowMessageOn_25_Percent_Complete();
  void ShowMessageOn_50_Percent_Complete();
  void ShowMessageOn_75_Percent_Complete();
  void ShowMessageOn_100_Percent_Complete();
  void SetInProgressUI();
  void SetReadyToClaimUI();
  void SetClaimedUI();
  void OnClickOnClaimButton();
  void UpdateClaimButtonStatus();

  static void ResetStatics();

 private:
  void ShowStep(int step);
  void ShowClaimedLook();
  void SetButtonLook(bool reacts, const char* caption, bool enabledFace);
  void SetUnavailableUI();
  // The node's record, read first when the node has not started (locked parts).
  NodedataToSave* Record();

  bool initialised_ = false;
  bool restoring_ = false;  // a stored Claimed applied at Init: the look only
  Platform::Callbacks<float>::Token cellToken_ = 0;
};

}  // namespace Velmora
