// Fades every UI image and text of its object out once per Init(), after a delay, then
// switches the object off. Stepped by the game's per-frame dispatcher.
#pragma once

#include <utility>
#include <vector>

#include "platform/Callbacks.h"
#include "platform/DelayedCalls.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Graphic;
class Image;
class Text;
}  // namespace Platform

class FadeObject : public Platform::Component {
  VELMORA_COMPONENT(FadeObject)

 public:
  std::vector<Platform::ObjectRef<Platform::Image>> imageList;
  std::vector<Platform::ObjectRef<Platform::Text>> textList;
  float delayTimeToStartFade = 0;
  float timeToFade = 1;
  float currentTime = 0;
  float rate = 0;

  void Fields(Platform::FieldVisitor& f) override;
  void OnDestroy() override;

  // Collects the images and texts of the object and its active children and starts the
  // fade after delayTimeToStartFade.
  void Init();
  // One frame of the fade: each alpha is multiplied by what is left of the fade, so it
  // speeds up towards the end.
  void DoFade();

  bool isFading() const { return token_ != 0 || pendingStart_.IsPending(); }

 private:
  void Unsubscribe();

  // Each faded graphic's alpha when it was first collected, so a pop that is shown
  // again starts opaque instead of at the 0 its last fade left.
  std::vector<std::pair<Platform::ObjectRef<Platform::Graphic>, float>> startAlphas_;
  Platform::DelayedCallHandle pendingStart_;
  Platform::Callbacks<>::Token token_ = 0;
};

}  // namespace Velmora
