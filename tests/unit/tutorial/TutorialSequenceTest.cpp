// The tutorial on the game's own scene, started as the game starts it: the opening zoom,
// each step's hand, the HUD hidden and shown, the design events, and the gates the flags
// put on the rest of the game.
#include "tutorial/TutorialHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "body/BodyPart.h"
#include "core/GameCurrencyHandler.h"
#include "network/Node.h"
#include "network/PanZoom.h"
#include "platform/Analytics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progression/LockUnlockDataHandler.h"
#include "support/WindowedGame.h"
#include "tutorial/LineConnectTuto.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/BottomHUD.h"
#include "ui/TopHUD.h"
#include "ui/UIHandler.h"

namespace Velmora {
namespace {

constexpr float kFrame = 1.0f / 60;

class TutorialSequence : public ::testing::Test {
 protected:
  // On a screen of the given size (a headless game's, set before its first frame).
  void Start(bool skipTutorial, int width = Platform::Screen::kDefaultWidth,
             int height = Platform::Screen::kDefaultHeight) {
    App::SessionConfig config = Testing::GamePlayConfig();
    config.skipTutorial = skipTutorial;
    session_ = Testing::StartSession(config);
    ASSERT_TRUE(session_);
    Platform::Screen::SetSize(width, height);
    session_->RunFrames(2, kFrame);
    ASSERT_TRUE(TutorialHandler::Instance);
    tuto_ = TutorialHandler::Instance;
  }
  void Seconds(double s) { session_->RunSeconds(s, kFrame); }

  // The speed, earning and settings roots, in that order.
  std::vector<bool> HudShown() const {
    UIHandler& ui = *UIHandler::Instance;
    return {ui.bottomHUD->speedButtonRoot->activeSelf(),
            ui.bottomHUD->earningButtonRoot->activeSelf(), ui.topHUD->settingRoot->activeSelf()};
  }
  std::vector<std::string> Ftue() const {
    std::vector<std::string> out;
    for (const std::string& e : events_.Events()) {
      if (e.starts_with("ftue:")) out.push_back(e.substr(5));
    }
    return out;
  }
  Platform::Camera& Camera() const { return *PanZoom::Instance->camera(); }
  // A canvas element's corner height in screen pixels (0 bottom-left, 1 top-left).
  static float Corner(Platform::RectTransform& rect, int corner) {
    Platform::Vec2 corners[4];
    rect.GetWorldCorners(corners);
    return corners[corner].y;
  }
  // The world height the camera shows at a screen pixel row.
  float WorldY(float pixelY, float screenHeight) const {
    return Camera().transform().localPosition().y +
           Camera().orthographicSize * (2 * pixelY / screenHeight - 1);
  }

  // Declared before the session, so it is already recording when the session starts and is
  // destroyed after it. The first tutorial events can come early, and the tests compare the whole
  // list.
  Platform::Analytics::ScopedRecorder events_;
  std::unique_ptr<App::GameSession> session_;
  TutorialHandler* tuto_ = nullptr;
};

TEST_F(TutorialSequence, AFirstStartHidesTheHudZoomsOntoTheHeadAndThenShowsTheLineHand) {
  Start(false);
  EXPECT_EQ(HudShown(), (std::vector<bool>{false, false, false}));
  // With the two start frames this stops at about 2.93 s, and the next wait at about 3.13 s, so
  // the end of the zoom is pinned between the two.
  Seconds(2.9);
  EXPECT_FALSE(tuto_->_lineConnectHand.Get()) << "not before the zoom ends";
  Seconds(0.2);
  Platform::GameObject* hand = tuto_->_lineConnectHand.Get();
  ASSERT_TRUE(hand);
  LineConnectTuto* demo = hand->GetComponent<LineConnectTuto>();
  ASSERT_TRUE(demo);
  // The demo is handed the handler's own pair of nodes, so it shows the line between the two nodes
  // the step is about.
  EXPECT_EQ(demo->node1.Get(), tuto_->node1.Get());
  EXPECT_EQ(demo->node2.Get(), tuto_->node2.Get());
  EXPECT_FLOAT_EQ(Camera().orthographicSize, tuto_->firstTuto_FOV);
  EXPECT_EQ(Camera().transform().localPosition(), tuto_->firstTutoCameraPosition);
  // By the end of the zoom the body sprite is fully transparent.
  EXPECT_FLOAT_EQ(tuto_->humanBody->GetColor().a, 0);
  EXPECT_EQ(Ftue(), (std::vector<std::string>{"ftue_line_connect_start"}));

  // Any line ends the step, once: a second line changes nothing.
  Platform::ObjectRef<Platform::GameObject> gone(hand);
  for (int line = 0; line < 2; ++line) Node::onCheckAndDestroyLineConnectorTuto.Invoke();
  // One frame lets the removal of the hand take effect. The check goes through the ObjectRef
  // because the raw pointer must not be used once the object is gone.
  Seconds(kFrame);
  EXPECT_FALSE(gone.Get());
  EXPECT_TRUE(TutorialPrefs::IsLineConnectingTutorialDone());
  EXPECT_EQ(Ftue(), (std::vector<std::string>{"ftue_line_connect_start",
                                              "ftue_line_connect_complete"}));
  EXPECT_EQ(HudShown(), (std::vector<bool>{false, false, false})) << "stays hidden";
}

TEST_F(TutorialSequence, TapOnNodeThenPartUnlockThenClaimAndTheHints) {
  Start(false);
  // Long enough to pass the opening zoom, so the line step is under way when the event below ends
  // it.
  Seconds(3.2);
  Node::onCheckAndDestroyLineConnectorTuto.Invoke();
  TutorialPrefs& flags = *TutorialPrefs::Instance;
  GameCurrencyHandler& currency = *GameCurrencyHandler::Instance;

  // Step 2 starts once the balance passes the head's first node-upgrade price.
  currency.UpdateNuronCurrency(IdleCurrency(1000), false);
  // No frame has run since the currency update, so the update itself starts the step and makes the
  // hand.
  Platform::GameObject* tapHand = tuto_->_tapOnNodeHand.Get();
  ASSERT_TRUE(tapHand);
  EXPECT_EQ(tapHand->transform().parent(), tuto_->node1.Get());
  EXPECT_EQ(tapHand->transform().localPosition(), Platform::Vec3(0, 0, 0));
  EXPECT_TRUE(flags.isRunningAnyTuto);
  EXPECT_TRUE(flags.CanTapOnNode());
  // Taken after the 1000 has come in, so the comparison isolates what the tap itself adds.
  const IdleCurrency before = GameCurrencyHandler::nuron();
  Node* node = tuto_->node1->gameObject().GetComponent<Node>();
  ASSERT_TRUE(node);
  node->OnClickOnNode();
  EXPECT_EQ(GameCurrencyHandler::nuron(), before + IdleCurrency(500)) << "exactly 500 more";
  EXPECT_FALSE(tuto_->_tapOnNodeHand.Get());
  EXPECT_TRUE(flags.isTapOnNodeTutoDone);
  EXPECT_TRUE(flags.isRunningAnyTuto) << "the node-upgrade hand took over";

  // Step 4: the camera moves to the part, then the hand points at it.
  flags.SetNodeUpgradeTutoStatus(true);
  // The node-upgrade step is closed through its flags instead of being played, so the running mark
  // it took over has to be cleared here as well.
  flags.isRunningAnyTuto = false;
  tuto_->PlayPartUnlockTutorial();
  Platform::GameObject* partHand = tuto_->_tapOnPartHand.Get();
  ASSERT_TRUE(partHand);
  // The hand is made at once but stays off while the camera travels, so it cannot point at a part
  // that is not yet in place on the screen.
  EXPECT_FALSE(partHand->activeSelf());
  // A second call while the first is still waiting for the camera must keep the same hand.
  tuto_->PlayPartUnlockTutorial();
  EXPECT_EQ(tuto_->_tapOnPartHand.Get(), partHand) << "one hand";
  Seconds(0.35);
  EXPECT_TRUE(partHand->activeSelf());
  EXPECT_EQ(partHand->transform().parent(), tuto_->partToUnlock.Get());
  EXPECT_EQ(partHand->transform().localPosition(), Platform::Vec3(0.25f, -0.25f, 0));
  EXPECT_FLOAT_EQ(partHand->transform().localRotation(), 45);
  EXPECT_EQ(Camera().transform().localPosition(), tuto_->partUnlockTutoCameraPosition);
  // Ends the step within the call: the flag is stored, the running mark cleared and the HUD shown
  // again with no frame in between.
  BodyPart::onCompleteTapOnPartToUnlockTuto.Invoke();
  EXPECT_TRUE(TutorialPrefs::IsPartUnlockTutorialDone());
  EXPECT_FALSE(flags.isRunningAnyTuto);
  EXPECT_EQ(HudShown(), (std::vector<bool>{true, true, true}));

  // Step 5 without the growth panel's pieces: the flags and the closing hints.
  tuto_->InstantiateTapHandOnClaimButton(tuto_->transform());
  // Starting the claim step hides the HUD that the part step has just brought back.
  EXPECT_TRUE(flags.isRunningGrowthClaimButtonTuto);
  EXPECT_EQ(HudShown(), (std::vector<bool>{false, false, false}));
  tuto_->InstantiateTapHandOnClaimButton(tuto_->transform());  // a second skill: nothing
  tuto_->DestroyTaphand();
  tuto_->DestroyHandOnCloseButton();
  Platform::RectTransform& many = *tuto_->asManyConnection.Get();
  EXPECT_TRUE(many.gameObject().activeSelf());
  // No frame has run since the hint was switched on, so it still sits at the start of its slide;
  // 0.6 s later it rests at x = 0.
  EXPECT_FLOAT_EQ(many.anchoredPosition().x, TutorialHandler::kHintSlideFromX);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(many.anchoredPosition().x, 0);
  EXPECT_FALSE(TutorialPrefs::IsGrowthClaimButtonTutoDone()) << "not before the hint's button";
  // The button does the closing work in one call: it swaps the first hint for the second, stores
  // the claim flag, clears the running mark and shows the HUD.
  tuto_->asManyConnection_button->onClick.Invoke();
  EXPECT_FALSE(many.gameObject().activeSelf());
  EXPECT_TRUE(tuto_->PinchInOut->gameObject().activeSelf());
  EXPECT_TRUE(TutorialPrefs::IsGrowthClaimButtonTutoDone());
  EXPECT_FALSE(flags.isRunningGrowthClaimButtonTuto);
  EXPECT_EQ(HudShown(), (std::vector<bool>{true, true, true}));
  // The second hint needs no button and switches itself off within this time.
  Seconds(5.1);
  EXPECT_FALSE(tuto_->PinchInOut->gameObject().activeSelf());

  // Comparing the whole list checks the order and also that the repeated calls above logged no
  // step twice.
  EXPECT_EQ(Ftue(), (std::vector<std::string>{
                        "ftue_line_connect_start", "ftue_line_connect_complete",
                        "ftue_tap_on_node_start", "ftue_tap_on_node_complete",
                        "ftue_part_unlock_start", "ftue_part_unlock_complete",
                        "ftue_claimt_start", "ftue_claim_complete"}));
}

TEST_F(TutorialSequence, AStartAfterTheTutorialZoomsOntoTheLastPartWithNoHandAndTheFullHud) {
  Start(true);
  Seconds(3.2);
  EXPECT_FALSE(tuto_->_lineConnectHand.Get());
  EXPECT_EQ(HudShown(), (std::vector<bool>{true, true, true}));
  LockUnlockDataHandler& progression = *LockUnlockDataHandler::Current();
  const Platform::Vec3 part = progression.lastUnlockPartInfo.part->transform().position();
  // Only x and y follow the part; z is the camera's own distance of -10.
  EXPECT_EQ(Camera().transform().localPosition(), Platform::Vec3(part.x, part.y, -10));
  EXPECT_TRUE(Ftue().empty());
}

// A low, wide window has less of its height between the top bar and the fact line than
// the portrait phone the camera is framed for: the whole body the game opens on and the
// spot the zoom ends on are shown from farther back, so that the same stretch of the world
// shows between the two edges as on the phone.
TEST_F(TutorialSequence, OnAWideWindowTheOpeningViewsShowWhatThePhoneShowsBetweenTheBars) {
  struct Edges {
    float top, bottom, x;  // world heights at the two edges; the camera's x
  };
  auto edges = [this] {
    const float height = static_cast<float>(Platform::Screen::height());
    return Edges{WorldY(Corner(*PanZoom::Instance->viewTop, 0), height),
                 WorldY(Corner(*PanZoom::Instance->viewBottom, 1), height),
                 Camera().transform().localPosition().x};
  };
  for (const bool firstStart : {true, false}) {
    SCOPED_TRACE(firstStart ? "first start" : "after the tutorial");
    Edges phone[2];
    Edges wide[2];
    for (const bool desktop : {false, true}) {
      ASSERT_NO_FATAL_FAILURE(desktop ? Start(!firstStart, 1920, 1080)
                                      : Start(!firstStart, 1080, 1920));
      Edges* out = desktop ? wide : phone;
      out[0] = edges();
      Seconds(3.2);
      out[1] = edges();
      if (desktop) {
        const float band = (Corner(*PanZoom::Instance->viewTop, 0) - Corner(*PanZoom::Instance->viewBottom, 1)) / 1080;
        ASSERT_LT(band, PanZoom::Instance->designViewBand.y - PanZoom::Instance->designViewBand.x)
            << "the wide window has the narrower band";
      } else {
        EXPECT_FLOAT_EQ(Camera().orthographicSize, tuto_->firstTuto_FOV) << "as designed";
      }
      session_.reset();
    }
    for (int shot = 0; shot < 2; ++shot) {
      SCOPED_TRACE(shot == 0 ? "the whole body" : "the zoom's end");
      EXPECT_NEAR(wide[shot].top, phone[shot].top, 1e-3);
      EXPECT_NEAR(wide[shot].bottom, phone[shot].bottom, 1e-3);
      EXPECT_FLOAT_EQ(wide[shot].x, phone[shot].x);
    }
  }
}

// Each flag state against what it gates, on the running game.
TEST_F(TutorialSequence, GateFlagsLockWhatTheyGate) {
  Start(true);
  Seconds(3.2);
  TutorialPrefs& flags = *TutorialPrefs::Instance;
  LockUnlockDataHandler& progression = *LockUnlockDataHandler::Current();
  // Each row starts from a finished tutorial, makes one change through set, and lists what must
  // still be open after it.
  struct Case {
    const char* name;
    std::function<void()> set;
    bool canUnlockPart;
    bool cameraMoves;
    bool upgradeButtonsShown;
    bool canTapOnNode;
  };
  // Each gate depends on its own flags. An unfinished node upgrade blocks only part unlocking, an
  // unfinished part unlock blocks the camera and the upgrade buttons, a running claim step blocks
  // part unlocking and the camera, and the tap flag blocks only tapping on nodes.
  const Case cases[] = {
      {"tutorial done", [] {}, true, true, true, true},
      {"node upgrade not done", [&] { flags.isNodeUpgradeTutoDone = false; }, false, true, true,
       true},
      {"part unlock not done", [] { TutorialPrefs::SetIsPartUnlockTutorialDone(false); }, true,
       false, false, true},
      {"claim step running", [&] { flags.isRunningGrowthClaimButtonTuto = true; }, false, false,
       true, true},
      {"tap on node neither done nor running", [&] { flags.isTapOnNodeTutoDone = false; }, true,
       true, true, false},
  };
  for (const Case& c : cases) {
    // Undoes the change of the row before. The running mark is cleared by itself so that the claim
    // row cannot lock the camera in the row after it.
    flags.SkipTutorial();
    flags.isRunningGrowthClaimButtonTuto = false;
    // Operate leaves this root off in the part-unlock row, so it is switched on again before each
    // row.
    UIHandler::Instance->bottomHUD->speedButtonRoot->SetActive(true);  // as the tutorial left it
    c.set();
    EXPECT_EQ(progression.CanUnlockNextPart(1), c.canUnlockPart) << c.name;
    const float size = Camera().orthographicSize;
    PanZoom::Instance->Zoom(0.5f);
    // Only whether the size changed matters, not by how much. An exact comparison fits, because a
    // blocked zoom must leave the value untouched.
    EXPECT_EQ(Camera().orthographicSize != size, c.cameraMoves) << c.name;
    UIHandler::Instance->bottomHUD->Operate();
    EXPECT_EQ(UIHandler::Instance->bottomHUD->speedButtonRoot->activeSelf(), c.upgradeButtonsShown)
        << c.name;
    EXPECT_EQ(flags.CanTapOnNode(), c.canTapOnNode) << c.name;
  }
}

}  // namespace
}  // namespace Velmora
