/*
 * Registers the ready listener before initialising the SDK, so even a report made during
 * Initialize finds OnBrelvikReady in place.
 */
#include "core/BrelvikInit.h"

#include "platform/PublisherSdk.h"

namespace Velmora {

void BrelvikInit::Awake() {
  auto& sdk = Platform::PublisherSdk::Instance();
  sdk.SetReadyListener(Platform::WhileAlive<&BrelvikInit::OnBrelvikReady>(*this));
  sdk.Initialize();
}

void BrelvikInit::OnBrelvikReady() {
  if (Platform::GameObject* target = GameInitObject.Get()) target->SetActive(true);
}

}  // namespace Velmora
