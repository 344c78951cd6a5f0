#include "network/InputManager.h"

#include "network/PanZoom.h"

namespace Velmora {

InputManager* InputManager::Instance = nullptr;

void InputManager::Fields(Platform::FieldVisitor& f) { f("panZoom", panZoom); }

void InputManager::Awake() { Instance = this; }

void InputManager::Start() { tuchInputMode = TuchInputMode::PanMode; }

void InputManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void InputManager::Update() {}  // INPUT-PENDING

Platform::Vec2 InputManager::PointerScreenPosition() { return {}; }  // INPUT-PENDING

}  // namespace Velmora
