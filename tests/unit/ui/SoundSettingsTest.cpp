// The player's three switches on the real game scene, heard and felt through recording
// backends: what each stored value sounds like, what a press on a switch stores, which
// sound and impact every play-field hook gives, and the panel's opening and closing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "body/BodyPart.h"
#include "network/LineController.h"
#include "network/Node.h"
#include "network/NodeHandller.h"
#include "platform/Haptics.h"
#include "platform/Prefs.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/RecordingAudio.h"
#include "support/WindowedGame.h"
#include "ui/GamePlayUI.h"
#include "ui/HapticTouchManager.h"
#include "ui/SettingPanel.h"
#include "ui/SoundController.h"
#include "ui/UIHandler.h"

namespace Velmora {
namespace {

using Platform::HapticImpact;
using Strings = std::vector<std::string>;
using Impacts = std::vector<HapticImpact>;

constexpr float kDt = 1.0f / 60;
// Rows and buttons are named by appending to this path; as it is a plain char pointer, each use
// wraps it in std::string before the first +.
constexpr const char* kBg = "/Canvas/SettingPanel/Root/Bg";

// Each test calls Start, drives the scene by object paths, then takes what the two recorders
// collected. Taking empties a record, so an exact comparison holds only if everything earlier was
// taken first.
class SoundSettings : public ::testing::Test {
 protected:
  // Starts the game scene with `stored` in the store; nullopt leaves a key absent.
  void Start(std::optional<int> sound, std::optional<int> music, std::optional<int> haptic) {
    // The session comes before the writes below: Stored reads these same keys back through this
    // session's store.
    game_ = Testing::StartSession(Testing::GamePlayConfig());
    ASSERT_TRUE(game_);
    // An absent value is skipped rather than written as some default, so the game meets a key that
    // was never stored.
    auto put = [](const char* key, std::optional<int> v) {
      if (v) Platform::Prefs::SetInt(key, *v);
    };
    put(UIHandler::kSoundKey, sound);
    put(UIHandler::kMusicKey, music);
    put(UIHandler::kHapticKey, haptic);
    // Before the first frame: the sound controller starts in it.
    Platform::Audio::Install(&audio_);
    Platform::Haptics::Install(&haptics_);
    game_->RunFrames(2, kDt);
  }

  // The switches take presses only while the panel is open.
  void OpenPanel() {
    // This press gives a tap sound and a medium impact of its own. Both are taken below, so a test
    // starts from empty records, and 0.4 s is longer than the opening, which is complete by 0.35
    // s.
    Press("/Canvas/TopHUD/Setting/Button");
    game_->RunSeconds(0.4, kDt);
    audio_.TakeStarted();
    haptics_.TakeImpacts();
  }
  Platform::GameObject& Object(const std::string& path) {
    Platform::GameObject* o = game_->world().Find(path);
    EXPECT_TRUE(o) << path;
    return *o;
  }
  // Goes through the button's own Press and expects it to be accepted, so a press the button
  // refuses fails the test instead of passing unnoticed.
  void Press(const std::string& path) {
    auto* button = Object(path).GetComponent<Platform::Button>();
    ASSERT_TRUE(button) << path;
    EXPECT_TRUE(button->Press()) << path;
  }
  std::string SwitchSprite(const char* row) {
    return Object(std::string(kBg) + "/" + row + "/Switch")
        .GetComponent<Platform::Image>()
        ->sprite.path();
  }
  // -100 stands for an absent key. It has to differ from every value in kSwitchCases, where -1 is
  // a real stored value.
  int Stored(const char* key) { return game_->store().GetInt(key, -100); }
  SettingPanel& Panel() {
    return *Object("/Canvas/SettingPanel").GetComponent<SettingPanel>();
  }

  // The order matters: the session is torn down while both recorders are still installed, and they
  // are uninstalled before audio_ and haptics_ are destroyed, which happens only after this body
  // ends.
  ~SoundSettings() override {
    game_.reset();
    Platform::Audio::Install(nullptr);
    Platform::Haptics::Install(nullptr);
  }

  Testing::RecordingAudio audio_;
  Testing::RecordingHaptics haptics_;
  std::unique_ptr<App::GameSession> game_;
};

const std::string kOn = "art/ui_switch_on.svg";
const std::string kOff = "art/ui_switch_off.svg";

// Each stored value of a switch: whether it reads as on, and what one press leaves.
struct SwitchCase {
  std::optional<int> stored;
  bool on;
  int afterPress;
};
// Only 0 reads as off; an absent key, 2 and -1 all read as on. A press writes the opposite state
// as plain 0 or 1, so 2 becomes 0, and the odd value is not kept.
const SwitchCase kSwitchCases[] = {
    {std::nullopt, true, 0}, {1, true, 0}, {0, false, 1}, {2, true, 0}, {-1, true, 0},
};

std::string Label(const SwitchCase& c) {
  return c.stored ? "stored " + std::to_string(*c.stored) : "absent";
}

// The other two switches stay at 1, so only the stored sound value changes from row to row.
TEST_F(SoundSettings, TheSoundSwitchDecidesEveryEffectAndAPressFlipsIt) {
  for (const SwitchCase& c : kSwitchCases) {
    SCOPED_TRACE(Label(c));
    Start(c.stored, 1, 1);
    EXPECT_EQ(SwitchSprite("Sound"), c.on ? kOn : kOff);
    OpenPanel();
    SoundController::PlaySound(SoundController::TapSound);
    EXPECT_EQ(audio_.TakeStarted(), c.on ? Strings{"tap.wav"} : Strings{});
    // Reading never rewrites: an odd value stays until the player flips the switch.
    EXPECT_EQ(Stored(UIHandler::kSoundKey), c.stored.value_or(-100));

    Press(std::string(kBg) + "/Sound/Switch");
    EXPECT_EQ(Stored(UIHandler::kSoundKey), c.afterPress);
    EXPECT_EQ(SwitchSprite("Sound"), c.afterPress ? kOn : kOff);
    // The press's own tap is heard only when sound has just come on; no impact.
    EXPECT_EQ(audio_.TakeStarted(), c.afterPress ? Strings{"tap.wav"} : Strings{});
    EXPECT_TRUE(haptics_.TakeImpacts().empty());
    // Ends this session before the next row. The assignment in Start would otherwise build the new
    // session first and destroy the old one afterwards, with both alive for a while.
    game_.reset();
  }
}

TEST_F(SoundSettings, TheMusicAlwaysPlaysAndItsSwitchOnlyMutesIt) {
  for (const SwitchCase& c : kSwitchCases) {
    SCOPED_TRACE(Label(c));
    Start(1, c.stored, 1);
    // Asks the recorder again on each call, because the pointers lead into audio_.voices and may
    // go stale when a new voice, such as a press's tap, is added. For the same reason the voice is
    // copied below and remembered by its index, not its address.
    auto music = [this] { return audio_.Playing("music_loop.wav"); };
    // Holds for a stored 0 as well: the loop is started even when muted, and only its volume
    // differs.
    ASSERT_EQ(music().size(), 1u);
    const Testing::RecordingAudio::Voice first = *music()[0];
    const auto index = music()[0] - audio_.voices.data();
    EXPECT_TRUE(first.loop);
    EXPECT_EQ(first.volume > 0, c.on);
    EXPECT_EQ(SwitchSprite("Music"), c.on ? kOn : kOff);

    OpenPanel();
    Press(std::string(kBg) + "/Music/Switch");
    EXPECT_EQ(Stored(UIHandler::kMusicKey), c.afterPress);
    EXPECT_EQ(SwitchSprite("Music"), c.afterPress ? kOn : kOff);
    // Still the same voice: switching music on unmutes, never restarts.
    ASSERT_EQ(music().size(), 1u);
    EXPECT_EQ(music()[0] - audio_.voices.data(), index);
    EXPECT_EQ(music()[0]->volume > 0, c.afterPress == 1);
    game_.reset();
  }
}

TEST_F(SoundSettings, TheHapticSwitchDecidesEveryImpact) {
  for (const SwitchCase& c : kSwitchCases) {
    SCOPED_TRACE(Label(c));
    Start(1, 1, c.stored);
    EXPECT_EQ(SwitchSprite("Haptic"), c.on ? kOn : kOff);
    OpenPanel();
    // Both strengths are asked for, in this order, so the list compared below shows that the one
    // switch governs each of them.
    HapticTouchManager::MediumHapticTouch();
    HapticTouchManager::HeavyHapticTouch();
    const Impacts felt = c.on ? Impacts{HapticImpact::Medium, HapticImpact::Heavy} : Impacts{};
    EXPECT_EQ(haptics_.TakeImpacts(), felt);

    Press(std::string(kBg) + "/Haptic/Switch");
    EXPECT_EQ(Stored(UIHandler::kHapticKey), c.afterPress);
    EXPECT_EQ(SwitchSprite("Haptic"), c.afterPress ? kOn : kOff);
    EXPECT_TRUE(haptics_.TakeImpacts().empty());  // the switch itself gives no impact
    game_.reset();
  }
}

TEST_F(SoundSettings, EveryPlayFieldHookGivesItsSoundAndImpact) {
  struct Case {
    const char* hook;
    std::function<void()> raise;
    const char* clip;
    bool impact;
  };
  // The events are raised directly, without touching a node or a line, so the rows check what is
  // subscribed to them. Two hooks share line_connect.wav, and only the failed connection gives no
  // impact.
  const Case cases[] = {
      {"node tap", [] { NodeHandller::onTapFeedback.Invoke(); }, "tap.wav", true},
      {"line connected", [] { Node::onLineConnectFeedback.Invoke(); }, "line_connect.wav", true},
      {"part tapped", [] { BodyPart::onTapFeedback.Invoke(); }, "line_connect.wav", true},
      {"node joins drag", [] { LineController::onNodeCollected.Invoke(); }, "node_connect.wav",
       true},
      {"not enough nuron", [] { GamePlayUI::onNodeConnectionFail.Invoke(); },
       "connection_fail.wav", false},
  };
  Start(std::nullopt, std::nullopt, std::nullopt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    // Drops what the start or the previous row left, since the comparisons below expect exactly
    // one clip and at most one impact.
    audio_.TakeStarted();
    haptics_.TakeImpacts();
    c.raise();
    EXPECT_EQ(audio_.TakeStarted(), Strings{c.clip});
    const Impacts felt = c.impact ? Impacts{HapticImpact::Medium} : Impacts{};
    EXPECT_EQ(haptics_.TakeImpacts(), felt);
  }
  // With both switched off the same hooks are silent and still.
  UIHandler::Instance->SetSound(0);
  UIHandler::Instance->SetHaptic(0);
  // All five hooks run before one check; the loop above has already taken its own records, so
  // anything found now came from these calls.
  for (const Case& c : cases) c.raise();
  EXPECT_TRUE(audio_.TakeStarted().empty());
  EXPECT_TRUE(haptics_.TakeImpacts().empty());
}

TEST_F(SoundSettings, ThePanelGrowsOpenAndShrinksClosedWithItsCloseButtonOnlyWhenOpen) {
  Start(std::nullopt, std::nullopt, std::nullopt);
  Platform::GameObject& root = Object("/Canvas/SettingPanel/Root");
  Platform::GameObject& close = Object(std::string(kBg) + "/Close");
  Platform::Transform& bg = Object(kBg).transform();
  ASSERT_FALSE(root.activeSelf());
  ASSERT_FALSE(close.activeSelf());

  audio_.TakeStarted();
  Press("/Canvas/TopHUD/Setting/Button");
  EXPECT_EQ(audio_.TakeStarted(), Strings{"tap.wav"});
  EXPECT_EQ(haptics_.TakeImpacts(), Impacts{HapticImpact::Medium});
  EXPECT_TRUE(root.activeSelf());
  // No frame has run since the press: the root is shown at once, with the background still at zero
  // scale.
  EXPECT_EQ(bg.localScale().x, 0);
  // Nine frames of 1/60 s land in the middle of the growth; the 0.2 s further down brings the
  // total to 0.35 s, by which time the scale must be exactly 1.
  game_->RunSeconds(0.15, kDt);
  EXPECT_GT(bg.localScale().x, 0);
  EXPECT_LT(bg.localScale().x, 1);
  EXPECT_FALSE(close.activeSelf());  // half open cannot be closed
  game_->RunSeconds(0.2, kDt);
  EXPECT_EQ(bg.localScale().x, 1);
  EXPECT_TRUE(close.activeSelf());

  Press(std::string(kBg) + "/Close");
  EXPECT_EQ(audio_.TakeStarted(), Strings{"tap.wav"});
  EXPECT_EQ(haptics_.TakeImpacts(), Impacts{HapticImpact::Medium});
  game_->RunSeconds(0.15, kDt);
  // The root has to stay active while the background shrinks, or the closing would not be seen; it
  // is switched off only at the end.
  EXPECT_TRUE(root.activeSelf());
  EXPECT_LT(bg.localScale().x, 1);
  game_->RunSeconds(0.2, kDt);
  EXPECT_FALSE(root.activeSelf());
  EXPECT_EQ(bg.localScale().x, 1);  // ready for the next opening
  EXPECT_FALSE(close.activeSelf());
}

TEST_F(SoundSettings, TheOtherFourButtonsGiveFeedbackOnly) {
  Start(std::nullopt, std::nullopt, std::nullopt);
  OpenPanel();
  // Clears the dirty flag first, so that a clean store after each press means that the button
  // wrote nothing.
  game_->store().Flush();
  for (const char* name : {"Privacy", "RateUs", "Theme", "Reset"}) {
    SCOPED_TRACE(name);
    Press(std::string(kBg) + "/" + name);
    EXPECT_EQ(audio_.TakeStarted(), Strings{"tap.wav"});
    EXPECT_EQ(haptics_.TakeImpacts(), Impacts{HapticImpact::Medium});
    EXPECT_FALSE(game_->store().IsDirty());
    // The panel must stay open also because the next button in the loop is pressed on it.
    EXPECT_TRUE(Object("/Canvas/SettingPanel/Root").activeSelf());
  }
}

TEST_F(SoundSettings, WithoutTheHubNothingIsPlayedOrFelt) {
  Start(std::nullopt, std::nullopt, std::nullopt);
  // The keys are absent, which reads as on, so the silence below comes from the null hub and not
  // from a switch. The pointer is put back before the checks, because the second half needs sound
  // on again.
  UIHandler* hub = UIHandler::Instance;
  UIHandler::Instance = nullptr;
  audio_.TakeStarted();
  SoundController::PlaySound(SoundController::TapSound);
  HapticTouchManager::MediumHapticTouch();
  UIHandler::Instance = hub;
  EXPECT_TRUE(audio_.TakeStarted().empty());
  EXPECT_TRUE(haptics_.TakeImpacts().empty());
  // A source that is gone is silent too.
  EXPECT_TRUE(SoundController::TapSound.Get());
  game_->world().DestroyImmediate(Object("/SoundController/TapSound"));
  SoundController::PlaySound(SoundController::TapSound);
  EXPECT_TRUE(audio_.TakeStarted().empty());
}

}  // namespace
}  // namespace Velmora
