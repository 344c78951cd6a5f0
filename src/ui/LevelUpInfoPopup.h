// The level-up popup: opens at every level-up with the total of cells produced and the
// names of the body parts the new level makes unlockable; its OK button closes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Callbacks.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/Widgets.h"

namespace Velmora {

class LevelUpInfoPopup : public Platform::Component {
  VELMORA_COMPONENT(LevelUpInfoPopup)

 public:
  static constexpr float kTweenSeconds = 0.3f;

  // Sound: the tap sound with a medium haptic impact, when OK is pressed.
  static Platform::Callbacks<> onClickOKSound;
  // The names of the body parts whose unlock level is the current level, from the growth
  // data. None set: the popup shows the cell count and no name rows.
  static std::function<std::vector<std::string>()> getLevelUpInfoText;

  Platform::ObjectRef<Platform::GameObject> levelUpObject;
  Platform::ObjectRef<Platform::Text> cellCount;
  std::vector<Platform::ObjectRef<Platform::GameObject>> objectList;
  std::vector<Platform::ObjectRef<Platform::Text>> descriList;
  Platform::ObjectRef<Platform::Button> okButton;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void EnableLevelUpInfo();
  void DisableLevelUpInfo();
  void OnClickOK();

  static void ResetStatics();

 private:
  Platform::GameObject* PanelParent() const;
  void TweenPanel(float to, std::function<void()> done);

  Platform::Callbacks<>::Token levelUpToken_ = 0;
  bool reportedTooManyNames_ = false;
};

}  // namespace Velmora
