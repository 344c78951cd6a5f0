// The fact display: which fact comes first from the stored index, the half-second gap
// with the background off, thirty seconds per fact, and the index stored at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/FreshGame.h"
#include "support/MemoryStore.h"
#include "ui/FactHandler.h"

namespace Velmora {
namespace {

class FactRotation : public ::testing::Test, private Testing::FreshGame {
 protected:
  // Made inactive so that the test chooses the list and the stored index before Start;
  // returns after the frame in which it started.
  FactHandler& Display(std::vector<std::string> facts, int storedIndex, bool storeIndex = true) {
    if (storeIndex) {
      Platform::Prefs::SetInt(FactHandler::kCurrentFactKey, storedIndex);
    } else {
      Platform::Prefs::DeleteKey(FactHandler::kCurrentFactKey);
    }
    root_ = &world_->CreateObject("Facts");
    root_->SetActive(false);
    bg_ = &world_->CreateObject("Box", &root_->transform()).AddComponent<Platform::Image>();
    text_ = &world_->CreateObject("Text", &bg_->transform()).AddComponent<Platform::Text>();
    FactHandler& display = root_->AddComponent<FactHandler>();
    display.facts.listOfFact = std::move(facts);
    display.bg = bg_;
    display.typingText = text_;
    root_->SetActive(true);
    Platform::RunFrame(world_.world(), 0.25f);
    return display;
  }
  void Seconds(float seconds) {
    for (float t = 0; t < seconds; t += 0.25f) Platform::RunFrame(world_.world(), 0.25f);
  }
  bool Shown() const { return text_->gameObject().activeSelf(); }
  static int Stored() { return Platform::Prefs::GetInt(FactHandler::kCurrentFactKey, -99); }

  Testing::ScopedMemoryStore store_;
  Platform::ScopedWorld world_;
  Platform::GameObject* root_ = nullptr;
  Platform::Image* bg_ = nullptr;
  Platform::Text* text_ = nullptr;
};

TEST_F(FactRotation, TheStoredIndexChoosesTheFirstFactAndNamesTheOneAfterIt) {
  struct Case {
    int stored;
    bool present;
    std::string first;
    int storedAfter;
  };
  const Case cases[] = {
      {2, true, "c", 0},    // the last fact: the index wraps
      {0, true, "a", 1},
      {0, false, "a", 1},   // a new player has no key
      {7, true, "a", 1},    // the list shrank under a stored index: start again
      {-3, true, "a", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Display({"a", "b", "c"}, c.stored, c.present);
    EXPECT_EQ(Stored(), c.storedAfter) << "stored as the routine starts, before the fact shows";
    Seconds(0.5f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(text_->text(), c.first);
    world_->Destroy(*root_);
    Platform::RunFrame(world_.world(), 0.25f);
  }
}

TEST_F(FactRotation, EachFactFollowsAHalfSecondGapAndStaysThirtySeconds) {
  FactHandler& display = Display({"a", "b", "c"}, 0);
  EXPECT_FALSE(bg_->enabled());
  EXPECT_FALSE(Shown());
  Seconds(0.25f);
  EXPECT_FALSE(bg_->enabled()) << "the background waits for the first fact";
  Seconds(0.25f);
  EXPECT_TRUE(bg_->enabled());
  EXPECT_TRUE(Shown());
  EXPECT_EQ(text_->text(), "a");

  Seconds(29.75f);  // 30.25 s: the first fact is still up
  EXPECT_EQ(text_->text(), "a");
  EXPECT_EQ(Stored(), 1);
  Seconds(0.25f);  // 30.5 s: the gap before the second
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Stored(), 2);
  EXPECT_EQ(display.currentFact, 2);
  Seconds(0.5f);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(text_->text(), "b");
  Seconds(61);  // c, then the list again from a
  EXPECT_EQ(text_->text(), "a");
  EXPECT_EQ(Stored(), 1);
}

TEST_F(FactRotation, AnEmptyListShowsNothingAndLeavesTheStoredIndexAlone) {
  Display({}, 4);
  Seconds(40);
  EXPECT_FALSE(bg_->enabled());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Stored(), 4);
}

TEST_F(FactRotation, InitStopsTheRunningRotationAndStartsOverFromTheStoredIndex) {
  FactHandler& display = Display({"a", "b", "c"}, 0);
  display.StartTextEffect();  // a second rotation beside the first
  Seconds(1);
  display.Init();
  Seconds(0.5f);
  // Two rotations had taken a and b, so the store names c; one rotation runs from there.
  EXPECT_EQ(text_->text(), "c");
  Seconds(30.5f);
  EXPECT_EQ(text_->text(), "a");
  Seconds(30.5f);
  EXPECT_EQ(text_->text(), "b");
}

}  // namespace
}  // namespace Velmora
