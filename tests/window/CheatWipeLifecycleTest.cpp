// The testers' armed wipe when the system closes the app from the background: the scene
// never ends then, so the wipe is saved as the close is reported (SDL's offscreen driver).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "platform/Prefs.h"
#include "platform/render/Window.h"
#include "scenario/Process.h"
#include "scenario/StoreSnapshot.h"
#include "support/WindowedGame.h"
#include "tutorial/TutorialPrefs.h"

using namespace Velmora;
using namespace Velmora::Testing;

TEST(CheatWipeLifecycle, ClosingFromTheBackgroundWipesAnArmedStoreGoingToTheBackgroundDoesNot) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const struct {
    Platform::LifecycleEvent event;
    bool armed;
    bool wiped;
  } cases[] = {
      {Platform::LifecycleEvent::Terminating, true, true},
      {Platform::LifecycleEvent::Terminating, false, false},
      {Platform::LifecycleEvent::WillEnterBackground, true, false},
  };
  for (const auto& c : cases) {
    ScratchDir scratch;
    App::SessionConfig config = GamePlayConfig();
    config.dataDir = scratch.path();
    config.window = true;
    auto session = StartSession(config);
    ASSERT_TRUE(session);
    session->RunSeconds(2, 1.0f / 60);
    Platform::Prefs::SetInt("Velmora_Level", 3);
    TutorialPrefs::SetIsClearOnLaunch(c.armed);
    session->window()->PostLifecycleEvent(c.event);
    // Read while the game still runs: on a phone nothing more may happen.
    const StoreSnapshot saved = ReadStore(scratch.path() / "velmora.db");
    if (c.wiped) {
      EXPECT_TRUE(saved.empty()) << saved.size() << " keys left";
    } else {
      EXPECT_EQ(saved.count("Velmora_Level"), 1u);
      EXPECT_EQ(saved.at("IsClearOnLaunch"), c.armed ? "1" : "0");
    }
    session.reset();
  }
}
