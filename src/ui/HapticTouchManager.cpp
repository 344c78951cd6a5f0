/*
 * Sends light, medium and heavy impacts through one shared check: nothing happens without a
 * UIHandler or while its Haptic() is 0, and any other value lets them through.
 */
#include "ui/HapticTouchManager.h"

#include "platform/Haptics.h"
#include "ui/UIHandler.h"

namespace Velmora {

namespace {

void Touch(Platform::HapticImpact impact) {
  const UIHandler* ui = UIHandler::Instance;
  if (ui && ui->Haptic() != 0) Platform::Haptics::Impact(impact);
}

}  // namespace

void HapticTouchManager::LightHapticTouch() { Touch(Platform::HapticImpact::Light); }
void HapticTouchManager::MediumHapticTouch() { Touch(Platform::HapticImpact::Medium); }
void HapticTouchManager::HeavyHapticTouch() { Touch(Platform::HapticImpact::Heavy); }

}  // namespace Velmora
