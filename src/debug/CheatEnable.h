// The hidden control that opens the testers' cheat panel: held long enough, its release
// shows the panel. Press and release come from the Button on its own object.
#pragma once

#include <chrono>

#include "platform/ui/Button.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class CheatEnable : public Platform::Component {
  VELMORA_COMPONENT(CheatEnable)

 public:
  using Clock = std::chrono::system_clock;
  // Whole seconds a hold must exceed; fixed in the build.
  static constexpr int kOpeningThresholdSeconds = 3;

  Clock::time_point startTime;
  Clock::time_point endTime;
  Platform::ObjectRef<Platform::GameObject> cheatPanel;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void OnPointerDown();
  void OnPointerUp();
  // The authoring button labelled "Enable Cheat".
  void OnClickOnCheatEnableButton();

  // Only the whole seconds within the minute count, so 63 s held counts as 3.
  static bool OpensPanel(Clock::duration held);
  // The local clock: the wall clock at the first call, advanced by the game's real time, so
  // a headless run at a fixed frame time holds for exactly the frames it plays.
  static Clock::time_point Now();

 private:
  Platform::Button::ClickEvent::Token downToken_{};
  Platform::Button::ClickEvent::Token upToken_{};
};

}  // namespace Velmora
