// The growth panel on the real game scene: head nodes connected by a touch script until
// a skill completes (its five messages in order, the claim only at the last one, the pay
// and the node's record), the restart that resumes each row from its record, the growth
// button's pump, the panel's open and close animations, and scrolling by drag and wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameScene.h"
#include "Process.h"
#include "SavedGame.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/ScriptTargets.h"
#include "body/BaseController.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "growth/OrganInfo.h"
#include "growth/OrganInfoPanel.h"
#include "growth/SkillInfo.h"
#include "growth/SubOrganInfo.h"
#include "network/Node.h"
#include "network/PanZoom.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Window.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/LockUnlockDataHandler.h"
#include "ui/ContinuosPump.h"
#include "ui/LevelUpInfoPopup.h"
#include "ui/MessageDisplayHandler.h"
#include "ui/UIHandler.h"

using namespace Velmora;
using Platform::PointerAction;
using Platform::Vec2;
using Platform::Vec3;

namespace {

// Runs the growth panel inside a real game session and checks its rows, the node records behind
// them, the claim count, the animations and scrolling. The fixture starts a session on a scratch
// folder and installs an event source. Scripted and queued input enters there frame by frame, and
// the tests then read the game's singletons and widgets. Message texts are logged in Frame(), so a
// test that needs them must advance through it and not through the session directly. Saved state
// is checked by ending the session and starting another on the same folder, after which rows and
// nodes have to be looked up again.
constexpr float kDt = 1.0f / 30;

// SetUp already starts a session, so a test that needs a prepared save ends that one, seeds the
// folder and calls Start() again.
class GrowthFlow : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  // The time scale is set through a static call and not through the session, so it is put back
  // here however the test ended.
  void TearDown() override { Platform::Time::SetTimeScale(1); }

  // Starts a session on the same "D" folder each time, so a later call picks up what an earlier
  // session saved. Two frames run before the singletons are used and one more after the camera is
  // moved. These frames bypass Frame(), so messages shown in them are not logged.
  void Start() {
    std::string error;
    game_ = Testing::StartGameScene(scratch_.path() / "D", error);
    ASSERT_TRUE(game_) << error;
    game_->SetEventSource([this](Platform::FrameEvents& events, float dt) {
      clock_ += dt;
      // The script player sees the clock after this frame's dt is added, and its events go in
      // ahead of the queued ones.
      if (player_) player_->Step(clock_, events);
      events.pointers.insert(events.pointers.end(), pending_.begin(), pending_.end());
      events.wheel += pendingWheel_;
      // Queued input is handed over once. Without the clearing, the same press or wheel step would
      // repeat on the next frame.
      pending_.clear();
      pendingWheel_ = 0;
    });
    game_->RunFrames(2, kDt);
    Platform::Camera& camera = *PanZoom::Instance->mainCamera;
    camera.transform().SetPosition(Vec3(0, 6.5f, -10));
    camera.orthographicSize = 2.5f;
    game_->RunFrames(1, kDt);
    panel_ = UIHandler::Instance->organInfoPanel.Get();
    ASSERT_TRUE(panel_);
  }
  // The old session is destroyed before the new one starts, because both use the same data folder
  // and the same static instances. References and pointers taken from the old session must not be
  // used afterwards; panel_ is fetched anew by Start().
  void Restart() {
    player_.reset();
    game_.reset();
    Start();
  }
  void Play(const std::string& text) {
    App::ScriptParseResult parsed = App::ParseScript(text, "growth.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // Script times count from this call: "at 0.5" is reached half a second of game time after
    // Play(), however long the session has been running.
    clock_ = 0;
    player_ = std::make_unique<App::ScriptPlayer>(std::move(parsed.script), targets_);
  }

  // Advances one frame and logs the message line when it appears or when its text changes while it
  // is shown. A text that stays up for 60 frames is logged once; the same text shown again after
  // the line was hidden is logged a second time.
  void Frame() {
    game_->Frame(kDt);
    MessageDisplayHandler* line = MessageDisplayHandler::Instance;
    const bool shown = line->messagePopup.Get()->activeSelf();
    const std::string text = line->messageText.Get()->text();
    if (shown && (!messageShown_ || text != lastMessage_)) messages_.push_back(text);
    messageShown_ = shown;
    lastMessage_ = text;
  }
  // The frame count is cut down to a whole number: 0.35 s at 30 frames a second is 10.5, so 10
  // frames run, or a third of a second.
  void Frames(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) Frame();
  }
  // Press and release go into separate frames, so the game handles the press before it sees the
  // release. A tap therefore always advances the game by two frames.
  void Tap(Vec2 at) {
    pending_.push_back({Platform::PointerSource::Touch, PointerAction::Down, 7, 0, at});
    Frame();
    pending_.push_back({Platform::PointerSource::Touch, PointerAction::Up, 7, 0, at});
    Frame();
  }
  // Corners 0 and 2 lie opposite each other, so their midpoint is the centre of the element.
  static Vec2 Centre(Platform::Component& element) {
    auto* rect = element.gameObject().GetComponent<Platform::RectTransform>();
    Vec2 corners[4];
    rect->GetWorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
  }
  // Levels come while the skill grows; their popup covers the screen until its OK.
  void DismissLevelUp() {
    // The cover is the parent of levelUpObject, and its active flag tells whether the popup is up.
    // Each pass lets the popup settle, taps OK and lets it close. Five passes bound the loop in
    // case further levels arrive meanwhile.
    LevelUpInfoPopup* popup = UIHandler::Instance->levelUpInfoPopup.Get();
    Platform::GameObject& cover = popup->levelUpObject.Get()->transform().parent()->gameObject();
    for (int i = 0; i < 5 && cover.activeSelf(); ++i) {
      Frames(0.4f);
      Tap(Centre(*popup->okButton.Get()));
      Frames(0.4f);
    }
  }
  // The level-up popup goes first, as its cover would take the tap meant for the growth button.
  // Half a second is enough for the opening animation to finish, so callers can tap rows at once.
  void Open() {
    DismissLevelUp();
    Tap(Centre(*panel_->humanGrowthButton.Get()));
    Frames(0.5f);
    ASSERT_TRUE(panel_->infoPanel.Get()->activeSelf());
  }

  static Node& HeadNode(int id) {
    return *GameManager::Instance->GetController(OrganOfBody::Head)->GetNode(id);
  }
  // Finds a row of the first organ by its data's id, not by its place in the list. An unknown id
  // records a failure and returns the first row, so the caller still gets a valid reference.
  SubOrganInfo& Row(int subOrganId) {
    for (const auto& ref : panel_->listOfOrganInfo.at(0).Get()->subOrganInfoList) {
      if (ref.Get()->subOrganData->uniqueId == subOrganId) return *ref.Get();
    }
    ADD_FAILURE() << "no row " << subOrganId;
    return *panel_->listOfOrganInfo.at(0).Get()->subOrganInfoList.at(0).Get();
  }
  // Searches the skills of all rows of the first organ. Skill ids match the ids of the head nodes:
  // Skill(1) is the row fed by HeadNode(1).
  SkillInfo& Skill(int id) {
    for (const auto& rowRef : panel_->listOfOrganInfo.at(0).Get()->subOrganInfoList) {
      for (const auto& ref : rowRef.Get()->skillInfoList) {
        if (ref.Get()->skilData->uniqueId == id) return *ref.Get();
      }
    }
    ADD_FAILURE() << "no skill " << id;
    return *panel_->listOfOrganInfo.at(0).Get()->subOrganInfoList.at(0).Get()->skillInfoList.at(0).Get();
  }
  // The currency handler changes the balance by an amount, so the whole balance is first taken off
  // and the new value then added: from 250 to 100 goes 250 - 250 = 0, then 0 + 100.
  static void SetBalance(double value) {
    GameCurrencyHandler* currency = GameCurrencyHandler::Instance;
    currency->UpdateNuronCurrency(GameCurrencyHandler::nuron(), true);
    currency->UpdateNuronCurrency(IdleCurrency(value), false);
  }
  static double Balance() { return GameCurrencyHandler::nuron().RealValue(); }
  bool BadgeShown() const {
    return panel_->hw_CountText.Get()->transform().parent()->gameObject().activeSelf();
  }
  std::vector<std::string> MessagesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& m : messages_) {
      // rfind with position 0 can match only at the start of the text, which makes this a prefix
      // test.
      if (m.rfind(prefix, 0) == 0) out.push_back(m);
    }
    return out;
  }

  // Declared before game_, so it is destroyed after it: the folder outlasts the session that saves
  // into it.
  Testing::ScratchDir scratch_;
  std::unique_ptr<App::GameSession> game_;
  App::GameScriptTargets targets_;
  std::unique_ptr<App::ScriptPlayer> player_;
  double clock_ = 0;
  std::vector<Platform::PointerEvent> pending_;
  float pendingWheel_ = 0;
  // Borrowed from the running session and valid until game_ is reset.
  OrganInfoPanel* panel_ = nullptr;
  std::vector<std::string> messages_;
  bool messageShown_ = false;
  std::string lastMessage_;
};

TEST_F(GrowthFlow, ConnectedNodesCompleteASkillThroughFiveMessagesAndItsClaimSurvivesARestart) {
  SetBalance(1e6);
  Play("at 0.5 drag node Head 1 node Head 3 over 0.6\n");
  SkillInfo& skill = Skill(1);
  const std::string name = skill.skilData->SkillName;
  Node& node = HeadNode(1);
  bool ready = false;
  int lastStep = node.nodedataToSave.currentMessge;
  // The limit of 20000 frames is about 11 minutes of game time; it ends the loop if the skill
  // never completes.
  for (int frame = 0; frame < 20000 && node.nodedataToSave.currentMessge < 5; ++frame) {
    Frame();
    const NodedataToSave& record = node.nodedataToSave;
    // The node's record has to agree with the row on every frame, since a save at any moment
    // stores the record and a restart rebuilds the row from it.
    ASSERT_EQ(record.claimButtonStatus, skill.claimButtonStatus) << "frame " << frame;
    ASSERT_GE(record.currentMessge, lastStep);
    // The step may rise by one at most in a frame, so no message can be skipped even when several
    // cells land together.
    ASSERT_LE(record.currentMessge, lastStep + 1);
    lastStep = record.currentMessge;
    if (skill.claimButtonStatus == SkillClaimStatus::ReadyToClaim && !ready) {
      ready = true;
      EXPECT_EQ(skill.completePercentage, 100);
      // The step counts finished messages. The claim opens while the fifth message is still on
      // show, so the record stands at 4 here and reaches 5 when that message is done.
      EXPECT_EQ(record.currentMessge, 4);
      ASSERT_FALSE(MessagesStartingWith(name).empty());
      EXPECT_EQ(MessagesStartingWith(name).back(), name + " 100% completed");
      EXPECT_TRUE(BadgeShown());
    }
    if (!ready) {
      ASSERT_EQ(skill.claimButtonStatus, SkillClaimStatus::InProgress) << frame;
    }
  }
  ASSERT_FALSE(player_->failed()) << player_->error();
  ASSERT_TRUE(ready);
  ASSERT_EQ(node.nodedataToSave.currentMessge, 5);
  // Comparing the whole list also rules out repeats and a wrong order, not just a missing message.
  EXPECT_EQ(MessagesStartingWith(name),
            (std::vector<std::string>{name, name + " 25% completed", name + " 50% completed",
                                      name + " 75% completed", name + " 100% completed"}));
  // The partner's skill may be waiting for its claim too, so the count is checked against this
  // value and not against a fixed 1.
  const int claimsBefore = panel_->claimCount;
  ASSERT_GE(claimsBefore, 1);

  // Shown: the reward is 100 seconds of the earning of that moment.
  Open();
  LockUnlockDataHandler& economy = *GameManager::Instance->lockUnlockDataHandler.Get();
  Tap(Centre(*Row(0).buttonToExpand.Get()));
  // Read straight after the tap that opens the row, so it is the earning the row used for its
  // reward.
  const double shownReward = economy.perSecEarning.RealValue() * 100;
  ASSERT_GT(shownReward, 0);
  EXPECT_NEAR(skill.skilData->nuron_RewardValue.RealValue(), shownReward, shownReward * 1e-6);
  EXPECT_EQ(skill.rewardValue.Get()->text(), IdleCurrency(shownReward).ToShortString("#.#"));

  // A later earning does not change what the claim pays. Frozen time: no cell pays meanwhile.
  economy.perSecEarning = economy.perSecEarning * 3.0f;
  Platform::Time::SetTimeScale(0);
  const double before = Balance();
  Tap(Centre(*skill.claimButton.Get()));
  EXPECT_NEAR(Balance() - before, shownReward, shownReward * 1e-6);
  EXPECT_EQ(skill.claimButtonStatus, SkillClaimStatus::Claimed);
  EXPECT_EQ(node.nodedataToSave.claimButtonStatus, SkillClaimStatus::Claimed);
  EXPECT_EQ(panel_->claimCount, claimsBefore - 1);
  EXPECT_FALSE(skill.claimButton.Get()->gameObject().activeSelf());
  EXPECT_TRUE(skill.claimedText.Get()->activeSelf());
  // A second tap where the button was pays nothing more.
  const double afterClaim = Balance();
  Tap(Centre(*skill.claimedText.Get()->GetComponent<Platform::RectTransform>()));
  EXPECT_EQ(Balance(), afterClaim);
  Platform::Time::SetTimeScale(1);

  // The partner's skill, part way, resumes where it stood.
  const float partnerPercent = Skill(3).completePercentage;
  const int partnerStep = HeadNode(3).nodedataToSave.currentMessge;
  const SkillClaimStatus partnerState = Skill(3).claimButtonStatus;
  Restart();
  // The skill and node references above belong to the ended session, so everything is looked up
  // again from here on.
  EXPECT_EQ(Skill(1).claimButtonStatus, SkillClaimStatus::Claimed);
  EXPECT_EQ(Skill(1).completePercentage, 100);
  EXPECT_EQ(HeadNode(1).nodedataToSave.currentMessge, 5);
  EXPECT_GE(Skill(3).completePercentage, partnerPercent);  // cells may have landed since
  EXPECT_LE(Skill(3).completePercentage, partnerPercent + 1);
  EXPECT_EQ(HeadNode(3).nodedataToSave.currentMessge, partnerStep);
  EXPECT_EQ(Skill(3).claimButtonStatus, partnerState);
  // Skill 1 is claimed and adds nothing to the rebuilt count, so only the partner can contribute
  // one.
  EXPECT_EQ(panel_->claimCount, partnerState == SkillClaimStatus::ReadyToClaim ? 1 : 0);
}

TEST_F(GrowthFlow, StoredRecordsSetEachRowAndTheClaimBadgeAtStart) {
  struct Case {
    const char* record;
    SkillClaimStatus state;
    int step;
    float percentage;
    int claims;
    const char* message;  // what the message line shows right after the start
  };
  // Keys left out of a record fall back to defaults, as the first two cases show with step 0.
  // Stored states 1 and 2 both come up as InProgress. In the last case 9 becomes Claimed and step
  // 8 becomes 5. The message line speaks only for the row that is part way.
  const Case cases[] = {
      {R"({"claimButtonStatus":1})", SkillClaimStatus::InProgress, 0, 0, 0, ""},
      {R"({"claimButtonStatus":2,"numberOfCellHit_ToThisNode":50})", SkillClaimStatus::InProgress,
       0, 66, 0, "制定计划"},
      {R"({"claimButtonStatus":3,"currentMessge":5,"numberOfCellHit_ToThisNode":100})",
       SkillClaimStatus::ReadyToClaim, 5, 100, 1, ""},
      {R"({"claimButtonStatus":4,"currentMessge":5,"numberOfCellHit_ToThisNode":100})",
       SkillClaimStatus::Claimed, 5, 100, 0, ""},
      // Out of range: the nearest valid values.
      {R"({"claimButtonStatus":9,"currentMessge":8,"numberOfCellHit_ToThisNode":100})",
       SkillClaimStatus::Claimed, 5, 100, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // The running session has to end before the record is seeded, and the record has to be in
    // place before Start(), where the rows take their state from it.
    player_.reset();
    game_.reset();
    Testing::SavedGame saved(scratch_);
    saved.Seed({}, {{"nodedata_Head_1", c.record}});
    Start();
    SkillInfo& skill = Skill(1);
    EXPECT_EQ(skill.claimButtonStatus, c.state);
    EXPECT_EQ(HeadNode(1).nodedataToSave.claimButtonStatus, c.state);
    EXPECT_EQ(HeadNode(1).nodedataToSave.currentMessge, c.step);
    EXPECT_EQ(skill.completePercentage, c.percentage);
    EXPECT_EQ(panel_->claimCount, c.claims);
    EXPECT_EQ(BadgeShown(), c.claims > 0);
    MessageDisplayHandler* line = MessageDisplayHandler::Instance;
    const bool shown = line->messagePopup.Get()->activeSelf();
    // A hidden line may still hold an old text, so it counts as empty whatever it contains.
    EXPECT_EQ(shown ? line->messageText.Get()->text() : std::string(), c.message);
  }
}

// The pump opens a 5 s window every 10 s; in it the once-a-second refresh hands it the
// growth button and takes it back in turn, so the button pulses only while a claim waits.
TEST_F(GrowthFlow, TheGrowthButtonPumpsWhileASkillWaitsAndRestsAtScaleOneOnceClaimed) {
  player_.reset();
  game_.reset();
  Testing::SavedGame saved(scratch_);
  saved.Seed({}, {{"nodedata_Head_1",
                   R"({"claimButtonStatus":3,"currentMessge":5,"numberOfCellHit_ToThisNode":100})"}});
  Start();
  ASSERT_EQ(panel_->claimCount, 1);
  ContinuosPump* pump = panel_->pump.Get();
  ASSERT_TRUE(pump);
  const Platform::Transform& button = panel_->hw_growth_root.Get()->transform();
  float largest = 1, smallest = 1;
  // Twelve seconds are longer than the pump's ten-second cycle, so a window falls inside the loop
  // wherever the cycle stands at the start.
  for (int frame = 0; frame < static_cast<int>(12 / kDt); ++frame) {
    Frame();
    const Vec3 scale = button.localScale();
    largest = std::max(largest, scale.x);
    smallest = std::min(smallest, scale.x);
    ASSERT_FLOAT_EQ(scale.y, scale.x);
  }
  // Frames sample the pulse every thirtieth of a second and can miss its peak of 1.1, so anything
  // above 1.08 is enough. The lower bound shows that the button only grows and never shrinks below
  // its resting size.
  EXPECT_GT(largest, 1.08f) << "the button pulses";
  EXPECT_LE(largest, 1.1f + 1e-4f);
  EXPECT_GE(smallest, 1.0f - 1e-4f);

  Open();
  Tap(Centre(*Row(0).buttonToExpand.Get()));
  Tap(Centre(*Skill(1).claimButton.Get()));
  ASSERT_EQ(Skill(1).claimButtonStatus, SkillClaimStatus::Claimed);
  ASSERT_EQ(panel_->claimCount, 0);
  Tap(Centre(*panel_->closeButton.Get()));
  Frames(1.1f);  // the next refresh takes the button back wherever the pulse stood
  // Eleven seconds again outlast one cycle, so a pump that still held the button would have to
  // show itself here.
  for (int frame = 0; frame < static_cast<int>(11 / kDt); ++frame) {
    ASSERT_EQ(button.localScale(), Vec3::One()) << "frame " << frame;
    ASSERT_FALSE(pump->_object.Get()) << "frame " << frame;
    Frame();
  }
}

TEST_F(GrowthFlow, ClaimCountAndBadgeFollowEachCall) {
  struct Step {
    bool value;
    int count;
    bool badge;
  };
  // The steps build on each other within one session: true adds a claim, false takes one off, and
  // the badge stays until the count is back at 0.
  const Step steps[] = {{true, 1, true}, {true, 2, true}, {false, 1, true}, {false, 0, false}};
  for (const Step& s : steps) {
    panel_->UpdateClaimCount(s.value);
    EXPECT_EQ(panel_->claimCount, s.count);
    EXPECT_EQ(BadgeShown(), s.badge);
  }
  // The number is written by the once-a-second refresh and not by the call itself, and it is
  // updated although the badge is hidden.
  Frames(1.1f);
  EXPECT_EQ(panel_->hw_CountText.Get()->text(), "0");
}

TEST_F(GrowthFlow, OpensAndClosesWithItsScaleAnimationsAndKeepsSkillListsAsLeft) {
  Platform::GameObject& info = *panel_->infoPanel.Get();
  ASSERT_FALSE(info.activeSelf());
  ASSERT_EQ(panel_->listOfOrganInfo.size(), 1u);
  Tap(Centre(*panel_->humanGrowthButton.Get()));
  EXPECT_TRUE(info.activeSelf());
  EXPECT_FALSE(panel_->humanGrowthButton.Get()->gameObject().activeSelf());
  EXPECT_FALSE(panel_->closeButton.Get()->gameObject().activeSelf());
  // The tap's two frames have only just begun the animation, so the scale must lie strictly
  // between 0 and 1.
  const float midway = info.transform().localScale().x;
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 1.0f);
  Frames(0.35f);
  EXPECT_FLOAT_EQ(info.transform().localScale().x, 1.0f);
  EXPECT_TRUE(panel_->closeButton.Get()->gameObject().activeSelf());

  SubOrganInfo& first = Row(0);
  Tap(Centre(*first.buttonToExpand.Get()));
  EXPECT_TRUE(first.skillsShown());
  EXPECT_FLOAT_EQ(first.arrow.Get()->transform().localRotation(), -90.0f);

  // Closing mirrors opening: the close button goes at once, the panel stays active while it
  // shrinks, and the growth button returns when it is done. Neither button can be pressed in the
  // middle of an animation.
  Tap(Centre(*panel_->closeButton.Get()));
  EXPECT_TRUE(info.activeSelf());
  EXPECT_FALSE(panel_->closeButton.Get()->gameObject().activeSelf());
  Frames(0.35f);
  EXPECT_FALSE(info.activeSelf());
  EXPECT_TRUE(panel_->humanGrowthButton.Get()->gameObject().activeSelf());
  EXPECT_TRUE(first.skillsShown());  // left open while the panel is closed
}

TEST_F(GrowthFlow, TheListScrollsByDragAndByWheel) {
  Open();
  // Opening every row makes the list longer, which gives it room to scroll.
  for (const auto& ref : panel_->listOfOrganInfo.at(0).Get()->subOrganInfoList) {
    Tap(Centre(*ref.Get()->buttonToExpand.Get()));
  }
  auto* content = panel_->rootContent.Get()->gameObject().GetComponent<Platform::RectTransform>();
  auto* window = panel_->closeButton.Get()->transform().parent();
  const Vec2 middle = Centre(*window->gameObject().GetComponent<Platform::RectTransform>());
  const float start = content->anchoredPosition().y;

  // The wheel amount carries no position, so the mouse is first moved over the list.
  pending_.push_back({Platform::PointerSource::Mouse, PointerAction::Move, 0, 0, middle});
  Frame();
  pendingWheel_ = -3;  // towards the user: further down the list
  Frames(0.5f);
  const float wheeled = content->anchoredPosition().y;
  EXPECT_GT(wheeled, start + 1);

  pending_.push_back({Platform::PointerSource::Touch, PointerAction::Down, 9, 0, middle});
  Frame();
  // Ten moves of 30 add up to 300. The check asks for just over 100, which leaves room for a drag
  // threshold and for the end of the list.
  for (int i = 1; i <= 10; ++i) {
    pending_.push_back({Platform::PointerSource::Touch, PointerAction::Move, 9, 0,
                        middle + Vec2(0, 30.0f * i)});
    Frame();
  }
  pending_.push_back({Platform::PointerSource::Touch, PointerAction::Up, 9, 0, middle + Vec2(0, 300)});
  Frames(1.0f);
  EXPECT_GT(content->anchoredPosition().y, wheeled + 100);
}

}  // namespace

namespace {

TEST_F(GrowthFlow, IdsThatNameNothingShowAsUnavailableAndEmptyMeansAreZero) {
  OrganInfo& section = *panel_->listOfOrganInfo.at(0).Get();
  SubOrganData orphan;
  orphan.SubOrganName = "无处";
  orphan.uniqueId = 999;  // no body part of the head
  orphan.skillList.resize(1);
  orphan.skillList[0].uniqueId = 999;  // no node of the head
  orphan.skillList[0].SkillName = "无从";
  SubOrganData empty;  // a row without skills
  // Id 0 is a real body part of the head, so the zero expected for this row comes from its lack of
  // skills and not from an unknown id.
  empty.uniqueId = 0;
  struct Case {
    SubOrganData* data;
    int skills;
  };
  for (const Case c : {Case{&orphan, 1}, Case{&empty, 0}}) {
    // The row is given the address of the data, so the data is declared outside the loop and
    // outlasts the frames run here. Data and organ type have to be set before InitPanel() builds
    // the skills from them.
    SubOrganInfo& row = *section.InstantiateSubOrgan();
    row.subOrganData = c.data;
    row.organType = OrganOfBody::Head;
    row.InitPanel();
    ASSERT_EQ(row.numOfInfo, c.skills);
    Frames(1.1f);  // the row's own once-a-second refresh
    EXPECT_EQ(row.percentage_Progress, 0);
    EXPECT_EQ(row.percentage.Get()->text(), "0%");
    // The remaining checks need a skill entry, and the empty row has none.
    if (c.skills == 0) continue;
    EXPECT_FALSE(row.available());
    EXPECT_TRUE(row.lockImage.Get()->activeSelf());
    EXPECT_FALSE(row.percentage.Get()->gameObject().activeSelf());
    SkillInfo& skill = *row.skillInfoList.at(0).Get();
    EXPECT_FALSE(skill.available());
    EXPECT_FALSE(skill.claimButton.Get()->interactable);
    EXPECT_FALSE(skill.rewardValue.Get()->gameObject().activeSelf());
    EXPECT_EQ(skill.skillName.Get()->text(), "无从");
    skill.OnClickOnClaimButton();  // pays nothing, counts nothing
    EXPECT_EQ(panel_->claimCount, 0);
  }
  // An organ without rows has nothing to average and must report 0, not the result of a division
  // by zero.
  OrganInfo& bare = *panel_->InstantiateMainOrgan();
  bare.Operate();
  EXPECT_EQ(bare.percentage_Progress, 0);
}

}  // namespace
