// A text is laid out again only when its string or look changes: in a second in which nothing
// on the screen changes no text is rebuilt, although the one-second tick sets every HUD text
// again; a new balance rebuilds the balance text and nothing else. Layouts are made while
// drawing, so this runs in a window (a real renderer on SDL's offscreen driver): a headless
// game would count no rebuild whatever the cache did.
//
// The quiet state is a new game with no connections: no cell flows, so the balance, the
// earning and the level stay as they are. Past the opening zoom (which scales every label
// in the world) and with the first fact on screen for thirty seconds, nothing moves.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/GameSession.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "core/IdleCurrency.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "support/WindowedGame.h"
#include "ui/TopHUD.h"
#include "ui/UIHandler.h"

using namespace Velmora;

namespace {

constexpr float kDt = 1.0f / 60;

using Strings = std::map<const Platform::Text*, std::string>;

// Every text being drawn, with its string.
Strings Shown(Platform::World& world) {
  Strings shown;
  world.ForEach<Platform::Text>([&](Platform::Text& t) { shown[&t] = t.text(); });
  return shown;
}

// The texts whose string changed between two looks, by object name, for the failure message.
std::string Changed(const Strings& before, const Strings& after, int& count) {
  std::string names;
  count = 0;
  for (const auto& [text, value] : after) {
    const auto was = before.find(text);
    if (was != before.end() && was->second == value) continue;
    ++count;
    names += " " + text->gameObject().name() + "=\"" + value + "\"";
  }
  return names;
}

class QuietHud : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    game_ = Testing::StartWindowedGame(540, 960, error);
    ASSERT_TRUE(game_) << error;
    game_->RunSeconds(5, kDt);  // the opening zoom has ended, the first fact is up
    ticks_ = GameManager::Instance->onOperate.Add([this] { ++ticked_; });
    balanceText_ = UIHandler::Instance->topHUD.Get()->nuronText.Get();
    ASSERT_TRUE(balanceText_);
  }
  void TearDown() override {
    if (GameManager::Instance) GameManager::Instance->onOperate.Remove(ticks_);
  }

  // Draws a second of frames; returns the layouts made meanwhile.
  uint64_t RebuildsInASecond() {
    const uint64_t before = Platform::Text::RebuildCount();
    ticked_ = 0;
    game_->RunSeconds(1, kDt);
    EXPECT_GE(ticked_, 1) << "the tick, which sets every HUD text again, ran in the second";
    return Platform::Text::RebuildCount() - before;
  }

  static void SetBalance(double value) {
    GameCurrencyHandler* currency = GameCurrencyHandler::Instance;
    currency->UpdateNuronCurrency(GameCurrencyHandler::nuron(), true);
    currency->UpdateNuronCurrency(IdleCurrency(value), false);
  }

  std::unique_ptr<App::GameSession> game_;
  Platform::Callbacks<>::Token ticks_ = 0;
  int ticked_ = 0;
  Platform::Text* balanceText_ = nullptr;
};

TEST_F(QuietHud, ASecondInWhichNothingChangesRebuildsNoText) {
  // The texts are drawn: a layout that was never made would count no rebuild either.
  ASSERT_GT(balanceText_->layoutPixelSize(), 0);
  const Strings before = Shown(game_->world());
  ASSERT_GT(before.size(), 5u);

  const uint64_t rebuilds = RebuildsInASecond();
  int changed = 0;
  const std::string names = Changed(before, Shown(game_->world()), changed);
  EXPECT_EQ(changed, 0) << "on screen:" << names;
  EXPECT_EQ(rebuilds, 0u);
}

// A new balance that reads differently rebuilds the balance text alone, once; one that
// reads the same in the short form rebuilds nothing.
TEST_F(QuietHud, ABalanceChangeRebuildsOnlyTheTextsThatShowIt) {
  struct Case {
    const char* what;
    double balance;
    uint64_t rebuilds;
  };
  const Case cases[] = {
      {"a balance that reads differently", 123456, 1},
      {"a balance that reads the same", 123456.4, 0},
      {"back to nothing", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Strings before = Shown(game_->world());
    SetBalance(c.balance);
    const uint64_t rebuilds = RebuildsInASecond();
    int changed = 0;
    const std::string names = Changed(before, Shown(game_->world()), changed);
    EXPECT_EQ(balanceText_->text(), IdleCurrency(c.balance).ToShortString());
    EXPECT_EQ(static_cast<uint64_t>(changed), c.rebuilds) << "changed:" << names;
    EXPECT_EQ(rebuilds, c.rebuilds) << "changed:" << names;
  }
}

}  // namespace
