/*
 * Keeps the tutorial's progress as integers in Platform::Prefs, with in-memory copies of some
 * flags for quick reads. OnEnable first runs the launch check, which wipes the store if the
 * tutorial was not finished, then loads the tap and upgrade copies, and last applies a requested
 * skip. The static setters write only the store, while the instance setters for copied flags write
 * both.
 */
#include "tutorial/TutorialPrefs.h"

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace Velmora {

TutorialPrefs* TutorialPrefs::Instance = nullptr;
bool TutorialPrefs::skipTutorialOnLaunch = false;

namespace {
bool ReadFlag(const char* key) { return Platform::Prefs::GetInt(key, 0) == 1; }
void WriteFlag(const char* key, bool value) { Platform::Prefs::SetInt(key, value ? 1 : 0); }
}  // namespace

bool TutorialPrefs::IsLineConnectingTutorialDone() { return ReadFlag(kLineConnectKey); }
void TutorialPrefs::SetIsLineConnectingTutorialDone(bool v) { WriteFlag(kLineConnectKey, v); }
bool TutorialPrefs::IsPartUnlockTutorialDone() { return ReadFlag(kPartUnlockKey); }
void TutorialPrefs::SetIsPartUnlockTutorialDone(bool v) { WriteFlag(kPartUnlockKey, v); }
bool TutorialPrefs::IsGrowthClaimButtonTutoDone() { return ReadFlag(kGrowthClaimKey); }
void TutorialPrefs::SetIsGrowthClaimButtonTutoDone(bool v) { WriteFlag(kGrowthClaimKey, v); }
bool TutorialPrefs::IsTapOnNodeTutoDone() { return ReadFlag(kTapOnNodeKey); }
void TutorialPrefs::SetIsTapOnNodeTutoDone(bool v) { WriteFlag(kTapOnNodeKey, v); }
bool TutorialPrefs::IsNodeUpgradeTutoDone() { return ReadFlag(kNodeUpgradeKey); }
void TutorialPrefs::SetIsNodeUpgradeTutoDone(bool v) { WriteFlag(kNodeUpgradeKey, v); }
bool TutorialPrefs::IsClearOnLaunch() { return ReadFlag(kClearOnLaunchKey); }
void TutorialPrefs::SetIsClearOnLaunch(bool v) { WriteFlag(kClearOnLaunchKey, v); }

void TutorialPrefs::SetLineCoonnectingTutorialStatus(bool v) { SetIsLineConnectingTutorialDone(v); }
bool TutorialPrefs::GetLineConnectTutorialStatus() const { return IsLineConnectingTutorialDone(); }
void TutorialPrefs::SetPartUnlockTutorialStatus(bool v) { SetIsPartUnlockTutorialDone(v); }
bool TutorialPrefs::GetPartUnlockStatus() const { return IsPartUnlockTutorialDone(); }
void TutorialPrefs::SetGrowthClaimButtonTutoStatus(bool v) { SetIsGrowthClaimButtonTutoDone(v); }
bool TutorialPrefs::GetGrowthClaimButtonTutoStatus() const { return IsGrowthClaimButtonTutoDone(); }

void TutorialPrefs::SetTapOnNodeTutoStatus(bool v) {
  // Both copies change together. Calling only the static setter would leave CanTapOnNode on the
  // old value until InitTutorialPrefs runs again.
  isTapOnNodeTutoDone = v;
  SetIsTapOnNodeTutoDone(v);
}
bool TutorialPrefs::IsTapOnNodeTutuDone() const { return isTapOnNodeTutoDone; }
// Tapping is also allowed while the step runs, when the done flag is still false.
bool TutorialPrefs::CanTapOnNode() const { return isTapOnNodeTutoDone || isTapOnNodeTutoRunning; }

void TutorialPrefs::SetNodeUpgradeTutoStatus(bool v) {
  isNodeUpgradeTutoDone = v;
  SetIsNodeUpgradeTutoDone(v);
}
bool TutorialPrefs::GetNodeUpgradeTutoStatus() const { return isNodeUpgradeTutoDone; }

void TutorialPrefs::SetClearOnLaunch(bool v) {
  isClearOnLaunch = v;
  SetIsClearOnLaunch(v);
}
bool TutorialPrefs::GetClearOnLaunch() const { return IsClearOnLaunch(); }

void TutorialPrefs::SkipTutorial() {
  SetIsLineConnectingTutorialDone(true);
  SetIsPartUnlockTutorialDone(true);
  // This flag is what keeps the next launch from wiping the store. The two calls below use the
  // instance setters so that the in-memory copies agree.
  SetIsGrowthClaimButtonTutoDone(true);
  SetTapOnNodeTutoStatus(true);
  SetNodeUpgradeTutoStatus(true);
}

void TutorialPrefs::StoreTutorialDone(Platform::PrefsStore& store) {
  // These are the same five keys SkipTutorial sets; a step added to one belongs in the other as
  // well.
  for (const char* key :
       {kLineConnectKey, kPartUnlockKey, kGrowthClaimKey, kTapOnNodeKey, kNodeUpgradeKey}) {
    store.SetInt(key, 1);
  }
}

void TutorialPrefs::InitTutorialPrefs() {
  // Prefs copies the store aside before the wipe: a flag damaged by hand wipes nothing
  // for good.
  if (!IsGrowthClaimButtonTutoDone()) {
    // Only the last step's flag decides, and every key goes, not just the tutorial's. With line
    // connect at 1 and growth claim at 0, line connect reads false afterwards.
    Platform::Prefs::DeleteAll();
  }
  // Read after the possible wipe, so the copies cannot keep values that were just deleted.
  isNodeUpgradeTutoDone = IsNodeUpgradeTutoDone();
  isTapOnNodeTutoDone = IsTapOnNodeTutoDone();
}

void TutorialPrefs::Awake() {
  if (Instance == nullptr) Instance = this;
}

void TutorialPrefs::OnEnable() {
  InitTutorialPrefs();
  // Comes after InitTutorialPrefs, so an unfinished store is wiped before the skip flags are
  // written. The request is cleared first, so enabling again does not repeat it.
  if (skipTutorialOnLaunch && Instance == this) {
    skipTutorialOnLaunch = false;
    SkipTutorial();
    Platform::Log::Write("Tutorial skipped from the command line");
  }
}

void TutorialPrefs::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace Velmora
