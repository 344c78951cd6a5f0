// The message line: one short message at a time for five seconds, after which the
// sender's callback runs. A request while a message shows is dropped, not queued; the
// sender asks again later.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Text;
}

class MessageDisplayHandler : public Platform::Component {
  VELMORA_COMPONENT(MessageDisplayHandler)

 public:
  static constexpr float kMessageSeconds = 5;
  // Room kept for the message text: a skill's name and its step, in UTF-8.
  static constexpr std::size_t kMessageBytes = 128;

  // The first one set up keeps it.
  static MessageDisplayHandler* Instance;

  bool isMessageRunning = false;
  Platform::ObjectRef<Platform::GameObject> messagePopup;
  Platform::ObjectRef<Platform::Text> messageText;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void ShowMessage(std::string_view msg, std::function<void()> callback = nullptr);
  void SetTextAndEnableMessage(std::string_view msg);

 private:
  void EndMessage();

  std::function<void()> onEnd_;  // the shown message's callback
};

}  // namespace Velmora
