/*
 * Shows a single message for a fixed time, then hides it. isMessageRunning is the gate:
 * ShowMessage refuses while it is set, and the delayed call clears it last. Instance belongs to
 * the first handler to wake.
 */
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

void MessageDisplayHandler::ShowMessage(const std::string& msg, std::function<void()> callback) {
  if (isMessageRunning) return;
  isMessageRunning = true;
  SetTextAndEnableMessage(msg);
  Platform::ObjectRef<MessageDisplayHandler> self(this);
  Platform::DelayedCalls::After(gameObject().id(), kMessageSeconds,
                                [self, callback = std::move(callback)] {
                                  if (callback) callback();
                                  // Cleared only after the callback, so a message it asks
                                  // for is still refused.
                                  MessageDisplayHandler* line = self.Get();
                                  // The callback may have destroyed this handler, so the reference
                                  // is resolved only after it has run.
                                  if (!line) return;
                                  if (Platform::GameObject* popup = line->messagePopup.Get()) {
                                    popup->SetActive(false);
                                  }
                                  line->isMessageRunning = false;
                                });
}

// Neither checks isMessageRunning nor starts the timer: called on its own, it leaves the popup
// open.
void MessageDisplayHandler::SetTextAndEnableMessage(const std::string& msg) {
  if (Platform::Text* text = messageText.Get()) text->SetText(msg);
  if (Platform::GameObject* popup = messagePopup.Get()) popup->SetActive(true);
}

}  // namespace Velmora
