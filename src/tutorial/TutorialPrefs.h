// Flags of the first-time tutorial. Five stored flags say which steps are complete; a
// few in-memory flags say which step runs now. Until the whole tutorial is complete,
// every start wipes the store, so an interrupted tutorial starts again from nothing.
#pragma once

#include "platform/scene/Component.h"

namespace Velmora {
namespace Platform {
class PrefsStore;
}

class TutorialPrefs : public Platform::Component {
 public:
  VELMORA_COMPONENT(TutorialPrefs)

  static TutorialPrefs* Instance;

  // In-memory flags; other subsystems read and write them directly.
  bool isRunningAnyTuto = false;
  bool isRunningGrowthClaimButtonTuto = false;
  bool isTapOnNodeTutoRunning = false;
  bool isTapOnNodeTutoDone = false;
  bool isNodeUpgradeTutoDone = false;
  bool isClearOnLaunch = false;

  static constexpr const char* kLineConnectKey = "Velmora_IsLineConnectingTutorialDone";
  static constexpr const char* kPartUnlockKey = "Velmora_IsPartUnlockTutorialDone";
  static constexpr const char* kGrowthClaimKey = "IsGrowthClaimButtonTutoDone";
  static constexpr const char* kTapOnNodeKey = "Velmora_IsTapOnNodeTutoDone";
  static constexpr const char* kNodeUpgradeKey = "Velmora_IsNodeUpgradeTutoDone";
  static constexpr const char* kClearOnLaunchKey = "IsClearOnLaunch";

  // Set by the command line before the game scene starts: skip the tutorial right after
  // the launch check.
  static bool skipTutorialOnLaunch;

  // Stored flags: 1 is true, anything else (or a missing key) is false.
  static bool IsLineConnectingTutorialDone();
  static void SetIsLineConnectingTutorialDone(bool value);
  static bool IsPartUnlockTutorialDone();
  static void SetIsPartUnlockTutorialDone(bool value);
  static bool IsGrowthClaimButtonTutoDone();
  static void SetIsGrowthClaimButtonTutoDone(bool value);
  static bool IsTapOnNodeTutoDone();
  static void SetIsTapOnNodeTutoDone(bool value);
  static bool IsNodeUpgradeTutoDone();
  static void SetIsNodeUpgradeTutoDone(bool value);
  static bool IsClearOnLaunch();
  static void SetIsClearOnLaunch(bool value);

  void SetLineCoonnectingTutorialStatus(bool value);
  bool GetLineConnectTutorialStatus() const;
  void SetPartUnlockTutorialStatus(bool value);
  bool GetPartUnlockStatus() const;
  void SetGrowthClaimButtonTutoStatus(bool value);
  bool GetGrowthClaimButtonTutoStatus() const;
  void SetTapOnNodeTutoStatus(bool value);
  bool IsTapOnNodeTutuDone() const;
  bool CanTapOnNode() const;
  void SetNodeUpgradeTutoStatus(bool value);
  bool GetNodeUpgradeTutoStatus() const;
  void SetClearOnLaunch(bool value);
  bool GetClearOnLaunch() const;

  void SkipTutorial();
  // The stored half of SkipTutorial, for a store that is not installed yet.
  static void StoreTutorialDone(Platform::PrefsStore& store);
  void InitTutorialPrefs();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace Velmora
