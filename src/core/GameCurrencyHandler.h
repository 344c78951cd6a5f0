// The two currencies: nuron (soft, a big number) and DNA (hard, an int). Both balances
// live only in the key-value store; every change goes through the two update operations,
// which store at once, clamp at zero, cache the top bar's text and let every body part
// re-check whether it can be unlocked.
#pragma once

#include <string>

#include "core/IdleCurrency.h"
#include "platform/Callbacks.h"
#include "platform/scene/Component.h"

namespace Velmora {

class GameCurrencyHandler : public Platform::Component {
  VELMORA_COMPONENT(GameCurrencyHandler)

 public:
  static constexpr const char* kNuronKey = "nuron_currency";
  static constexpr const char* kDnaKey = "dna_currency";

  static GameCurrencyHandler* Instance;

  // Stands in for the tutorial sequence's PlayTapOnNodeTutorial until it exists: told
  // once the balance first rises above the Head region's first node-upgrade price.
  static Platform::Callbacks<> onPlayTapOnNodeTutorial;

  // Texts the top bar shows, cached at every update.
  std::string nuronString;
  std::string dnaString;

  // The balances, read from the store on every call. A new player has 500 nuron. A negative
  // stored DNA reads as 0 (one log line).
  static IdleCurrency nuron();
  static int dna();

  // Adds `value`, or takes it away when `isDeduct`; callers check affordability first.
  void UpdateNuronCurrency(IdleCurrency value, bool isDeduct);
  void UpdateDNA(int value, bool isDeduct);
  // Refreshes both texts (and with them the body parts and the tutorial check).
  void Init();
  // Init once: at Start, or earlier when the game manager needs the balances first.
  void EnsureSetUp();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Empties the hooks (a new game scene, or a test).
  static void ResetStatics();

 private:
  bool setUp_ = false;
};

}  // namespace Velmora
