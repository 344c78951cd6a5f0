// The top bar: the nuron balance, the DNA count, the earning per second and the level
// with its progress. The three balance texts follow the one-second tick; the level and
// its progress are pushed by the progression whenever they change.
#pragma once

#include <string>

#include "platform/Callbacks.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/Widgets.h"

namespace Velmora {

class TopHUD : public Platform::Component {
  VELMORA_COMPONENT(TopHUD)

 public:
  // The settings button was pressed: the settings panel opens itself from here.
  static Platform::Callbacks<> onClickSetting;

  Platform::ObjectRef<Platform::Text> nuronText;
  Platform::ObjectRef<Platform::Text> dnaCount;
  Platform::ObjectRef<Platform::Text> nuronPerSecText;
  Platform::ObjectRef<Platform::Text> levelUpText;
  Platform::ObjectRef<Platform::Text> levelUpCellCountText;
  Platform::ObjectRef<Platform::Image> levelProgressImage;
  Platform::ObjectRef<Platform::GameObject> settingRoot;
  Platform::ObjectRef<Platform::Button> settingButton;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Balance, DNA and per-second texts as their owners keep them.
  void Operate();
  void UpdateLevelUpProgress(float fillValue, const std::string& str1, const std::string& str2);
  void SetLevelText(const std::string& text);

  static void ResetStatics();

 private:
  // Copies what the progression last computed: level text and progress.
  void ShowLevelDisplay();

  Platform::Callbacks<>::Token levelToken_ = 0;
};

}  // namespace Velmora
