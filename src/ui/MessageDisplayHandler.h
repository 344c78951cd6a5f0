// The message line: one short message at a time for five seconds, after which the
// sender's callback runs. A request while a message shows is dropped, not queued; the
// sender asks again later.
#pragma once

#include <functional>
#include <string>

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

  // The first one set up keeps it.
  static MessageDisplayHandler* Instance;

  bool isMessageRunning = false;
  Platform::ObjectRef<Platform::GameObject> messagePopup;
  Platform::ObjectRef<Platform::Text> messageText;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void ShowMessage(const std::string& msg, std::function<void()> callback = nullptr);
  void SetTextAndEnableMessage(const std::string& msg);
};

}  // namespace Velmora
