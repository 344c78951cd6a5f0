// A scripted player for long games: it looks at the running game as a person looks at the
// screen (balances, prices, what is open, ready or connected, which tutorial hand shows)
// and acts only through touches that the script player sends down the real input path,
// one gesture at a time, with one finger that takes its time: a drag 0.5 s, the next touch
// 0.5 s later, a growth-panel step 1 s; a tutorial hand is read for 1 s and the level-up
// popup for 2 s before they are followed.
//
// It plays the greedy policy the pacing table of assets/README.md is made with
// (tools/body/simulate_economy.py), the tutorial included:
//  - the level-up popup is closed first; then every ready skill is claimed in the growth
//    panel (after the tutorial's claim step), the tutorial's tap-on-node hand is followed,
//    a region is opened as soon as its level and DNA allow, the part hand is followed, and
//    the claim step is played (the first row's skills, the close button, the hint);
//  - otherwise it buys the cheapest of: a line between two nodes of one open part or of two
//    bordering ones (at most three lines a node, none longer than 1.6 units, none through a
//    third node the drag would collect), the next ready part (parts carrying DNA first,
//    then by level), the region's node upgrade on its busiest node, one earning or one
//    speed level. When the cheapest is not affordable yet it waits for it; nothing dearer
//    jumps ahead.
// A line the game refuses (it crosses a locked part or leaves the body) is not tried again
// until another part opens; a node whose upgrade popup did not open is not offered again.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/ScriptPlayer.h"
#include "app/ScriptTargets.h"
#include "core/OrganOfBody.h"
#include "network/Node.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora::Testing {

// The game's figures a checkpoint compares.
struct PlayFigures {
  int level = 0;
  int parts = 0;    // unlocked body parts, the first one included
  int regions = 0;  // open regions, the head included
  double nuron = 0;
  int dna = 0;
  int lines = 0;
  int nodeUpgrades = 0;  // node levels bought, over every region
  int speedLevel = 0, earningLevel = 0;
  int claims = 0;  // growth skills claimed
};

PlayFigures ReadFigures();

class FirstSessionPlayer {
 public:
  // Plays a fresh game from its first frame, the tutorial included.
  explicit FirstSessionPlayer(App::GameSession& game);

  // Runs frames of `dt` until the game clock reaches `seconds` since the start.
  void PlayUntil(double seconds, float dt);

  double time() const { return time_; }
  // The highest balance since WatchPeak, frame by frame.
  void WatchPeak();
  double peak() const { return peak_; }
  // What went wrong: a touch whose target was missing, or an unknown failure.
  const std::string& error() const { return error_; }
  // Touches made, by kind ("line", "line refused", "part", "region", "node", "node upgrade",
  // "node upgrade refused", "speed", "earning", "popup", "claim", "growth panel", "scroll",
  // "tutorial", "camera").
  const std::map<std::string, int>& actions() const { return actions_; }

 private:
  // One purchase on offer: its price, the touches that buy it, what it is.
  struct Offer {
    double price = 0;
    bool strictly = false;  // lines need a balance above their price
    std::string command, kind;
    Node* node = nullptr;
    std::pair<Node*, Node*> line{nullptr, nullptr};
  };

  void Think();
  bool FollowTutorial();
  bool FollowPartHand();
  bool PlayClaimStep();
  bool ClaimSkills();
  bool ScrollTo(const std::string& path);
  bool LookAtTheWholeBody();
  void CollectOffers(std::vector<Offer>& offers);
  void CandidateLines();
  void Send(const std::string& command, const std::string& kind, double busy);
  void CheckLastLine();
  void CheckNodeUpgrade();
  int RowOfSkill(int skill);

  App::GameSession& game_;
  bool trace_;  // VELMORA_PLAYER_TRACE set: every touch is printed with the balance and level
  App::GameScriptTargets targets_;
  std::unique_ptr<App::ScriptPlayer> player_;
  double time_ = 0;
  long frames_ = 0;
  float dt_ = 0;
  double busyUntil_ = 0;
  double peak_ = 0;
  bool watchPeak_ = false;
  // When the level-up popup, the tap-on-node hand and the claim step were first seen
  // (negative: not shown).
  double levelUpSeen_ = -1, tapHandSeen_ = -1, claimStepSeen_ = -1;

  // The growth panel: the skills to claim in this visit, and the claim step's progress.
  bool panelOpen_ = false;
  std::vector<int> toClaim_;
  int claimStepRow_ = -1;
  size_t claimStepSkill_ = 0;
  bool claimStepClosed_ = false;
  std::map<int, int> rowOfSkill_;

  // Candidate lines, computed again when a line, a part or a region is added.
  struct Line {
    double price;
    Node* a;
    Node* b;
  };
  std::vector<Line> lines_;
  std::tuple<int, int, int> linesFor_{-1, -1, -1};

  int partsSeen_ = 0;
  std::set<std::pair<const Node*, const Node*>> refused_;
  std::pair<Platform::ObjectRef<Node>, Platform::ObjectRef<Node>> lastLine_;
  // The node tapped for an upgrade, and its region's upgrade count before the purchase.
  Platform::ObjectRef<Node> upgradeNode_;
  int upgradeCountBefore_ = -1;
  std::set<const Node*> noUpgrade_;
  std::map<std::string, int> actions_;
  std::string error_;
};

}  // namespace Velmora::Testing
