// The testers' tools: the hidden control's hold threshold, the version label's build number,
// the two frame-rate readouts and the armed wipe of the store.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "debug/BuildResources.h"
#include "debug/Cheat.h"
#include "debug/CheatEnable.h"
#include "debug/FpsDisplay.h"
#include "debug/GameVersionInfo.h"
#include "debug/HUDFPS.h"
#include "platform/FramePacing.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/render/ImmediateGui.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "support/FreshGame.h"
#include "support/MemoryStore.h"
#include "tutorial/TutorialPrefs.h"

using namespace Velmora;
using namespace std::chrono_literals;

namespace {

// The members are built in this order after the FreshGame base: the store exists before the world,
// and the world goes away first. world_ refers into scopedWorld_ and must stay declared after it.
class DebugToolsTest : public ::testing::Test, private Testing::FreshGame {
 protected:
  Testing::ScopedMemoryStore store_;
  Platform::ScopedWorld scopedWorld_;
  Platform::World& world_ = scopedWorld_.world();
};

}  // namespace

// The hold is cut to whole seconds, reduced to its seconds within the minute and compared with 3,
// ignoring the sign. So 3999 ms counts as 3 and does not open, 4 s does, 63 s is 3 again and does
// not, and 125 s is 5 and does. A clock that ran backwards by 4 s opens it too.
TEST(CheatEnableThreshold, OnlyWholeSecondsWithinTheMinuteAboveTheThresholdOpen) {
  static_assert(CheatEnable::kOpeningThresholdSeconds == 3);
  const struct {
    CheatEnable::Clock::duration held;
    bool opens;
  } cases[] = {
      {0s, false},     {2999ms, false}, {3s, false},  {3999ms, false},  {4s, true},
      {59999ms, true}, {60s, false},    {63s, false}, {63999ms, false}, {64s, true},
      {-4s, true},     {-3s, false},    {125s, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheatEnable::OpensPanel(c.held), c.opens)
        << std::chrono::duration_cast<std::chrono::milliseconds>(c.held).count() << " ms";
  }
}

// The hold is measured on the game's real clock between press and release.
TEST_F(DebugToolsTest, ReleaseAfterAHoldPastTheThresholdShowsThePanel) {
  // The frame counts land in the middle of a second, so small rounding errors in the summed frame
  // times cannot change the result: 45 frames are 4.5 s and count as 4, 605 are 60.5 s and count
  // as 0, 645 are 64.5 s and count as 4 again.
  const struct {
    int heldFrames;  // of 1/10 s
    bool opens;
  } cases[] = {{5, false}, {35, false}, {45, true}, {605, false}, {645, true}};
  for (const auto& c : cases) {
    Platform::GameObject& panel = world_.CreateObject("Panel");
    panel.SetActive(false);
    auto& control = world_.CreateObject("Hidden").AddComponent<CheatEnable>();
    control.cheatPanel = &panel;
    Platform::Time::BeginFrame(0.1f);
    control.OnPointerDown();
    // Frames begun between press and release make up the hold.
    for (int i = 0; i < c.heldFrames; ++i) Platform::Time::BeginFrame(0.1f);
    control.OnPointerUp();
    EXPECT_EQ(panel.activeSelf(), c.opens) << c.heldFrames << " frames";
    const double held = std::chrono::duration<double>(control.endTime - control.startTime).count();
    EXPECT_NEAR(held, c.heldFrames * 0.1, 1e-3);
  }
}

// The number ends at a second colon, and a trailing line break is dropped. An empty number after
// the colon is accepted silently; a text without a colon, or no resource at all, gives "0" and one
// log line.
TEST(GameVersionInfoBuildNumber, IsTheTextAfterTheFirstColonOrZeroWithALogLine) {
  const struct {
    std::optional<std::string> resource;
    std::string number;
    bool logged;
  } cases[] = {
      {"build:123", "123", false},
      {"build:123:ci", "123", false},
      {"build:77\n", "77", false},
      {":5", "5", false},
      {"build:", "", false},
      {"build123", "0", true},
      {"", "0", true},
      {std::nullopt, "0", true},
  };
  for (const auto& c : cases) {
    Platform::Log::ScopedCapture log;
    EXPECT_EQ(GameVersionInfo::ParseBuildNumber(c.resource), c.number)
        << c.resource.value_or("<missing>");
    EXPECT_EQ(log.Count("buildNumber => "), c.logged ? 1 : 0) << c.resource.value_or("<missing>");
  }
  EXPECT_EQ(GameVersionInfo::Label("0.1.0", "123"), "v0.1.0_123");
}

TEST_F(DebugToolsTest, VersionLabelShowsTheVersionAndTheBuildsOwnNumber) {
  const std::optional<std::string> resource = BuildResources::ReadText("build_number");
  ASSERT_TRUE(resource);
  EXPECT_TRUE(std::regex_match(*resource, std::regex("build:[0-9]+"))) << *resource;
  EXPECT_FALSE(BuildResources::ReadText("no_such_resource"));

  Platform::GameObject& object = world_.CreateObject("Version");
  auto& view = object.AddComponent<Platform::Text>();
  // The object is switched off while the component is added, so that its text pointer is set
  // before activation. Switching it on is what writes the label, with no frame run in between.
  object.SetActive(false);
  object.AddComponent<GameVersionInfo>().text = &view;
  object.SetActive(true);
  EXPECT_EQ(view.text(), "v" + std::string(BuildResources::AppVersion()) + "_" +
                             resource->substr(resource->find(':') + 1));
}

// The reading is the mean of each frame's own rate, not frames divided by time: 0.1 s and 0.4 s
// give 10 and 2.5, so 6.25, where two frames in half a second would give 4. The first frame is
// shown at once and left out of the next average. With a time scale of 0.5, a 0.016 s frame reads
// 0.5 / 0.016 = 31.25.
TEST(HUDFPSReadout, ReadsAtOnceThenAveragesEachInterval) {
  const struct {
    std::vector<float> frameTimes;
    float timeScale;
    std::string text;
  } cases[] = {
      {{0.02f}, 1, "50.00 FPS"},                  // the first frame reads at once
      {{0.02f, 0.04f}, 1, "50.00 FPS"},           // no new reading before the interval
      {{0.02f, 0.25f, 0.25f}, 1, "4.00 FPS"},     // the interval's two frames, 4 and 4
      {{0.02f, 0.1f, 0.4f}, 1, "6.25 FPS"},       // the mean of 10 and 2.5
      {{0.016f}, 0.5f, "31.25 FPS"},              // the time scale weighs each rate
      {{0.02f, 0.3f, 0.3f}, 1, "3.33 FPS"},
  };
  for (const auto& c : cases) {
    HUDFPS readout;
    for (float dt : c.frameTimes) readout.Step(dt, c.timeScale);
    EXPECT_EQ(readout.text, c.text) << c.frameTimes.size() << " frames";
  }
}

// Adding the component leaves the target frame rate at -1; the request for 60 comes when starts
// and updates run. The same pass shows the first reading, 1 / 0.025 = 40.
TEST_F(DebugToolsTest, HUDFPSShowsItsReadingAndAsksForSixtyFramesPerSecond) {
  Platform::GameObject& object = world_.CreateObject("Fps");
  auto& view = object.AddComponent<Platform::Text>();
  auto& readout = object.AddComponent<HUDFPS>();
  readout.textViw = &view;
  EXPECT_EQ(readout.updateInterval, 0.5f);
  EXPECT_EQ(Platform::FramePacing::TargetFrameRate(), -1);
  Platform::Time::BeginFrame(0.025f);
  world_.RunStartsAndUpdates();
  EXPECT_EQ(view.text(), "40.00 FPS");
  EXPECT_EQ(Platform::FramePacing::TargetFrameRate(), 60);
}

// Each step moves the figure a tenth of the way to the new frame time: from 0 to 0.002, then by
// 0.1 x 0.018 to 0.0038. After 300 equal frames the starting value has faded out. A frame time of
// zero is written as "Infinity" frames per second.
TEST(FpsDisplayReadout, SmoothsTheUnscaledFrameTimeAndWritesBothFigures) {
  FpsDisplay display;
  display.Smooth(0.02f);
  EXPECT_FLOAT_EQ(display.deltaTime, 0.002f);
  display.Smooth(0.02f);
  EXPECT_FLOAT_EQ(display.deltaTime, 0.0038f);
  for (int i = 0; i < 300; ++i) display.Smooth(1.0f / 60);
  EXPECT_NEAR(display.deltaTime, 1.0f / 60, 1e-5);

  const struct {
    float deltaTime;
    std::string text;
  } cases[] = {
      {1.0f / 60, "16.7 ms, 60 fps"},
      {0.0333f, "33.3 ms, 30 fps"},
      {0.25f, "250.0 ms, 4 fps"},
      {0, "0.0 ms, Infinity fps"},
  };
  for (const auto& c : cases) EXPECT_EQ(FpsDisplay::FormatFrameTime(c.deltaTime), c.text);
}

// A vSyncCount of -1 leaves the value set beforehand in place, so 2 must survive the start, while
// the target frame rate is set to 0. The label shows 5.0 ms for a 0.05 s frame because one
// smoothing step from zero takes a tenth of it.
TEST_F(DebugToolsTest, FpsDisplayAppliesItsPacingAndDrawsOneLabelAFrame) {
  auto& display = world_.CreateObject("FpsDisplay").AddComponent<FpsDisplay>();
  display.vSyncCount = -1;  // left as it is
  Platform::FramePacing::SetVSyncCount(2);
  Platform::Time::BeginFrame(0.05f);
  Platform::ImmediateGui::BeginFrame();
  world_.RunStartsAndUpdates();
  world_.RunLateUpdates();
  EXPECT_EQ(Platform::FramePacing::TargetFrameRate(), 0);
  EXPECT_EQ(Platform::FramePacing::VSyncCount(), 2);

  // Called directly with a fixed screen size, so that the label's size does not depend on the
  // frame's own pass.
  display.OnGUI(1080, 1920);
  const auto& labels = Platform::ImmediateGui::Labels();
  ASSERT_EQ(labels.size(), 2u);  // the frame's own pass, then this one
  const Platform::ImmediateGui::LabelCall& label = labels.back();
  EXPECT_EQ(label.fontSize, 38);  // 1920 * 2 / 100 in whole numbers
  EXPECT_EQ(label.rect.x, 0);
  EXPECT_EQ(label.rect.y, 0);
  EXPECT_EQ(label.rect.w, 1080);
  EXPECT_EQ(label.rect.h, 38);
  EXPECT_EQ(label.text, "5.0 ms, 200 fps");
  EXPECT_EQ(label.color.b, 0.5f);
  // A new frame empties the label list, so the label's fields are checked before this call.
  Platform::ImmediateGui::BeginFrame();
  EXPECT_TRUE(Platform::ImmediateGui::Labels().empty());
}

// The flag is kept in the store that is wiped and has to go with the other keys, or the next
// launch would wipe again.
TEST_F(DebugToolsTest, AnArmedWipeDeletesEveryKeyTheFlagIncludedAndOnlyWhenArmed) {
  for (bool armed : {false, true}) {
    Platform::Prefs::SetInt("Velmora_Level", 7);
    Platform::Prefs::SetString("Velmora_Nuron", "1.5e10");
    Cheat cheat;
    if (armed) {
      cheat.ClearOnLaunch();
    } else {
      // The unarmed pass arms and then disarms, which also proves that disarming takes back an
      // earlier request.
      cheat.ClearOnLaunch();
      cheat.DontClearOnLaunch();
    }
    EXPECT_EQ(TutorialPrefs::IsClearOnLaunch(), armed);
    EXPECT_EQ(Cheat::WipeIfArmed(store_.store()), armed);
    EXPECT_EQ(Platform::Prefs::HasKey("Velmora_Level"), !armed);
    EXPECT_EQ(Platform::Prefs::HasKey("Velmora_Nuron"), !armed);
    EXPECT_FALSE(Platform::Prefs::HasKey(TutorialPrefs::kClearOnLaunchKey) && armed);
    EXPECT_FALSE(TutorialPrefs::IsClearOnLaunch());
    if (armed) {
      // A store still marked dirty would mean that the deletion had not been saved yet and could
      // be lost if the game ended.
      EXPECT_FALSE(store_.store().IsDirty()) << "the wipe is saved at once";
    }
  }
}
