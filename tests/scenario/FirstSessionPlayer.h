// A scripted player for long games: it looks at the running game as a person looks at the
// screen (balances, prices, what is open, ready or connected) and acts only through
// touches that the script player sends down the real input path, one gesture at a time.
//
// Each turn it takes the cheapest thing it can pay for: a region for DNA, a ready part, a
// line between neighbouring nodes (same or neighbouring part, at most three lines a node,
// none longer than 1.6 units), a node upgrade (tap the node, then the popup), the speed or
// earning upgrade. A line the game refuses (it crosses a locked part or leaves the body)
// is not tried again until another part opens. It closes the level-up popup when it shows.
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
};

PlayFigures ReadFigures();

class FirstSessionPlayer {
 public:
  // Starts acting once `script` (the first touches, e.g. the tutorial) has run.
  FirstSessionPlayer(App::GameSession& game, const std::string& script);

  // Runs frames of `dt` until the game clock reaches `seconds` since the start.
  void PlayUntil(double seconds, float dt);

  double time() const { return time_; }
  // What went wrong: a touch whose target was missing, or an unknown failure.
  const std::string& error() const { return error_; }
  // Touches made, by kind ("line", "line refused", "part", "region", "node", "node upgrade",
  // "speed", "earning", "popup", "camera").
  const std::map<std::string, int>& actions() const { return actions_; }

 private:
  void Think();
  bool LookAtTheWholeBody();
  void Send(const std::string& command, const std::string& kind);
  void CheckLastLine();
  bool CheckNodeUpgrade();

  App::GameSession& game_;
  App::GameScriptTargets targets_;
  std::unique_ptr<App::ScriptPlayer> player_;
  double time_ = 0;
  double nextThink_ = 0;
  int partsSeen_ = 0;
  std::set<std::pair<const Node*, const Node*>> refused_;
  std::pair<Platform::ObjectRef<Node>, Platform::ObjectRef<Node>> lastLine_;
  double lastLineCheckAt_ = 0;
  // The node tapped for an upgrade, and its region's upgrade count before the purchase
  // (-1 until the popup's button is tapped).
  std::pair<Platform::ObjectRef<Node>, int> upgrade_{{}, -1};
  std::set<const Node*> noUpgrade_;
  std::map<std::string, int> actions_;
  std::string error_;
};

}  // namespace Velmora::Testing
