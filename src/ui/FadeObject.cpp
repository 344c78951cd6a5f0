/*
 * Fades the images and texts under an object to nothing, then switches the object off. Init
 * restores and records the alphas and books a delayed start; that start subscribes DoFade to the
 * per-frame event, and DoFade unsubscribes itself at the end. Calling Init again at any stage
 * restarts the fade.
 */
#include "ui/FadeObject.h"

#include <algorithm>

#include "core/EventHandler.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Velmora {

namespace {

template <class T>
void ScaleAlpha(const std::vector<Platform::ObjectRef<T>>& list, float factor) {
  for (const auto& ref : list) {
    if (T* graphic = ref.Get()) graphic->color.a *= factor;
  }
}

template <class T>
void ClearAlpha(const std::vector<Platform::ObjectRef<T>>& list) {
  for (const auto& ref : list) {
    if (T* graphic = ref.Get()) graphic->color.a = 0;
  }
}

}  // namespace

void FadeObject::Fields(Platform::FieldVisitor& f) {
  f.NotNegative("delayTimeToStartFade", delayTimeToStartFade);
  f.NotNegative("timeToFade", timeToFade);
}

void FadeObject::Init() {
  // Restoring must come before the alphas are read below, or a second Init would record the faded
  // values as the starting ones.
  for (const auto& [ref, alpha] : startAlphas_) {
    if (Platform::Graphic* graphic = ref.Get()) graphic->color.a = alpha;
  }
  imageList.clear();
  textList.clear();
  for (Platform::Image* image : gameObject().GetComponentsInChildren<Platform::Image>())
    imageList.emplace_back(image);
  for (Platform::Text* text : gameObject().GetComponentsInChildren<Platform::Text>())
    textList.emplace_back(text);
  startAlphas_.clear();
  for (const auto& ref : imageList) startAlphas_.emplace_back(ref.Get(), ref.Get()->color.a);
  for (const auto& ref : textList) startAlphas_.emplace_back(ref.Get(), ref.Get()->color.a);

  // Drops a start still waiting or a fade still running, so two subscriptions never step the same
  // fade.
  Unsubscribe();
  currentTime = 0;
  Platform::ObjectRef<FadeObject> self(this);
  pendingStart_ = Platform::DelayedCalls::After(gameObject().id(), delayTimeToStartFade, [self] {
    FadeObject* fade = self.Get();
    if (!fade) return;
    fade->token_ =
        EventHandler::OnUpdateCalled.Add(Platform::WhileAlive<&FadeObject::DoFade>(*fade));
  });
}

void FadeObject::DoFade() {
  currentTime += Platform::Time::DeltaTime();
  // A fade time of 0 counts as finished on the first step, which also avoids dividing by zero.
  rate = timeToFade > 0 ? currentTime / timeToFade : 1.0f;
  if (rate < 1) {
    // With a one-second fade and steps of 0.25, the factors 0.75, 0.5 and 0.25 take an alpha of 1
    // to 0.75, 0.375 and about 0.09; the fourth step clears it.
    const float left = 1 - std::clamp(rate, 0.0f, 1.0f);
    ScaleAlpha(imageList, left);
    ScaleAlpha(textList, left);
    return;
  }
  ClearAlpha(imageList);
  ClearAlpha(textList);
  Unsubscribe();
  currentTime = 0;
  gameObject().SetActive(false);
}

void FadeObject::Unsubscribe() {
  pendingStart_.Cancel();
  if (token_ != 0) EventHandler::OnUpdateCalled.Remove(token_);
  token_ = 0;
}

void FadeObject::OnDestroy() { Unsubscribe(); }

}  // namespace Velmora
