// The HUD on the real game scene, pressed through the input layer as a finger gives it:
// the two global upgrade buttons, the node upgrade popup with its looks, the gain texts,
// and the level-up popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FingerOnHeadTest.h"
#include "app/GameSession.h"
#include "body/BaseController.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "network/Node.h"
#include "network/NodedataToSave.h"
#include "network/PanZoom.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/render/Window.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/LockUnlockDataHandler.h"
#include "ui/BottomHUD.h"
#include "ui/LevelUpInfoPopup.h"
#include "ui/NodeUpgradeUI.h"
#include "ui/UIHandler.h"

using namespace Velmora;
using Platform::PointerAction;
using Platform::Vec2;
using Platform::Vec3;

namespace {

// Presses the HUD's buttons on a running game scene and checks the balance, the stored levels and
// the texts and looks that follow. Each test sets an exact balance, taps at positions worked out
// from the live widgets, and runs the game on for as long as the effect takes. Three delays
// matter: a purchase counts at once, a node's own level follows a fifth of a second later, and the
// affordable or dimmed look changes on a once-a-second tick. Waits of 1.1 s are there to pass that
// tick, and shorter ones to let animations finish.
class HudFlow : public Testing::FingerOnHeadTest {
 protected:
  void SetUp() override {
    // The head's top fills the view, clear of the bars.
    ASSERT_NO_FATAL_FAILURE(StartOnHead(2.5f));
    game_->RunFrames(1, kDt);
    bottom_ = UIHandler::Instance->bottomHUD.Get();
    popup_ = UIHandler::Instance->nodeUpgradeUIRef.Get();
    ASSERT_TRUE(bottom_ && popup_);
  }

  void Tap(Vec2 at) {
    Finger(PointerAction::Down, at);
    Finger(PointerAction::Up, at);
  }
  // The centre of an interface element: under the overlay canvas world points are pixels.
  static Vec2 Centre(Platform::Component& element) {
    auto* rect = element.gameObject().GetComponent<Platform::RectTransform>();
    Vec2 corners[4];
    rect->GetWorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
  }
  // Takes the whole balance off, then adds the new value, because the handler works in
  // differences. The result is exact, which lets tests sit right at a price or one below it.
  static void SetBalance(double value) {
    GameCurrencyHandler* currency = GameCurrencyHandler::Instance;
    currency->UpdateNuronCurrency(GameCurrencyHandler::nuron(), true);
    currency->UpdateNuronCurrency(IdleCurrency(value), false);
  }
  static double Balance() { return GameCurrencyHandler::nuron().RealValue(); }
  static std::string TextOf(const Platform::ObjectRef<Platform::Text>& ref) {
    return ref.Get() ? ref.Get()->text() : "<none>";
  }
  // The look is told from the red part of the cost text's colour: below 0.75 counts as dimmed.
  static bool Dimmed(NodeUpgradeUI& popup) { return popup.costText.Get()->color.r < 0.75f; }

  // Both pointers are borrowed from the session SetUp started and must not be used once a test has
  // replaced game_.
  BottomHUD* bottom_ = nullptr;
  NodeUpgradeUI* popup_ = nullptr;
};

TEST_F(HudFlow, BothUpgradeButtonsBuyAtOnceAndRelabelThemselves) {
  // Pointers to members let one loop body press either button and read its labels; the widgets are
  // resolved on bottom_ at the time of use.
  struct Case {
    const char* key;
    Platform::ObjectRef<Platform::Button> BottomHUD::*button;
    UpgradableInfo* record;
    Platform::ObjectRef<Platform::Text> BottomHUD::*value;
    const char* suffix;
    Platform::ObjectRef<Platform::Text> BottomHUD::*cost;
  };
  const Case cases[] = {
      {"Speedlevel", &BottomHUD::speedButton, bottom_->speedUpgradeInfo,
       &BottomHUD::speedPercentage, " 秒", &BottomHUD::speedUpgradeCost},
      {"Earninglevel", &BottomHUD::earningButton, bottom_->earningUpgradeInfo,
       &BottomHUD::earningPercentage, "/细胞", &BottomHUD::earningUpgradeCost},
  };
  SetBalance(1e6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(c.record);
    const std::string costBefore = TextOf(bottom_->*c.cost);
    // Price and balance are read before the tap, since the purchase replaces the record's cost
    // with the next one.
    const double price = c.record->currentUpgradeCost.RealValue();
    const double before = Balance();
    Tap(Centre(*(bottom_->*c.button).Get()));
    // An untouched game is at level 1, so one purchase stores 2. The default of 0 would show up if
    // nothing had been stored.
    EXPECT_EQ(Platform::Prefs::GetInt(c.key, 0), 2);
    EXPECT_DOUBLE_EQ(Balance(), before - price);
    EXPECT_EQ(TextOf(bottom_->*c.value), c.record->currentUpgradeValueString + c.suffix);
    EXPECT_EQ(TextOf(bottom_->*c.cost), c.record->currentUpgradeCostString);
    EXPECT_NE(TextOf(bottom_->*c.cost), costBefore);
  }
}

TEST_F(HudFlow, AnUnaffordableUpgradeChangesNothingAndTheBackgroundFollowsTheTick) {
  SpeedUpgradeInfo& speed = *bottom_->speedUpgradeInfo;
  Platform::Image& background = *bottom_->speedButtonImage.Get();
  const double price = speed.currentUpgradeCost.RealValue();

  // One short of the price, the closest case that must still be refused.
  SetBalance(price - 1);
  game_->RunSeconds(1.1, kDt);
  EXPECT_EQ(background.sprite, bottom_->bgDisableSprite);
  // The pop is added as a child of the button's root, so counting the children before and after
  // the tap detects it.
  const int children = bottom_->speedButtonRoot.Get()->transform().childCount();
  Tap(Centre(*bottom_->speedButton.Get()));
  EXPECT_EQ(Platform::Prefs::GetInt("Speedlevel", 1), 1);
  EXPECT_DOUBLE_EQ(Balance(), price - 1);
  EXPECT_EQ(bottom_->speedButtonRoot.Get()->transform().childCount(), children + 1)
      << "the not-enough pop rises on the button";

  SetBalance(price);  // exactly the price: affordable
  EXPECT_EQ(background.sprite, bottom_->bgDisableSprite) << "the look waits for the tick";
  game_->RunSeconds(1.1, kDt);
  EXPECT_EQ(background.sprite, bottom_->bgEnableSprite);
  Tap(Centre(*bottom_->speedButton.Get()));
  EXPECT_EQ(Platform::Prefs::GetInt("Speedlevel", 1), 2);
  EXPECT_DOUBLE_EQ(Balance(), 0);
}

TEST_F(HudFlow, GainTextsUseAtMostTwoDecimalsWithoutLeadingOrTrailingZeros) {
  SpeedUpgradeInfo& speed = *bottom_->speedUpgradeInfo;
  EarningUpgradeInfo& earning = *bottom_->earningUpgradeInfo;
  struct Case {
    float gain;
    const char* speedText;
    const char* earningText;
  };
  const Case cases[] = {
      {0.25f, "-.25 秒", "+.25/细胞"},
      {1.5f, "-1.5 秒", "+1.5/细胞"},
      {2, "-2 秒", "+2/细胞"},
      {0, "- 秒", "+/细胞"},
  };
  for (const Case& c : cases) {
    speed.upgradeValueDeductor = c.gain;
    earning.currentUpgradeValue = IdleCurrency(4);
    // The multiplier is chosen so that a value of 4 rises by the wanted gain: for 0.25 it is
    // 1.0625, and 4 * 1.0625 - 4 = 0.25. The gains used are exact in binary, so no rounding
    // reaches the text. A gain of 0 leaves only the sign and the unit.
    earning.upgradeValueMultiplier = 1 + c.gain / 4;
    bottom_->UpdateSpeedButtonUI();
    bottom_->UpdateEarningButtonUI();
    EXPECT_EQ(TextOf(bottom_->speedDiff), c.speedText);
    EXPECT_EQ(TextOf(bottom_->earningDiff), c.earningText);
  }
}

TEST_F(HudFlow, ANodeUpgradeRaisesTheRegionAtOnceAndTheNodeAFifthOfASecondLater) {
  Node& node = HeadNode(1);
  Node& sibling = HeadNode(2);
  BaseController& head = Head();
  // A copy, because the region's cost changes with the purchase and the old price is compared with
  // the new one below.
  IdleCurrency first = head.node_currentUpgradeCost;
  SetBalance(first.RealValue() - 1);

  Tap(At(node));
  game_->Frame(kDt);  // the open popup's texts follow every frame
  EXPECT_FALSE(popup_->isDisabled);
  EXPECT_EQ(popup_->_node.Get(), &node);
  EXPECT_TRUE(Dimmed(*popup_)) << "not affordable: the dimmed look";
  EXPECT_EQ(TextOf(popup_->costText), first.ToShortString());
  EXPECT_EQ(TextOf(popup_->xLeveltext), "x1");
  game_->RunSeconds(0.3, kDt);
  EXPECT_FLOAT_EQ(popup_->_object.Get()->transform().localScale().x, 1);

  SetBalance(first.RealValue());
  EXPECT_TRUE(Dimmed(*popup_)) << "the look waits for the tick";
  game_->RunSeconds(1.1, kDt);
  EXPECT_FALSE(Dimmed(*popup_));
  EXPECT_EQ(popup_->currentUpgradeUIType, NodeUpgradeUI::NodeUpgradeUIType::EnoughNuron);

  // The popup's bg object doubles as its upgrade button.
  Tap(Centre(*popup_->bg.Get()->GetComponent<Platform::RectTransform>()));
  EXPECT_DOUBLE_EQ(Balance(), 0);
  // Payment, region level and new price take effect within the tap, while the node's own level is
  // still 0. The popup counts as disabled at once, although it is still shrinking.
  EXPECT_EQ(head.NodeCommonUpgradeLevel(), 1);
  EXPECT_EQ(node.nodedataToSave.currentUpgradeLevel, 0) << "the node's own level waits";
  EXPECT_TRUE(popup_->isDisabled);
  EXPECT_EQ(TextOf(popup_->costText), head.node_currentUpgradeCost.ToShortString());
  EXPECT_TRUE(first < head.node_currentUpgradeCost);
  // Just past the fifth of a second, so the delayed level and the closing animation are both done.
  game_->RunSeconds(0.25, kDt);
  EXPECT_EQ(node.nodedataToSave.currentUpgradeLevel, 1);
  EXPECT_FLOAT_EQ(popup_->_object.Get()->transform().localScale().x, 0);

  // The region's price is shared: the other node of the region asks the raised one.
  Tap(At(sibling));
  game_->Frame(kDt);
  EXPECT_EQ(popup_->_node.Get(), &sibling);
  EXPECT_EQ(TextOf(popup_->costText), head.node_currentUpgradeCost.ToShortString());
  // The text shows the stored level plus one: the sibling has not been upgraded, is at level 0 and
  // reads "1". The purchase raised its price but not its level.
  EXPECT_EQ(TextOf(popup_->currentLeveltext), "1");
}

// A saved game never holds a paid node upgrade without the node's level: a flush, or the
// end of the game, inside the fifth of a second before the level rises raises it first.
TEST_F(HudFlow, ANodeUpgradePaidJustBeforeAFlushOrTheEndIsSavedWithTheNodesLevel) {
  // Both passes share one session at first: node 1 is paid for and flushed, then node 2 is paid
  // for just before the session ends. The region level is read anew in each pass because the first
  // purchase has already raised it.
  for (const bool endAtOnce : {false, true}) {
    SCOPED_TRACE(endAtOnce ? "the game ends at once" : "a flush comes first");
    Node& node = HeadNode(endAtOnce ? 2 : 1);
    const int regionLevel = Head().NodeCommonUpgradeLevel();
    SetBalance(Head().node_currentUpgradeCost.RealValue());
    Tap(At(node));
    game_->RunSeconds(1.1, kDt);  // the open popup's look follows the tick
    ASSERT_FALSE(Dimmed(*popup_));
    Tap(Centre(*popup_->bg.Get()->GetComponent<Platform::RectTransform>()));
    ASSERT_EQ(Head().NodeCommonUpgradeLevel(), regionLevel + 1);
    ASSERT_EQ(node.nodedataToSave.currentUpgradeLevel, 0) << "the level still waits";

    if (!endAtOnce) {
      // No game time passes between the payment and the flush, so the delayed raise cannot have
      // run by itself; the flush has to bring it forward.
      ASSERT_TRUE(game_->store().Flush());
      EXPECT_EQ(node.nodedataToSave.currentUpgradeLevel, 1);
      NodedataToSave saved;
      ASSERT_TRUE(ReadNodeRecord(
          Platform::Prefs::GetString(NodeRecordKey(OrganOfBody::Head, node.uniqueId)), saved,
          nullptr));
      EXPECT_EQ(saved.currentUpgradeLevel, 1) << "the flush wrote the raised record";
      // Runs well past the original delay, where a raise still pending after the flush would take
      // the level to 2.
      game_->RunSeconds(0.5, kDt);
      EXPECT_EQ(node.nodedataToSave.currentUpgradeLevel, 1) << "raised once, not twice";
      continue;
    }
    // Destroying the session is the end of the game that this pass tests. From here node, popup_
    // and bottom_ refer to destroyed objects, so the checks go through Head() and HeadNode(),
    // which look things up in the new session.
    game_.reset();
    std::string error;
    game_ = Testing::StartGameScene(scratch_.path() / "D", error);
    ASSERT_TRUE(game_) << error;
    game_->RunFrames(2, kDt);
    EXPECT_EQ(Head().NodeCommonUpgradeLevel(), regionLevel + 1);
    // Node 1 keeps the level saved in the first pass; node 2 shows that ending the game raised the
    // level before saving.
    EXPECT_EQ(HeadNode(1).nodedataToSave.currentUpgradeLevel, 1);
    EXPECT_EQ(HeadNode(2).nodedataToSave.currentUpgradeLevel, 1);
  }
}

TEST_F(HudFlow, TheTopLevelShowsTheMaximumLookAndTheButtonDoesNothing) {
  Node& node = HeadNode(1);
  // Set before the popup opens, so it comes up in the affordable look and no wait for the tick is
  // needed.
  SetBalance(1e9);
  // Two purchases reach the top. The wait after each one covers both the closing popup and the
  // delayed level, which must have arrived before the node is tapped again.
  for (int level = 1; level <= 2; ++level) {
    Tap(At(node));
    game_->RunSeconds(0.3, kDt);
    Tap(Centre(*popup_->bg.Get()->GetComponent<Platform::RectTransform>()));
    game_->RunSeconds(0.3, kDt);
    ASSERT_EQ(node.nodedataToSave.currentUpgradeLevel, level);
  }
  Tap(At(node));
  game_->RunSeconds(0.3, kDt);
  EXPECT_FALSE(popup_->bg.Get()->activeSelf());
  EXPECT_TRUE(popup_->maxedbg.Get()->activeSelf());
  EXPECT_EQ(TextOf(popup_->xLeveltext), "x3");
  EXPECT_EQ(TextOf(popup_->currentLeveltext), "3");
  EXPECT_EQ(TextOf(popup_->costText), "Max");
  const double balance = Balance();
  const int counter = Head().NodeCommonUpgradeLevel();
  // Calling the handler directly skips the hidden button, so the refusal must come from the
  // handler itself. The tap then tries the visible maximum look; neither may pay, raise the region
  // or close the popup.
  popup_->OnClickUpgrade();
  Tap(Centre(*popup_->maxedbg.Get()->GetComponent<Platform::RectTransform>()));
  EXPECT_DOUBLE_EQ(Balance(), balance);
  EXPECT_EQ(Head().NodeCommonUpgradeLevel(), counter);
  EXPECT_FALSE(popup_->isDisabled);
}

TEST_F(HudFlow, TheLevelUpPopupShowsTheNamesThatFitAndClosesFromItsOkButton) {
  LevelUpInfoPopup& popup = *UIHandler::Instance->levelUpInfoPopup.Get();
  Platform::GameObject& panel = *popup.levelUpObject.Get();
  Platform::GameObject& shown = panel.transform().parent()->gameObject();
  const std::size_t rows = popup.objectList.size();
  ASSERT_GE(rows, 1u);
  struct Case {
    std::size_t names;
    std::size_t rowsShown;
  };
  // No names, fewer names than rows, and three too many. With 4 rows the last case offers 7 names
  // and shows the first 4.
  for (const Case c : {Case{0, 0}, Case{2, 2}, Case{rows + 3, rows}}) {
    SCOPED_TRACE(c.names);
    // The popup asks this static hook for its names. The case is captured by value, so the hook
    // does not depend on the loop variable after the pass ends.
    LevelUpInfoPopup::getLevelUpInfoText = [c] {
      std::vector<std::string> names;
      for (std::size_t i = 0; i < c.names; ++i) names.push_back("name" + std::to_string(i));
      return names;
    };
    // Raised by hand, so the popup opens without the cells a real level would need.
    LockUnlockDataHandler::onLevelUp.Invoke();
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_EQ(TextOf(popup.cellCount), LockUnlockDataHandler::totalCellsGenerated().ToShortString());
    std::size_t active = 0;
    // Rows must be filled from the front, in the order of the names, and the rest must be inactive
    // even if an earlier case had filled them.
    for (std::size_t i = 0; i < rows; ++i) {
      if (popup.objectList[i].Get()->activeSelf()) {
        ++active;
        EXPECT_EQ(TextOf(popup.descriList[i]), "name" + std::to_string(i));
      }
    }
    EXPECT_EQ(active, c.rowsShown);
    game_->RunSeconds(0.35, kDt);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1);

    Tap(Centre(*popup.okButton.Get()));
    game_->RunSeconds(0.35, kDt);
    EXPECT_FALSE(shown.activeSelf());
  }
}

}  // namespace

