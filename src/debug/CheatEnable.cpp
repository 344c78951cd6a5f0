/*
 * Times how long the button on its own object is held and activates the panel on release. Awake
 * subscribes to press and release, and OnDestroy removes both listeners by their tokens, because
 * they capture this.
 */
#include "debug/CheatEnable.h"

#include <cstdlib>

#include "platform/Time.h"
#include "platform/scene/GameObject.h"

namespace Velmora {

void CheatEnable::Fields(Platform::FieldVisitor& f) { f("cheatPanel", cheatPanel); }

void CheatEnable::Awake() {
  if (auto* button = gameObject().GetComponent<Platform::Button>()) {
    downToken_ = button->onPointerDown.AddListener([this] { OnPointerDown(); });
    upToken_ = button->onPointerUp.AddListener([this] { OnPointerUp(); });
  }
}

void CheatEnable::OnDestroy() {
  if (auto* button = gameObject().GetComponent<Platform::Button>()) {
    button->onPointerDown.RemoveListener(downToken_);
    button->onPointerUp.RemoveListener(upToken_);
  }
}

// The start point is fixed once, so the difference between two calls comes from UnscaledTime alone
// and a system clock change during a hold has no effect.
CheatEnable::Clock::time_point CheatEnable::Now() {
  static const Clock::time_point launch = Clock::now();
  return launch + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(Platform::Time::UnscaledTime()));
}

bool CheatEnable::OpensPanel(Clock::duration held) {
  // The cast drops fractions: 3.9 s counts as 3 and stays shut, 4.0 s opens.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(held).count();
  return std::llabs(seconds % 60) > kOpeningThresholdSeconds;
}

void CheatEnable::OnPointerDown() { startTime = Now(); }

void CheatEnable::OnPointerUp() {
  endTime = Now();
  if (OpensPanel(endTime - startTime)) OnClickOnCheatEnableButton();
}

void CheatEnable::OnClickOnCheatEnableButton() {
  if (Platform::GameObject* panel = cheatPanel.Get()) panel->SetActive(true);
}

}  // namespace Velmora
