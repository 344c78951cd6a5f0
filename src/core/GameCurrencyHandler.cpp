/*
 * Changes the two balances by reading the store, computing the new amount and writing it back at
 * once. Each update then reads the balance again for its text, so the text shows what was really
 * stored. A nuron change also runs GameManager's part check and may start the tap-on-node
 * tutorial. EnsureSetUp runs a zero-sized update of both currencies, which fills the texts and
 * stores a new player's starting amount.
 */
#include "core/GameCurrencyHandler.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "body/BaseController.h"
#include "core/GameManager.h"
#include "platform/Prefs.h"
#include "progression/StoredCounter.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora {

GameCurrencyHandler* GameCurrencyHandler::Instance = nullptr;
Platform::Callbacks<> GameCurrencyHandler::onPlayTapOnNodeTutorial;

namespace {
const IdleCurrency kStartingNuron{0.5, 3};
}  // namespace

IdleCurrency GameCurrencyHandler::nuron() {
  return IdleCurrency::GetIdleCurrency(kNuronKey, kStartingNuron);
}

int GameCurrencyHandler::dna() {
  const int stored = Platform::Prefs::GetInt(kDnaKey, 0);
  if (stored >= 0) return stored;
  ReportStoredValue(kDnaKey, std::to_string(stored), "a negative balance");
  return 0;
}

void GameCurrencyHandler::UpdateNuronCurrency(IdleCurrency value, bool isDeduct) {
  IdleCurrency balance = nuron() + (isDeduct ? -value : value);
  // Addition already gives 0 for most results at or below zero; far apart in size it
  // hands back the larger side unchanged, which may be the negative one.
  if (balance < IdleCurrency()) balance = IdleCurrency();
  IdleCurrency::SetIdleCurrency(kNuronKey, balance);
  nuronString = nuron().ToShortString();

  GameManager* game = GameManager::Instance;
  // Comes before the tutorial tests, whose early returns would otherwise skip the part check.
  if (game) game->UpdateAllPart();

  TutorialPrefs* flags = TutorialPrefs::Instance;
  if (!flags || flags->isTapOnNodeTutoDone || flags->isTapOnNodeTutoRunning) return;
  BaseController* head = game ? game->GetController(OrganOfBody::Head) : nullptr;
  // The balance must exceed the price: one exactly equal to it doesn't start the tutorial.
  if (!head || !(nuron() > head->node_firstUpgradeCost)) return;
  // Set before the callbacks run, so a balance change made inside one of them cannot start the
  // tutorial twice.
  flags->isTapOnNodeTutoRunning = true;
  onPlayTapOnNodeTutorial.Invoke();
}

void GameCurrencyHandler::UpdateDNA(int value, bool isDeduct) {
  // Worked out in 64 bits, so neither negating INT_MIN nor adding to a nearly full balance can
  // overflow before the clamp.
  const int64_t wanted = int64_t{dna()} + (isDeduct ? -int64_t{value} : int64_t{value});
  Platform::Prefs::SetInt(kDnaKey, static_cast<int>(std::clamp<int64_t>(wanted, 0, INT_MAX)));
  dnaString = std::to_string(dna());
}

void GameCurrencyHandler::Init() {
  UpdateNuronCurrency(IdleCurrency(), false);
  UpdateDNA(0, false);
}

void GameCurrencyHandler::Awake() {
  Instance = this;
}

void GameCurrencyHandler::Start() { EnsureSetUp(); }

void GameCurrencyHandler::EnsureSetUp() {
  if (setUp_) return;
  // Set before Init, so a nested call returns at once.
  setUp_ = true;
  Init();
}

void GameCurrencyHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameCurrencyHandler::ResetStatics() {
  onPlayTapOnNodeTutorial.Clear();
}

}  // namespace Velmora
