#include "ui/UIHandler.h"

#include "platform/ui/Canvas.h"
#include "ui/GamePlayUI.h"

namespace Velmora {

UIHandler* UIHandler::Instance = nullptr;

void UIHandler::Fields(Platform::FieldVisitor& f) {
  f("canvasRoot", canvasRoot);
  f("gamePlayUI", gamePlayUI);
}

void UIHandler::Awake() {
  if (!Instance) Instance = this;
}

void UIHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace Velmora
