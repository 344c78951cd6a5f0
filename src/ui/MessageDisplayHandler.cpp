#include "ui/MessageDisplayHandler.h"

#include "platform/DelayedCalls.h"
#include "platform/ui/Text.h"

namespace Velmora {

MessageDisplayHandler* MessageDisplayHandler::Instance = nullptr;

void MessageDisplayHandler::Fields(Platform::FieldVisitor& f) {
  f("messagePopup", messagePopup);
  f("messageText", messageText);
}

void MessageDisplayHandler::Awake() {
  if (!Instance) Instance = this;
}

void MessageDisplayHandler::OnDestroy() {
  // Only the holder clears Instance, so destroying a second handler leaves the first one
  // reachable.
  if (Instance == this) Instance = nullptr;
}

void MessageDisplayHandler::ShowMessage(std::string_view msg, std::function<void()> callback) {
  if (isMessageRunning) return;
  isMessageRunning = true;
  SetTextAndEnableMessage(msg);
  // The callback waits in the line and the delayed call holds only the line: a call this
  // small is kept inside the std::function, so a message allocates nothing. The line is a
  // part of the owner object, and a call whose owner is gone never runs.
  onEnd_ = std::move(callback);
  Platform::DelayedCalls::After(gameObject().id(), kMessageSeconds, [this] { EndMessage(); });
}

void MessageDisplayHandler::EndMessage() {
  std::function<void()> callback = std::move(onEnd_);
  onEnd_ = nullptr;
  if (callback) callback();
  // Cleared only after the callback, so a message it asks for is still refused.
  if (Platform::GameObject* popup = messagePopup.Get()) popup->SetActive(false);
  isMessageRunning = false;
}

void MessageDisplayHandler::SetTextAndEnableMessage(std::string_view msg) {
  if (Platform::Text* text = messageText.Get()) {
    text->ReserveText(kMessageBytes);  // once: later messages reuse the room
    text->SetText(msg);
  }
  if (Platform::GameObject* popup = messagePopup.Get()) popup->SetActive(true);
}

}  // namespace Velmora
