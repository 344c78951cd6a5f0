/*
 * Restores the process-wide services by calling each one's own reset, or by putting null, empty or
 * default values in place where that is how a service is cleared. Routines, tweens and delayed
 * calls are ended before the prefs store and the current world are replaced.
 */
#include "platform/Services.h"

#include "platform/Analytics.h"
#include "platform/DelayedCalls.h"
#include "platform/FramePacing.h"
#include "platform/Haptics.h"
#include "platform/Prefs.h"
#include "platform/input/Input.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/PublisherSdk.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/audio/Audio.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {

void ResetServices() {
  Time::Reset();
  Routines::Reset();
  Tweens::Reset();
  DelayedCalls::Reset();
  SceneManager::Reset();
  PublisherSdk::Instance().Shutdown();
  Analytics::SetDataDir({});
  Prefs::Install(nullptr);
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  World::MakeCurrent(nullptr);
  Input::Reset();
  Physics2D::Reset();
  FramePacing::Reset();
  Audio::Reset();
  Haptics::Install(nullptr);
}

}  // namespace Velmora::Platform
