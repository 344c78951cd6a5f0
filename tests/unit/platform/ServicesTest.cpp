/*
 * Puts the static services into a used state, calls ResetServices once and checks that each is
 * back at its launch values. Counters and settings are read directly, while work that was merely
 * queued is checked by giving it a chance to run and seeing no effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TempFolder.h"
#include "platform/Analytics.h"
#include "platform/DelayedCalls.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/PublisherSdk.h"
#include "platform/Routine.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {
namespace {

// Every service left as a game in progress would leave it, then one reset.
TEST(Services, ResetServicesPutsEveryServiceBackAsAtLaunch) {
  Testing::TempFolder folder;
  std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
  World world;
  World::MakeCurrent(&world);
  const ObjectId owner = world.CreateObject("owner").id();
  Time::BeginFrame(0.5f);
  Time::SetTimeScale(3);
  // The routine has a frame to wait for and no frame follows, so it is still pending at the reset.
  Routines::Start([]() -> Routine { co_await NextFrame{}; }());
  Tweens::Timer(owner, 5);
  DelayedCalls::After(owner, 5, [] {});
  SceneManager::LoadScene("Elsewhere");
  bool sdkReady = false;
  PublisherSdk::Instance().SetReadyListener([&] { sdkReady = true; });
  PublisherSdk::Instance().Initialize();
  Analytics::SetDataDir(folder.path());
  // The store and the world are locals that the services only point to, so the reset must let go
  // of both before they die.
  Prefs::Install(store.get());
  Screen::SetSize(100, 200);

  ResetServices();

  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::TimeSinceStart(), 0);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(Routines::Count(), 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(DelayedCalls::PendingCount(), 0);
  EXPECT_NE(&World::Current(), &world);
  EXPECT_NE(&Prefs::Current(), store.get());
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
  EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
  {
    Log::ScopedCapture log;
    SceneManager::Step();  // the queued switch is forgotten: nothing to load, nothing logged
    // A start-up left over from Initialize could finish here and call the listener, which would
    // set sdkReady.
    PublisherSdk::Instance().Tick();
    Analytics::SendDesignEvent("after:reset");
    EXPECT_FALSE(PublisherSdk::Instance().IsReady());
    EXPECT_FALSE(sdkReady);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    EXPECT_EQ(log.Count("Scene not loaded"), 0);
  }
  // The event sent after the reset must not reach the data folder set before it.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / Analytics::kFileName));
  // The checks above used the services again; this keeps their traces from the next test.
  ResetServices();
}

}  // namespace
}  // namespace Velmora::Platform
