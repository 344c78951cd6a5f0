/*
 * Replays an upgrade's value and price from its base numbers up to the stored level, then moves
 * both on by one step with each purchase. Only the level is stored here, so Init has to run before
 * the current value, price or texts are used. A purchase charges the price already held and only
 * then computes the next one. The speed upgrade swaps the multiplying step for a subtraction that
 * stops at a floor, while its price follows the same growth rule as the base.
 */
#include "progression/GlobalUpgrades.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/GameCurrencyHandler.h"
#include "core/NumberFormat.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "progression/RoundPrice.h"

namespace Velmora {

std::string UpgradableInfo::LevelKey() const {
  return std::string(UpgradeTypeName(upgradeType)) + "level";
}

// The range test comes before the cast, so only a number that fits an int is converted. A MaxLevel
// of 25.7 gives 25, while 0.5 or 20000 gives kUncappedTopLevel.
int UpgradableInfo::TopLevel() const {
  if (MaxLevel >= 1 && MaxLevel < static_cast<float>(kUncappedTopLevel)) {
    return static_cast<int>(MaxLevel);
  }
  return kUncappedTopLevel;
}

int UpgradableInfo::currentLevel() const {
  return levelCheck_.Clamp(LevelKey(), Platform::Prefs::GetInt(LevelKey(), 1), 1, TopLevel());
}

void UpgradableInfo::SetCurrentLevel(int level) {
  Platform::Prefs::SetInt(LevelKey(), level);
}

void UpgradableInfo::Fields(Platform::FieldVisitor& f) {
  f("upgradeType", upgradeType);
  f.NotNegative("baseUpgradeValue", baseUpgradeValue);
  f.NotNegative("upgradeValueMultiplier", upgradeValueMultiplier);
  f.NotNegative("baseUpgradeCost", baseUpgradeCost);
  f.NotNegative("upgradeCostMultiplier", upgradeCostMultiplier);
  f.NotNegative("MaxLevel", MaxLevel);
}

// Level 1 carries the base numbers, so the loop takes level - 1 steps: a base cost of 100 with a
// multiplier of 1.5 at level 3 goes 100, 150, 225.
void UpgradableInfo::Init() {
  currentUpgradeValue = IdleCurrency(baseUpgradeValue);
  currentUpgradeCost = RoundPrice(IdleCurrency(baseUpgradeCost));
  const int level = currentLevel();
  for (int i = 1; i < level; ++i) {
    currentUpgradeValue = currentUpgradeValue * upgradeValueMultiplier;
    // Rounded at every step, as LevelUpgrade does, so the price after a restart equals the one
    // reached by buying.
    currentUpgradeCost = RoundPrice(currentUpgradeCost * upgradeCostMultiplier);
  }
  currentUpgradeValueString = FormatNumber(currentUpgradeValue.RealValue(), "#.##");
  currentUpgradeCostString = currentUpgradeCost.ToShortString();
}

bool UpgradableInfo::CanUpgrade() {
  return currentLevel() < TopLevel() && GameCurrencyHandler::nuron() >= currentUpgradeCost;
}

// Charges currentUpgradeCost as it stands, so callers must advance the price only after this
// returns.
void UpgradableInfo::PayForNextLevel() {
  SetCurrentLevel(currentLevel() + 1);
  if (GameCurrencyHandler* currency = GameCurrencyHandler::Instance) {
    currency->UpdateNuronCurrency(currentUpgradeCost, true);
  }
}

void UpgradableInfo::LevelUpgrade() {
  PayForNextLevel();
  currentUpgradeValue = currentUpgradeValue * upgradeValueMultiplier;
  currentUpgradeCost = RoundPrice(currentUpgradeCost * upgradeCostMultiplier);
  currentUpgradeValueString = currentUpgradeValue.ToShortString(false, "#.#");
  currentUpgradeCostString = currentUpgradeCost.ToShortString();
}

float UpgradableInfo::GetDiff() {
  return static_cast<float>(currentUpgradeValue * upgradeValueMultiplier - currentUpgradeValue);
}

void SpeedUpgradeInfo::Fields(Platform::FieldVisitor& f) {
  UpgradableInfo::Fields(f);
  f.NotNegative("upgradeValueDeductor", upgradeValueDeductor);
  f.NotNegative("minUpgradeValue", minUpgradeValue);
}

namespace {
// For log lines: a design value as written in the scene file (0, 0.05), where the shown
// patterns would print nothing for zero.
std::string ShortestText(float value) {
  // to_chars writes no terminating zero, so the string is built from the range it filled.
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof(text), value);
  return error == std::errc() ? std::string(text, end) : std::string("?");
}
}  // namespace

// A minUpgradeValue of 0.05 still gives 0.1, and one of 0.5 gives 0.5.
float SpeedUpgradeInfo::Floor() const {
  return std::max(minUpgradeValue, 0.1f);
}

// Tests the time after the next step, not the present one. With a floor of 0.5 and steps of 0.1,
// 0.6 may still go to 0.5, but 0.5 may not go to 0.4.
bool SpeedUpgradeInfo::NextValueAllowed() const {
  IdleCurrency next = currentUpgradeValue - upgradeValueDeductor;
  const double seconds = next.RealValue();
  // The deductor is a float, so ten steps of 0.1 may land a hair under a whole number.
  return seconds > 0 && seconds + 1e-6 >= Floor();
}

void SpeedUpgradeInfo::Init() {
  // A base of zero would otherwise become the divisor in the handler's per-second estimate.
  if (baseUpgradeValue < Floor()) {
    Platform::Log::Write(
        "SpeedUpgradeInfo: baseUpgradeValue " + ShortestText(baseUpgradeValue) +
        " is below the shortest travel time; using " + ShortestText(Floor()));
    currentUpgradeValue = IdleCurrency(Floor());
  } else {
    currentUpgradeValue = IdleCurrency(baseUpgradeValue);
  }
  currentUpgradeCost = RoundPrice(IdleCurrency(baseUpgradeCost));
  const int level = currentLevel();
  bool held = false;
  for (int i = 1; i < level; ++i) {
    if (NextValueAllowed()) {
      currentUpgradeValue = currentUpgradeValue - upgradeValueDeductor;
    } else {
      // The price below still grows for a held level. From 1.0 with steps of 0.1, a floor of 0.5
      // and level 10, five steps lower the time, four are held, and the price is multiplied nine
      // times.
      held = true;
    }
    currentUpgradeCost = RoundPrice(currentUpgradeCost * upgradeCostMultiplier);
  }
  if (held) {
    Platform::Log::Write(LevelKey() + " " + std::to_string(level) +
                         " goes past the shortest travel time; the time stays at its floor");
  }
  currentUpgradeValueString = FormatNumber(currentUpgradeValue.RealValue(), "#.##");
  currentUpgradeCostString = currentUpgradeCost.ToShortString();
}

bool SpeedUpgradeInfo::CanUpgrade() {
  return NextValueAllowed() && UpgradableInfo::CanUpgrade();
}

void SpeedUpgradeInfo::LevelUpgrade() {
  // Tested before PayForNextLevel, so a refusal leaves the stored level and the balance alone. The
  // top level and the balance are not tested here and remain the caller's duty.
  if (!NextValueAllowed()) {
    Platform::Log::Write("SpeedUpgradeInfo: the travel time is at its floor; nothing bought");
    return;
  }
  PayForNextLevel();
  currentUpgradeValue = currentUpgradeValue - upgradeValueDeductor;
  currentUpgradeCost = RoundPrice(currentUpgradeCost * upgradeCostMultiplier);
  currentUpgradeValueString = FormatNumber(currentUpgradeValue.RealValue(), "#.##");
  currentUpgradeCostString = currentUpgradeCost.ToShortString();
}

void EarningUpgradeInfo::AddNuronOnHitToEnd() {
  if (GameCurrencyHandler* currency = GameCurrencyHandler::Instance) {
    currency->UpdateNuronCurrency(currentUpgradeValue, false);
  }
}

}  // namespace Velmora
