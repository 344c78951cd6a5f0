// The player's progression: the level (which rises with the cells the network produces),
// the count of unlocked body parts (which sets the next unlock price), the count of
// connected lines (which drives the per-second earning estimate), the last unlocked
// part, and the two global upgrades. Every counter lives in the store and is written the
// moment it changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/IdleCurrency.h"
#include "core/IdleCurrencyPrefs.h"
#include "core/OrganOfBody.h"
#include "platform/Callbacks.h"
#include "platform/scene/Component.h"
#include "progression/GlobalUpgrades.h"
#include "progression/LastUnlockPartInfo.h"
#include "progression/StoredCounter.h"

namespace Velmora {

// One price rule of body-part unlocks (scene data). Only the handler's first entry is
// used, for every region.
struct PartUnlockCostStruct {
  OrganOfBody organType = OrganOfBody::None;
  IdleCurrency firstPartUnlockCost;
  float multiplier = 1;

  void Fields(Platform::FieldVisitor& f) {
    f("organType", organType);
    f("firstPartUnlockCost", firstPartUnlockCost);
    f.NotNegative("multiplier", multiplier);
  }
};

class LockUnlockDataHandler : public Platform::Component {
  VELMORA_COMPONENT(LockUnlockDataHandler)

 public:
  static constexpr const char* kCurrentLevelKey = "CurrentLevel";
  static constexpr const char* kTotalUnlockPartKey = "OverAllUnlockedPart";
  static constexpr const char* kTotalCellsKey = "totalCellsGenerated";
  static constexpr const char* kTotalLinesKey = "totalLineConnected";

  // The top bar listens: told when levelUpText or the level progress changed.
  static Platform::Callbacks<> onLevelDisplayChanged;
  // The level-up popup listens: told after each level-up.
  static Platform::Callbacks<> onLevelUp;

  // The scene's handler, reached through the game manager; nullptr without one.
  static LockUnlockDataHandler* Current();

  // Scene data.
  std::vector<PartUnlockCostStruct> baseUnlockCost;
  // Entry i is the cell total that completes level i + 1; the level stops one short of
  // the list's size.
  std::vector<int> listOfNumberOfCellTolevelUp;
  SpeedUpgradeInfo speedUpgradeInfo;
  EarningUpgradeInfo earningUpgradeInfo;

  LastUnlockPartInfo lastUnlockPartInfo;
  int cellToLevelUp = 0;     // the total that completes the current level
  int lastLevelUpCells = 0;  // the total that completed the previous level
  IdleCurrency perSecEarning;
  std::string perSecEarningString;

  // What the top bar shows: "等级. " and the level, the progress fill and its two numbers.
  std::string levelUpText;
  float levelProgressFill = 0;
  std::string str1;
  std::string str2;

  // Stored values, read and written on every call. The level reads clamped to the
  // threshold list (a debug step or old data may have stored more).
  int CurrentLevel() const;
  void SetCurrentLevel(int level);
  // Clamped to the parts the scene's regions hold (one log line).
  int TotalUnlockPart() const;
  void SetTotalUnlockPart(int count);
  static IdleCurrency totalCellsGenerated();
  static IdleCurrency totalLineConnected();
  static std::string LastUnlockPartData();
  // The highest level the thresholds allow.
  int TopLevel() const;
  // The body parts of every region of the scene (no limit without a game manager).
  static int TopUnlockPart();

  void Fields(Platform::FieldVisitor& f) override;
  void Start() override { EnsureSetUp(); }
  // Initialise once: at Start, or earlier when the game manager needs the levels first.
  void EnsureSetUp() {
    if (setUp_) return;
    setUp_ = true;
    Initialise();
  }

  void Initialise();
  void UpdateCell();
  void UpdateConnectedLine();
  void UpdateNumberOfUnlockPart();
  IdleCurrency GetNextPartUnlockCost() const;
  bool CanUnlockNextPart(int levelTpUnlock) const;
  void UpdateLevelUp();
  void UpdateLevelUpProgress();
  void SetPerSecondEarning();
  // Debug step: one level up, without moving the thresholds; stops at the top level.
  void INcreaselevel();

  // Empties the hooks (a new game scene, or a test).
  static void ResetStatics();

 private:
  struct EarningInputs {
    IdleCurrency lines, speed, earning;
    bool Same(const EarningInputs& o) const {
      return lines.Equals(o.lines) && speed.Equals(o.speed) && earning.Equals(o.earning);
    }
  };

  void SetThresholdsForLevel(int level);
  void ShowLevelProgress(IdleCurrency cells);
  // What perSecEarning was last computed from.
  std::optional<EarningInputs> earningInputs_;
  mutable bool reportedLevelOutOfRange_ = false;
  mutable bool reportedNoUnlockCost_ = false;
  mutable StoredCounterCheck totalUnlockPartCheck_;
  bool setUp_ = false;
};

}  // namespace Velmora
