/*
 * Registers the listener before starting the SDK, so a ready report raised during Initialize is
 * caught, then activates the target if it still exists.
 */
#include "core/BrelvikInit.h"

#include "platform/PublisherSdk.h"

namespace Velmora {

void BrelvikInit::Awake() {
  auto& sdk = Platform::PublisherSdk::Instance();
  Platform::ObjectRef<BrelvikInit> self(this);
  sdk.SetReadyListener([self] {
    if (BrelvikInit* init = self.Get()) init->OnBrelvikReady();
  });
  sdk.Initialize();
}

void BrelvikInit::OnBrelvikReady() {
  if (Platform::GameObject* target = GameInitObject.Get()) target->SetActive(true);
}

}  // namespace Velmora
