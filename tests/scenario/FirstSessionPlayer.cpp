#include "FirstSessionPlayer.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "app/Script.h"
#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "network/Node.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora::Testing {

namespace {

constexpr double kThinkEvery = 0.25;   // game seconds between two looks at the screen
constexpr float kLongestLine = 1.6f;   // world units
constexpr int kLinesPerNode = 3;
// The whole body between the two bars, a little low, so that the upgrade popup of a node
// at the top of the head still opens below the top bar.
constexpr float kViewSize = 11;
constexpr float kViewY = 0.5f;
constexpr const char* kLevelUpOk = "LevelUp/Popup/Panel/OkButton";
constexpr const char* kNodeUpgrade = "NodeUpgrade/Popup/Bg";

double ToDouble(IdleCurrency value) { return value.Value * std::pow(10.0, value.Exp); }

std::vector<BaseController*> Regions() {
  std::vector<BaseController*> regions;
  if (!GameManager::Instance) return regions;
  for (OrganOfBody organ : kControllerOrder) {
    if (BaseController* c = GameManager::Instance->GetController(organ)) regions.push_back(c);
  }
  return regions;
}

bool UiShown(const std::string& path) {
  for (Platform::Canvas* canvas : Platform::Canvas::RootCanvasesInDrawOrder()) {
    Platform::Transform* found = canvas->transform().Find(path);
    if (found && found->gameObject().activeInHierarchy()) return true;
  }
  return false;
}

int LineCount(const Node& node) {
  return static_cast<int>(node.primaryListOfNodeToConnect.size() +
                          node.secondaryListOfNodeToConnect.size());
}

std::string NodeTarget(const Node& node) {
  return "node " + std::string(OrganName(node.nodePlace)) + " " + std::to_string(node.uniqueId);
}

bool RegionOpen(OrganOfBody organ) {
  BaseController* c = GameManager::Instance ? GameManager::Instance->GetController(organ) : nullptr;
  return c && c->IsUnlock();
}

}  // namespace

PlayFigures ReadFigures() {
  PlayFigures f;
  LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
  if (progression) {
    f.level = progression->CurrentLevel();
    f.lines = static_cast<int>(ToDouble(LockUnlockDataHandler::totalLineConnected()));
    f.speedLevel = progression->speedUpgradeInfo.currentLevel();
    f.earningLevel = progression->earningUpgradeInfo.currentLevel();
  }
  f.nuron = ToDouble(GameCurrencyHandler::nuron());
  f.dna = GameCurrencyHandler::dna();
  for (BaseController* region : Regions()) {
    if (!region->IsUnlock()) continue;
    ++f.regions;
    for (const auto& ref : region->allpartsInfo) {
      BodyPart* part = ref.Get();
      if (!part || !part->isUnlock) continue;
      ++f.parts;
      for (Node* node : part->listOfNode) f.nodeUpgrades += node->nodedataToSave.currentUpgradeLevel;
    }
  }
  return f;
}

FirstSessionPlayer::FirstSessionPlayer(App::GameSession& game, const std::string& script)
    : game_(game) {
  App::ScriptParseResult parsed = App::ParseScript(script, "first touches");
  if (!parsed.ok()) {
    error_ = parsed.error;
    return;
  }
  player_ = std::make_unique<App::ScriptPlayer>(std::move(parsed.script), targets_);
  game_.SetEventSource([this](Platform::FrameEvents& events, float) {
    if (player_) player_->Step(time_, events);
  });
}

void FirstSessionPlayer::PlayUntil(double seconds, float dt) {
  while (time_ < seconds && error_.empty() && !game_.quitRequested()) {
    time_ += dt;
    game_.Frame(dt);
    if (player_ && player_->failed()) error_ = player_->error();
    if (time_ >= nextThink_) {
      nextThink_ = time_ + kThinkEvery;
      Think();
    }
  }
}

void FirstSessionPlayer::Send(const std::string& command, const std::string& kind) {
  std::ostringstream text;
  text.precision(17);
  text << "at " << time_ << " " << command << "\n";
  App::ScriptParseResult parsed = App::ParseScript(text.str(), "player");
  if (!parsed.ok()) {
    error_ = parsed.error;
    return;
  }
  player_ = std::make_unique<App::ScriptPlayer>(std::move(parsed.script), targets_);
  ++actions_[kind];
}

// A line the game did not make is not tried again until another part opens.
void FirstSessionPlayer::CheckLastLine() {
  Node* a = lastLine_.first.Get();
  Node* b = lastLine_.second.Get();
  if (!a || !b || time_ < lastLineCheckAt_) return;
  if (!a->HasPartner(*b)) {
    refused_.insert({a, b});
    ++actions_["line refused"];
  }
  lastLine_ = {};
}

// A node upgrade is two taps: the node opens its popup, the popup's button buys. A node
// whose purchase did not go through (its popup out of reach) is not offered again.
bool FirstSessionPlayer::CheckNodeUpgrade() {
  Node* node = upgrade_.first.Get();
  if (!node) return false;
  BaseController* region = GameManager::Instance->GetController(node->nodePlace);
  if (!region) return false;
  if (upgrade_.second < 0) {
    upgrade_.second = region->currentNodeUpgradeLevel;
    Send(std::string("tap ui ") + kNodeUpgrade, "node upgrade");
    return true;
  }
  if (region->currentNodeUpgradeLevel == upgrade_.second) {
    noUpgrade_.insert(node);
    ++actions_["node upgrade refused"];
  }
  upgrade_ = {};
  return false;
}

// The tutorial leaves the camera close on the head: zoom out to the whole body and move
// it to the middle by a drag on free ground beside the body.
bool FirstSessionPlayer::LookAtTheWholeBody() {
  Platform::Camera* camera = Platform::Camera::Main();
  if (!camera) return false;
  const Platform::Vec3 at = camera->transform().position();
  const bool sized = std::abs(camera->orthographicSize - kViewSize) < 0.05f;
  const bool centred = std::abs(at.x) < 0.05f && std::abs(at.y - kViewY) < 0.05f;
  if (sized && centred) return false;
  std::ostringstream command;
  if (!sized) {
    command << "wheel " << camera->orthographicSize - kViewSize;
  } else {
    // The drag moves the picture with the finger, the camera the other way.
    const float x = at.x + 4.8f, y = at.y;
    command << "drag point " << x << " " << y << " point " << x + at.x << " " << y + at.y - kViewY
            << " over 0.5";
  }
  Send(command.str(), "camera");
  return true;
}

void FirstSessionPlayer::Think() {
  if (!error_.empty() || (player_ && !player_->finished())) return;
  if (!TutorialPrefs::IsGrowthClaimButtonTutoDone()) return;  // the first touches go on

  CheckLastLine();
  if (lastLine_.first.Get()) return;  // still growing
  std::vector<BaseController*> regions = Regions();
  const PlayFigures now = ReadFigures();
  if (now.parts != partsSeen_) {
    partsSeen_ = now.parts;
    refused_.clear();
  }

  if (UiShown(kLevelUpOk)) return Send(std::string("tap ui ") + kLevelUpOk, "popup");
  if (CheckNodeUpgrade()) return;
  if (LookAtTheWholeBody()) return;

  for (BaseController* region : regions) {
    if (!region->IsUnlock() && now.level >= region->levelNumberToUnlock &&
        now.dna >= region->organUnlockCost_DNA) {
      return Send("tap region " + std::string(OrganName(region->organType)), "region");
    }
  }

  const IdleCurrency balance = GameCurrencyHandler::nuron();
  std::string best, bestKind;
  double bestPrice = std::numeric_limits<double>::infinity();
  Node* bestNode = nullptr;
  std::pair<Node*, Node*> bestLine{nullptr, nullptr};
  auto offer = [&](double price, const std::string& command, const std::string& kind,
                   Node* node = nullptr, std::pair<Node*, Node*> line = {nullptr, nullptr}) {
    if (price < bestPrice && balance >= IdleCurrency(price * 1.001)) {
      bestPrice = price;
      best = command;
      bestKind = kind;
      bestNode = node;
      bestLine = line;
    }
  };

  LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
  std::vector<Node*> open;
  for (BaseController* region : regions) {
    if (!region->IsUnlock()) continue;
    for (const auto& ref : region->allpartsInfo) {
      BodyPart* part = ref.Get();
      if (!part) continue;
      const bool ready = part->partState == PartState::ReadyToUnlock ||
                         part->partState == PartState::NotEnoughNuronAfterReadyToUnlock;
      if (!part->isUnlock && ready && progression) {
        offer(ToDouble(progression->GetNextPartUnlockCost()),
              "tap part " + std::string(OrganName(region->organType)) + " " +
                  std::to_string(part->uniqueId),
              "part");
      }
      if (!part->isUnlock) continue;
      for (Node* node : part->listOfNode) {
        open.push_back(node);
        if (node->isConnected() && node->nodedataToSave.currentUpgradeLevel < 2 &&
            !noUpgrade_.count(node)) {
          offer(ToDouble(region->node_currentUpgradeCost), "tap " + NodeTarget(*node), "node", node);
        }
      }
    }
  }

  // Lines between nodes of the same or neighbouring open parts.
  auto costPerUnit = [](const Node& n) {
    BaseController* c = GameManager::Instance->GetController(n.nodePlace);
    return c ? c->connectionCostPerUnit : 0;
  };
  auto neighbours = [](const Node& a, const Node& b) {
    BodyPart* pa = a.bodyPart.Get();
    BodyPart* pb = b.bodyPart.Get();
    if (!pa || !pb) return false;
    if (pa == pb) return true;
    for (const auto& n : pa->listOfNeighbour) {
      if (n.Get() == pb) return true;
    }
    return false;
  };
  for (size_t i = 0; i < open.size(); ++i) {
    Node& a = *open[i];
    if (LineCount(a) >= kLinesPerNode) continue;
    for (size_t j = i + 1; j < open.size(); ++j) {
      Node& b = *open[j];
      if (LineCount(b) >= kLinesPerNode || a.HasPartner(b) || !neighbours(a, b)) continue;
      if (!RegionOpen(a.nodePlace) || !RegionOpen(b.nodePlace)) continue;
      if (refused_.count({&a, &b})) continue;
      const float length =
          Platform::Vec3::Distance(a.transform().position(), b.transform().position());
      if (length > kLongestLine) continue;
      const int perUnit = (costPerUnit(a) + costPerUnit(b)) / 2;
      offer(length * perUnit, "drag " + NodeTarget(a) + " " + NodeTarget(b) + " over 0.3", "line",
            nullptr, {&a, &b});
    }
  }
  if (progression) {
    if (progression->speedUpgradeInfo.CanUpgrade()) {
      offer(ToDouble(progression->speedUpgradeInfo.currentUpgradeCost),
            "tap ui BottomHUD/SpeedButtonRoot/Button", "speed");
    }
    if (progression->earningUpgradeInfo.CanUpgrade()) {
      offer(ToDouble(progression->earningUpgradeInfo.currentUpgradeCost),
            "tap ui BottomHUD/EarningButtonRoot/Button", "earning");
    }
  }
  if (best.empty()) return;
  if (bestLine.first) {
    lastLine_ = {Platform::ObjectRef<Node>(bestLine.first), Platform::ObjectRef<Node>(bestLine.second)};
    lastLineCheckAt_ = time_ + 1.0;  // the drag, then the line's growth
  }
  if (bestNode) upgrade_ = {Platform::ObjectRef<Node>(bestNode), -1};
  Send(best, bestKind);
}

}  // namespace Velmora::Testing
