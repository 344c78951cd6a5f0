/*
 * Turns the stored counters into the player's level, its progress bar, the next unlock price and
 * the per-second earning estimate. Each new cell raises the stored total, redraws the progress,
 * refreshes the estimate and then may complete a level. The pair lastLevelUpCells and
 * cellToLevelUp brackets the current level and is shared by the progress display and the level-up
 * test. Initialise must come before UpdateCell, since it sets that pair and the speed value the
 * estimate divides by.
 */
#include "progression/LockUnlockDataHandler.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "body/BaseController.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "progression/GrowthFactor.h"
#include "progression/RoundPrice.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora {

// Both hooks are static, so their subscribers outlive any one handler until ResetStatics clears
// them.
Platform::Callbacks<> LockUnlockDataHandler::onLevelDisplayChanged;
Platform::Callbacks<> LockUnlockDataHandler::onLevelUp;

namespace {

// The store helpers take the key as a string: made once, so a launch does not build one.
const std::string& TotalCellsKey() {
  static const std::string key = LockUnlockDataHandler::kTotalCellsKey;
  return key;
}
const std::string& TotalLinesKey() {
  static const std::string key = LockUnlockDataHandler::kTotalLinesKey;
  return key;
}

}  // namespace

LockUnlockDataHandler* LockUnlockDataHandler::Current() {
  return GameManager::Instance ? GameManager::Instance->lockUnlockDataHandler.Get() : nullptr;
}

void LockUnlockDataHandler::Fields(Platform::FieldVisitor& f) {
  f("baseUnlockCost", baseUnlockCost);
  f.NotNegative("listOfNumberOfCellTolevelUp", listOfNumberOfCellTolevelUp);
  f("speedUpgradeInfo", speedUpgradeInfo);
  f("earningUpgradeInfo", earningUpgradeInfo);
}

// The size is cast to int before 1 is taken off, so an empty list gives -1, raised to 1, instead
// of wrapping around. Five thresholds give a top level of 4.
int LockUnlockDataHandler::TopLevel() const {
  return std::max(1, static_cast<int>(listOfNumberOfCellTolevelUp.size()) - 1);
}

int LockUnlockDataHandler::CurrentLevel() const {
  const int stored = Platform::Prefs::GetInt(kCurrentLevelKey, 1);
  // Without thresholds there is no top to hold the level under.
  const int top = listOfNumberOfCellTolevelUp.empty() ? std::max(stored, 1) : TopLevel();
  const int level = std::clamp(stored, 1, top);
  if (level != stored && !reportedLevelOutOfRange_) {
    reportedLevelOutOfRange_ = true;
    Platform::Log::Write(std::string(kCurrentLevelKey) + " " + std::to_string(stored) +
                         " is outside the levels 1.." + std::to_string(top) + "; reading " +
                         std::to_string(level));
  }
  return level;
}

void LockUnlockDataHandler::SetCurrentLevel(int level) {
  Platform::Prefs::SetInt(kCurrentLevelKey, level);
}

int LockUnlockDataHandler::TotalUnlockPart() const {
  return totalUnlockPartCheck_.Clamp(
      kTotalUnlockPartKey, Platform::Prefs::GetInt(kTotalUnlockPartKey, 0), 0, TopUnlockPart());
}

// Sums in size_t and caps at INT_MAX before the cast. Entries without a controller add nothing.
int LockUnlockDataHandler::TopUnlockPart() {
  GameManager* game = GameManager::Instance;
  // Without the scene's regions there is nothing to count against.
  if (!game) return INT_MAX;
  std::size_t parts = 0;
  for (const ControllerType& entry : game->listOfController) {
    if (const BaseController* controller = entry.controller.Get()) {
      parts += controller->allpartsInfo.size();
    }
  }
  return static_cast<int>(std::min<std::size_t>(parts, INT_MAX));
}

void LockUnlockDataHandler::SetTotalUnlockPart(int count) {
  Platform::Prefs::SetInt(kTotalUnlockPartKey, count);
}

IdleCurrency LockUnlockDataHandler::totalCellsGenerated() {
  return IdleCurrency::GetIdleCurrency(TotalCellsKey());
}

IdleCurrency LockUnlockDataHandler::totalLineConnected() {
  return IdleCurrency::GetIdleCurrency(TotalLinesKey());
}

std::string LockUnlockDataHandler::LastUnlockPartData() {
  return Platform::Prefs::GetString(LastUnlockPartInfo::kStoreKey);
}

// The level counts from 1 and must lie within the list, which CurrentLevel's clamp ensures. With
// thresholds 10, 30, 60, level 1 runs from 0 to 10 and level 2 from 10 to 30.
void LockUnlockDataHandler::SetThresholdsForLevel(int level) {
  if (listOfNumberOfCellTolevelUp.empty()) {
    cellToLevelUp = 0;
    lastLevelUpCells = 0;
    return;
  }
  cellToLevelUp = listOfNumberOfCellTolevelUp[level - 1];
  lastLevelUpCells = level >= 2 ? listOfNumberOfCellTolevelUp[level - 2] : 0;
}

// The upgrades come first because SetPerSecondEarning reads their values, and the thresholds are
// set before UpdateLevelUpProgress measures against them.
void LockUnlockDataHandler::Initialise() {
  speedUpgradeInfo.Init();
  earningUpgradeInfo.Init();
  lastUnlockPartInfo.SetDataOnLunch();
  if (listOfNumberOfCellTolevelUp.empty()) {
    Platform::Log::Write(
        "LockUnlockDataHandler: listOfNumberOfCellTolevelUp is empty; "
        "the level stays at 1");
  }
  SetThresholdsForLevel(CurrentLevel());
  UpdateLevelUpProgress();
  UpdateLevelUp();
  SetPerSecondEarning();
}

// Completes at most one level per call, so a total already past several thresholds climbs one
// level with each further cell.
void LockUnlockDataHandler::UpdateCell() {
  IdleCurrency cells = totalCellsGenerated();
  ++cells;
  IdleCurrency::SetIdleCurrency(TotalCellsKey(), cells);
  ShowLevelProgress(cells);
  SetPerSecondEarning();

  // At the top level the threshold no longer moves, so nothing further can complete.
  const int level = CurrentLevel();
  // Also guards the list access below: an empty list has a top level of 1, so the method returns
  // here.
  if (level >= TopLevel()) return;
  if (IdleCurrency(cellToLevelUp) > cells) return;

  // The event carries the level just completed, so it goes out before the stored level rises.
  EventManager::LevelUpEvent(std::to_string(level));
  SetCurrentLevel(std::min(level + 1, TopLevel()));
  UpdateLevelUp();
  // The old target becomes the new lower bound before it is replaced. With thresholds 10, 30, 60,
  // the tenth cell moves the pair from 0 and 10 to 10 and 30.
  lastLevelUpCells = cellToLevelUp;
  cellToLevelUp = listOfNumberOfCellTolevelUp[CurrentLevel() - 1];
  // Invoked last, so listeners find the new level and thresholds in place.
  onLevelUp.Invoke();
}

void LockUnlockDataHandler::UpdateConnectedLine() {
  IdleCurrency lines = totalLineConnected();
  ++lines;
  IdleCurrency::SetIdleCurrency(TotalLinesKey(), lines);
}

void LockUnlockDataHandler::UpdateNumberOfUnlockPart() {
  SetTotalUnlockPart(TotalUnlockPart() + 1);
}

// Works from the unlocked count alone: a first price of 50 with a multiplier of 2 and three parts
// unlocked gives 50 × 8 = 400. With none unlocked the factor is 1.
IdleCurrency LockUnlockDataHandler::GetNextPartUnlockCost() const {
  if (baseUnlockCost.empty()) {
    if (!reportedNoUnlockCost_) {
      reportedNoUnlockCost_ = true;
      Platform::Log::Write("LockUnlockDataHandler: baseUnlockCost is empty; parts cost nothing");
    }
    return IdleCurrency();
  }
  const PartUnlockCostStruct& entry = baseUnlockCost.front();
  return RoundPrice(entry.firstPartUnlockCost * GrowthFactor(entry.multiplier, TotalUnlockPart()));
}

// Answers for the level and the tutorial only; the price is not part of the test. Without
// TutorialPrefs the answer is false.
bool LockUnlockDataHandler::CanUnlockNextPart(int levelTpUnlock) const {
  const TutorialPrefs* flags = TutorialPrefs::Instance;
  return flags && CurrentLevel() >= levelTpUnlock && flags->GetNodeUpgradeTutoStatus() &&
         !flags->isRunningGrowthClaimButtonTuto;
}

// Reads the level back from the store, so SetCurrentLevel has to be called before it.
void LockUnlockDataHandler::UpdateLevelUp() {
  levelUpText = "等级. " + std::to_string(CurrentLevel());
  onLevelDisplayChanged.Invoke();
  if (GameManager::Instance) GameManager::Instance->UpdateAllPart();
}

void LockUnlockDataHandler::UpdateLevelUpProgress() { ShowLevelProgress(totalCellsGenerated()); }

// Measures within the current level: with bounds 10 and 30, a total of 15 gives a need of 20, a
// fill of 0.25 and the numbers 5 and 20.
void LockUnlockDataHandler::ShowLevelProgress(IdleCurrency cells) {
  const int need = cellToLevelUp - lastLevelUpCells;
  // Thresholds that do not rise (the top level, or flat design data) show a full bar.
  if (need <= 0) {
    levelProgressFill = 1;
  } else {
    const float done = static_cast<float>(cells.RealValue()) - static_cast<float>(lastLevelUpCells);
    levelProgressFill = std::clamp(done / static_cast<float>(need), 0.0f, 1.0f);
  }
  IdleCurrency inLevel = cells - lastLevelUpCells;
  // Holds the shown count at the target, so a total past the threshold reads 20 of 20 and not 25
  // of 20.
  if (need > 0 && inLevel > IdleCurrency(need)) inLevel = IdleCurrency(need);
  str1 = inLevel.ToShortString();
  str2 = std::to_string(std::max(need, 0));
  onLevelDisplayChanged.Invoke();
}

// Three lines, a travel time of 2 and an earning value of 5 give 3 × 2 / 2 × 5 = 15.
// IdleCurrency(0.2, 1) is the 2, written as 0.2 × 10^1.
void LockUnlockDataHandler::SetPerSecondEarning() {
  // Every launch asks again, and the inputs rarely change: the same inputs give the same
  // figure and text, so those are kept.
  const IdleCurrency lines = totalLineConnected();
  const EarningInputs inputs{lines, speedUpgradeInfo.currentUpgradeValue,
                             earningUpgradeInfo.currentUpgradeValue};
  if (earningInputs_ && earningInputs_->Same(inputs)) return;
  earningInputs_ = inputs;
  // Two generators per connection, one each way; the speed value is a travel time that
  // never reaches zero (SpeedUpgradeInfo keeps it at or above its floor).
  perSecEarning = lines * IdleCurrency(0.2, 1) / speedUpgradeInfo.currentUpgradeValue *
                  earningUpgradeInfo.currentUpgradeValue;
  perSecEarningString = perSecEarning.ToShortString();
}

// Fires neither LevelUpEvent nor onLevelUp, unlike a level earned through UpdateCell.
void LockUnlockDataHandler::INcreaselevel() {
  SetCurrentLevel(std::min(CurrentLevel() + 1, TopLevel()));
  UpdateLevelUp();
}

void LockUnlockDataHandler::ResetStatics() {
  onLevelDisplayChanged.Clear();
  onLevelUp.Clear();
}

}  // namespace Velmora
