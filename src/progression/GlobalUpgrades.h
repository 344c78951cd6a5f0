// The two global upgrades bought from the bottom bar: speed (a cell's travel time along
// a connection, in seconds) and earning (the nuron an arriving cell pays). Each keeps its
// level in the store under the type's name followed by "level" (Speedlevel,
// Earninglevel); value, price and the button's two texts are recomputed from the
// scene's base numbers at start and advanced by each purchase.
#pragma once

#include <string>
#include <string_view>

#include "core/IdleCurrency.h"
#include "core/IdleCurrencyPrefs.h"
#include "platform/scene/FieldVisitor.h"
#include "progression/StoredCounter.h"

namespace Velmora {

enum class UpgradeType : int { None = 0, Speed = 1, Earning = 2 };

constexpr std::string_view UpgradeTypeName(UpgradeType type) {
  switch (type) {
    case UpgradeType::Speed:
      return "Speed";
    case UpgradeType::Earning:
      return "Earning";
    case UpgradeType::None:
      return "None";
  }
  return "None";
}

// Base record; as it stands it is the earning upgrade's rule (value × factor per level).
class UpgradableInfo {
 public:
  virtual ~UpgradableInfo() = default;

  UpgradeType upgradeType = UpgradeType::None;
  float baseUpgradeValue = 1;
  IdleCurrency currentUpgradeValue;
  std::string currentUpgradeValueString;
  float upgradeValueMultiplier = 1;
  float baseUpgradeCost = 0;
  IdleCurrency currentUpgradeCost;
  std::string currentUpgradeCostString;
  float upgradeCostMultiplier = 1;
  float MaxLevel = 0;  // the top level; 0 (or less than 1) for no design limit

  // Levels an upgrade without a design limit stops at: a price grown by any factor worth
  // the name is out of reach long before, and set-up steps once per level.
  static constexpr int kUncappedTopLevel = 10000;

  // The stored level, from 1, clamped to TopLevel (one log line).
  int currentLevel() const;
  // MaxLevel when the design data sets one, otherwise kUncappedTopLevel. No purchase goes
  // past it.
  int TopLevel() const;
  void SetCurrentLevel(int level);
  std::string LevelKey() const;

  virtual void Fields(Platform::FieldVisitor& f);

  // Value, price and texts from the base numbers and the stored level.
  virtual void Init();
  // True when the balance covers the next purchase and the top level is not reached.
  virtual bool CanUpgrade();
  // Buys one level. The caller has checked CanUpgrade.
  virtual void LevelUpgrade();
  // The gain the next purchase would bring.
  virtual float GetDiff();
  // The gain of the next level as an amount, for gains too large for a float.
  IdleCurrency GetDiffAmount() const;

 protected:
  // Level + 1 (stored) and the price of this purchase paid.
  void PayForNextLevel();

 private:
  mutable StoredCounterCheck levelCheck_;
};

class SpeedUpgradeInfo : public UpgradableInfo {
 public:
  float upgradeValueDeductor = 0.1f;
  // The shortest travel time a purchase may reach. A time below 0.1 s reads as zero (the
  // big number keeps no exponent below zero in plain form), so the floor never goes lower.
  float minUpgradeValue = 0.1f;

  SpeedUpgradeInfo() { upgradeType = UpgradeType::Speed; }

  void Fields(Platform::FieldVisitor& f) override;
  void Init() override;
  // Also false once the next travel time would fall below minUpgradeValue.
  bool CanUpgrade() override;
  // Refuses (log line, nothing paid) a purchase CanUpgrade would refuse for the time.
  void LevelUpgrade() override;
  float GetDiff() override { return upgradeValueDeductor; }

  // True while one more purchase keeps the travel time at or above the floor.
  bool NextValueAllowed() const;

 private:
  float Floor() const;
};

class EarningUpgradeInfo : public UpgradableInfo {
 public:
  EarningUpgradeInfo() { upgradeType = UpgradeType::Earning; }

  // One cell reached the end node of its connection: pay its value.
  void AddNuronOnHitToEnd();
};

}  // namespace Velmora
