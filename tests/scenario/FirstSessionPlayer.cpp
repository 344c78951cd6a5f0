#include "FirstSessionPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <tuple>

#include "app/Script.h"
#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "growth/SkillClaimStatus.h"
#include "network/Node.h"
#include "network/NodedataToSave.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/TutorialHandler.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora::Testing {

namespace {

// The finger, as the economy model moves it (seconds).
constexpr double kDrag = 0.5;         // a drag from node to node; the line is bought at the release
constexpr double kGap = 0.5;          // from one touch to the next
constexpr double kPanel = 1.0;        // a growth-panel touch waits for the panel's tween and hands
constexpr double kTutoRead = 1.0;     // a tutorial hand is looked at before it is followed
constexpr double kLevelUpRead = 2.0;  // the level-up popup is read before its button is tapped

constexpr float kLongestLine = 1.6f;  // world units
constexpr int kLinesPerNode = 3;
// The whole body between the two bars, a little low, so that the upgrade popup of a node
// at the top of the head still opens below the top bar.
constexpr float kViewSize = 11;
constexpr float kViewY = 0.5f;
constexpr const char* kLevelUpOk = "LevelUp/Popup/Panel/OkButton";
constexpr const char* kNodeUpgrade = "NodeUpgrade/Popup/Bg";
constexpr const char* kGrowthButton = "GrowthButton/Root/Button";
constexpr const char* kPanelClose = "GrowthPanel/InfoPanel/Window/Close";
constexpr const char* kHintButton = "AsManyConnection/Button";
constexpr const char* kPanelViewport = "GrowthPanel/InfoPanel/Window/Viewport";
const std::string kRow =
    "GrowthPanel/InfoPanel/Window/Viewport/Content/GrowthSection/SubOrganRoot/SubOrgan";

double ToDouble(IdleCurrency value) { return value.Value * std::pow(10.0, value.Exp); }

std::vector<BaseController*> Regions() {
  std::vector<BaseController*> regions;
  if (!GameManager::Instance) return regions;
  for (OrganOfBody organ : kControllerOrder) {
    if (BaseController* c = GameManager::Instance->GetController(organ)) regions.push_back(c);
  }
  return regions;
}

Platform::Transform* UiFind(const std::string& path) {
  for (Platform::Canvas* canvas : Platform::Canvas::RootCanvasesInDrawOrder()) {
    if (Platform::Transform* found = canvas->transform().Find(path)) return found;
  }
  return nullptr;
}

// An element's rectangle on the screen (pixels, origin bottom-left): lower-left and
// upper-right corners.
bool UiRect(const std::string& path, Platform::Vec2& low, Platform::Vec2& high) {
  Platform::Transform* found = UiFind(path);
  auto* rect = found ? found->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
  if (!rect) return false;
  Platform::Vec2 corners[4];
  rect->GetWorldCorners(corners);
  low = corners[0];
  high = corners[2];
  return true;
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

bool Ready(const BodyPart& part) {
  return !part.isUnlock && (part.partState == PartState::ReadyToUnlock ||
                            part.partState == PartState::NotEnoughNuronAfterReadyToUnlock);
}

// The head's skills by node id: only the head's are shown in the growth panel.
std::vector<Node*> HeadNodes() {
  std::vector<Node*> nodes;
  BaseController* head =
      GameManager::Instance ? GameManager::Instance->GetController(OrganOfBody::Head) : nullptr;
  if (!head) return nodes;
  for (const auto& ref : head->allpartsInfo) {
    if (BodyPart* part = ref.Get())
      nodes.insert(nodes.end(), part->listOfNode.begin(), part->listOfNode.end());
  }
  std::sort(nodes.begin(), nodes.end(),
            [](const Node* a, const Node* b) { return a->uniqueId < b->uniqueId; });
  return nodes;
}

bool SkillReady(const Node& node) {
  return node.nodedataToSave.claimButtonStatus == SkillClaimStatus::ReadyToClaim;
}

std::vector<int> ReadySkills() {
  std::vector<int> ready;
  for (Node* node : HeadNodes()) {
    if (SkillReady(*node)) ready.push_back(node->uniqueId);
  }
  return ready;
}

Node* HeadNode(int id) {
  for (Node* node : HeadNodes()) {
    if (node->uniqueId == id) return node;
  }
  return nullptr;
}

// Distance from p to the segment a-b.
float SegmentDistance(Platform::Vec3 p, Platform::Vec3 a, Platform::Vec3 b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length2 = dx * dx + dy * dy;
  float u = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  u = std::clamp(u, 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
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
  for (Node* node : HeadNodes())
    f.claims += node->nodedataToSave.claimButtonStatus == SkillClaimStatus::Claimed;
  return f;
}

FirstSessionPlayer::FirstSessionPlayer(App::GameSession& game)
    : game_(game), trace_(std::getenv("VELMORA_PLAYER_TRACE") != nullptr) {
  // Nothing can be done during the opening zoom; then the line hand is read.
  busyUntil_ = TutorialHandler::kZoomDelay + TutorialHandler::kZoomSeconds + kTutoRead;
  // The player looks at what the last frame left on the screen and its touch goes into
  // the frame that follows, as a script line of that time would.
  game_.SetEventSource([this](Platform::FrameEvents& events, float) {
    Think();
    if (player_) player_->Step(time_, events);
  });
}

void FirstSessionPlayer::PlayUntil(double seconds, float dt) {
  dt_ = dt;
  while (time_ < seconds && error_.empty() && !game_.quitRequested()) {
    // Counted in frames, so that the clock does not drift from the frames' own count.
    time_ = static_cast<double>(++frames_) * dt;
    game_.Frame(dt);
    if (player_ && player_->failed()) error_ = player_->error();
    if (watchPeak_) peak_ = std::max(peak_, ToDouble(GameCurrencyHandler::nuron()));
  }
}

void FirstSessionPlayer::WatchPeak() {
  watchPeak_ = true;
  peak_ = ToDouble(GameCurrencyHandler::nuron());
}

// One touch now; the finger is free again `busy` seconds later.
void FirstSessionPlayer::Send(const std::string& command, const std::string& kind, double busy) {
  std::ostringstream text;
  text.precision(17);
  text << "at " << time_ << " " << command << "\n";
  App::ScriptParseResult parsed = App::ParseScript(text.str(), "player");
  if (!parsed.ok()) {
    error_ = parsed.error;
    return;
  }
  player_ = std::make_unique<App::ScriptPlayer>(std::move(parsed.script), targets_);
  busyUntil_ = time_ + busy;
  ++actions_[kind];
  if (trace_) {
    const PlayFigures now = ReadFigures();
    std::printf("  %9.4f s  %-40s balance %9.0f, level %d\n", time_, command.c_str(), now.nuron,
                now.level);
  }
}

// A line the game did not make is not tried again until another part opens, unless a
// tutorial step that holds every line started while it was drawn.
void FirstSessionPlayer::CheckLastLine() {
  Node* a = lastLine_.first.Get();
  Node* b = lastLine_.second.Get();
  const TutorialPrefs* flags = TutorialPrefs::Instance;
  const bool held = flags && (flags->isRunningGrowthClaimButtonTuto || flags->isRunningAnyTuto);
  if (a && b && !a->HasPartner(*b) && !held) {
    refused_.insert({a, b});
    ++actions_["line refused"];
  }
  lastLine_ = {};
}

// A node upgrade is two touches: the node opens its popup, the popup's button buys. A node
// whose popup did not open (out of reach) or whose purchase did not go through is not
// offered again.
void FirstSessionPlayer::CheckNodeUpgrade() {
  Node* node = upgradeNode_.Get();
  BaseController* region = node && GameManager::Instance
                               ? GameManager::Instance->GetController(node->nodePlace)
                               : nullptr;
  if (!region) {
    upgradeNode_ = {};
    return;
  }
  if (upgradeCountBefore_ < 0) {
    if (!UiShown(kNodeUpgrade)) {
      noUpgrade_.insert(node);
      ++actions_["node upgrade refused"];
      upgradeNode_ = {};
      return;
    }
    upgradeCountBefore_ = region->currentNodeUpgradeLevel;
    Send(std::string("tap ui ") + kNodeUpgrade, "node upgrade", kGap);
    return;
  }
  if (region->currentNodeUpgradeLevel == upgradeCountBefore_) {
    noUpgrade_.insert(node);
    ++actions_["node upgrade refused"];
  }
  upgradeNode_ = {};
  upgradeCountBefore_ = -1;
}

int FirstSessionPlayer::RowOfSkill(int skill) {
  if (auto it = rowOfSkill_.find(skill); it != rowOfSkill_.end()) return it->second;
  for (int row = 0; UiFind(kRow + std::to_string(row)); ++row) {
    if (UiFind(kRow + std::to_string(row) + "/SkillRoot/Skill" + std::to_string(skill))) {
      return rowOfSkill_[skill] = row;
    }
  }
  return -1;
}

// The tutorial's hands, in the order the model follows them. True while a step holds the
// finger (or everything else).
bool FirstSessionPlayer::FollowTutorial() {
  TutorialPrefs* flags = TutorialPrefs::Instance;
  TutorialHandler* tutorial = TutorialHandler::Instance;
  if (!flags || !tutorial) return false;

  // Tap on node: the hand on the tutorial's node, read, then tapped.
  if (tapHandSeen_ >= 0) {
    if (time_ < tapHandSeen_ + kTutoRead) {
      busyUntil_ = tapHandSeen_ + kTutoRead;
      return true;
    }
    const Platform::Transform* at = tutorial->node1.Get();
    const Node* node = at ? at->gameObject().GetComponent<Node>() : nullptr;
    if (!node) {
      error_ = "the tutorial's node is not a node";
      return true;
    }
    Send("tap " + NodeTarget(*node), "tutorial", kGap);
    return true;
  }
  // Its popup then holds everything until the node is upgraded.
  if (flags->isTapOnNodeTutoDone && !TutorialPrefs::IsNodeUpgradeTutoDone()) {
    BaseController* head = GameManager::Instance->GetController(OrganOfBody::Head);
    const Platform::Transform* at = tutorial->node1.Get();
    Node* node = at ? at->gameObject().GetComponent<Node>() : nullptr;
    if (head && node && UiShown(kNodeUpgrade) &&
        GameCurrencyHandler::nuron() >= head->node_currentUpgradeCost) {
      upgradeNode_ = Platform::ObjectRef<Node>(node);
      upgradeCountBefore_ = head->currentNodeUpgradeLevel;
      Send(std::string("tap ui ") + kNodeUpgrade, "node upgrade", kGap);
    }
    return true;
  }
  return false;
}

// The part hand: once the camera has moved to the tutorial's part, the part is tapped
// when it is affordable. True while the hand shows.
bool FirstSessionPlayer::FollowPartHand() {
  TutorialHandler* tutorial = TutorialHandler::Instance;
  const Platform::GameObject* hand = tutorial ? tutorial->_tapOnPartHand.Get() : nullptr;
  if (!hand || TutorialPrefs::IsPartUnlockTutorialDone()) return false;
  if (!hand->activeInHierarchy()) return true;  // the camera moves to the part first
  const Platform::Transform* at = tutorial->partToUnlock.Get();
  const BodyPart* part = at ? at->gameObject().GetComponentInParent<BodyPart>() : nullptr;
  LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
  if (!part || !progression || part->isUnlock) return true;
  if (!(GameCurrencyHandler::nuron() >= progression->GetNextPartUnlockCost())) return true;
  Send("tap part " + std::string(OrganName(part->partplace)) + " " + std::to_string(part->uniqueId),
       "part", kGap);
  return true;
}

// The claim step: the growth button, the row of the ready skill, each of its skills, the
// close button and the hint's button, a panel step apart. True while it runs.
bool FirstSessionPlayer::PlayClaimStep() {
  TutorialPrefs* flags = TutorialPrefs::Instance;
  if (!flags || claimStepSeen_ < 0) return false;
  if (time_ < claimStepSeen_ + kTutoRead) {
    busyUntil_ = claimStepSeen_ + kTutoRead;
    return true;
  }
  if (claimStepRow_ < 0) {
    const std::vector<int> ready = ReadySkills();
    if (ready.empty()) return true;
    claimStepRow_ = RowOfSkill(ready.front());
    if (claimStepRow_ < 0) {
      error_ = "the growth panel has no row for skill " + std::to_string(ready.front());
      return true;
    }
    Send(std::string("tap ui ") + kGrowthButton, "tutorial", kPanel);
    return true;
  }
  const std::string rowPath = kRow + std::to_string(claimStepRow_);
  std::vector<int> rowSkills;
  for (const Node* node : HeadNodes()) {
    if (RowOfSkill(node->uniqueId) == claimStepRow_) rowSkills.push_back(node->uniqueId);
  }
  if (claimStepSkill_ == 0) {
    ++claimStepSkill_;
    Send("tap ui " + rowPath + "/Expand", "tutorial", kPanel);
    return true;
  }
  if (claimStepSkill_ <= rowSkills.size()) {
    const int skill = rowSkills[claimStepSkill_++ - 1];
    const Node* node = HeadNode(skill);
    if (node && SkillReady(*node)) {
      Send("tap ui " + rowPath + "/SkillRoot/Skill" + std::to_string(skill) + "/ClaimButton",
           "claim", kPanel);
    } else {
      busyUntil_ = time_ + kPanel;  // the finger passes over a skill not ready
    }
    return true;
  }
  if (!claimStepClosed_) {
    claimStepClosed_ = true;
    Send(std::string("tap ui ") + kPanelClose, "tutorial", kPanel);
    return true;
  }
  Send(std::string("tap ui ") + kHintButton, "tutorial", kGap);
  return true;
}

// The growth panel's rows below the first ones lie under the bottom of its scroll view: a
// slow drag inside the view brings the element to the view's middle (the finger rests
// before it lifts, so the list does not glide on). True when a drag was sent.
bool FirstSessionPlayer::ScrollTo(const std::string& path) {
  Platform::Vec2 low, high, viewLow, viewHigh;
  if (!UiRect(path, low, high) || !UiRect(kPanelViewport, viewLow, viewHigh)) return false;
  const float y = (low.y + high.y) / 2, margin = (viewHigh.y - viewLow.y) * 0.1f;
  if (y > viewLow.y + margin && y < viewHigh.y - margin) return false;
  const float x = (viewLow.x + viewHigh.x) / 2, middle = (viewLow.y + viewHigh.y) / 2;
  const float reach = (viewHigh.y - viewLow.y) * 0.4f;
  const float to = middle + std::clamp(middle - y, -reach, reach);
  std::ostringstream command;
  command << "drag screen " << x << " " << middle << " screen " << x << " " << to << " screen " << x
          << " " << to << " over 0.6";
  Send(command.str(), "scroll", kGap);
  return true;
}

// After the tutorial: the growth panel opened, each ready skill's row expanded and the
// skill claimed, the panel closed.
bool FirstSessionPlayer::ClaimSkills() {
  if (!TutorialPrefs::IsGrowthClaimButtonTutoDone()) return false;
  if (!panelOpen_) {
    toClaim_ = ReadySkills();
    if (toClaim_.empty()) return false;
    panelOpen_ = true;
    Send(std::string("tap ui ") + kGrowthButton, "growth panel", kPanel);
    return true;
  }
  while (!toClaim_.empty()) {
    const int skill = toClaim_.front();
    const Node* node = HeadNode(skill);
    const int row = RowOfSkill(skill);
    if (!node || row < 0 || !SkillReady(*node)) {
      toClaim_.erase(toClaim_.begin());
      continue;
    }
    const std::string rowPath = kRow + std::to_string(row);
    const Platform::Transform* skills = UiFind(rowPath + "/SkillRoot");
    if (!skills || !skills->gameObject().activeSelf()) {
      if (ScrollTo(rowPath + "/Expand")) return true;
      Send("tap ui " + rowPath + "/Expand", "growth panel", kGap);
      return true;
    }
    const std::string button =
        rowPath + "/SkillRoot/Skill" + std::to_string(skill) + "/ClaimButton";
    if (ScrollTo(button)) return true;
    toClaim_.erase(toClaim_.begin());
    Send("tap ui " + button, "claim", kGap);
    return true;
  }
  panelOpen_ = false;
  Send(std::string("tap ui ") + kPanelClose, "growth panel", kPanel);
  return true;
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
  Send(command.str(), "camera", 0);
  return true;
}

// Every line on offer: between nodes of one open part or of two bordering ones, at most
// kLinesPerNode a node, none longer than kLongestLine, none through a third open node.
void FirstSessionPlayer::CandidateLines() {
  std::vector<Node*> open;
  for (BaseController* region : Regions()) {
    if (!region->IsUnlock()) continue;
    for (const auto& ref : region->allpartsInfo) {
      BodyPart* part = ref.Get();
      if (part && part->isUnlock)
        open.insert(open.end(), part->listOfNode.begin(), part->listOfNode.end());
    }
  }
  float radius = 0;
  for (const Node* n : open) {
    if (auto* c = n->gameObject().GetComponent<Platform::CircleCollider2D>())
      radius = std::max(radius, c->radius);
  }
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
  lines_.clear();
  for (size_t i = 0; i < open.size(); ++i) {
    Node& a = *open[i];
    if (LineCount(a) >= kLinesPerNode) continue;
    const Platform::Vec3 pa = a.transform().position();
    for (size_t j = i + 1; j < open.size(); ++j) {
      Node& b = *open[j];
      if (LineCount(b) >= kLinesPerNode || a.HasPartner(b) || !neighbours(a, b)) continue;
      const Platform::Vec3 pb = b.transform().position();
      const float length = Platform::Vec3::Distance(pa, pb);
      if (length > kLongestLine) continue;
      const bool through = std::any_of(open.begin(), open.end(), [&](const Node* n) {
        return n != &a && n != &b && (n->nodePlace == a.nodePlace || n->nodePlace == b.nodePlace) &&
               SegmentDistance(n->transform().position(), pa, pb) < radius;
      });
      if (through) continue;
      const int perUnit = (costPerUnit(a) + costPerUnit(b)) / 2;
      lines_.push_back({double(length) * perUnit, &a, &b});
    }
  }
}

void FirstSessionPlayer::CollectOffers(std::vector<Offer>& offers) {
  LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
  const PlayFigures now = ReadFigures();
  const std::tuple<int, int, int> key{now.lines, now.parts, now.regions};
  if (key != linesFor_) {
    linesFor_ = key;
    CandidateLines();
  }
  for (const Line& line : lines_) {
    if (refused_.count({line.a, line.b}) || line.a->HasPartner(*line.b)) continue;
    offers.push_back({line.price,
                      true,
                      "drag " + NodeTarget(*line.a) + " " + NodeTarget(*line.b) + " over 0.5",
                      "line",
                      nullptr,
                      {line.a, line.b}});
  }
  if (!TutorialPrefs::IsNodeUpgradeTutoDone()) return;

  // The next ready part: those carrying DNA first, then by level.
  const BodyPart* next = nullptr;
  auto order = [](const BodyPart& p) {
    const bool dna = BodyPart::partCarriesDna && BodyPart::partCarriesDna(p.partplace, p.uniqueId);
    return std::make_tuple(!dna, p.leveltoUnlockThisPart, static_cast<int>(p.partplace),
                           p.uniqueId);
  };
  for (BaseController* region : Regions()) {
    if (!region->IsUnlock()) continue;
    for (const auto& ref : region->allpartsInfo) {
      const BodyPart* part = ref.Get();
      if (part && Ready(*part) && (!next || order(*part) < order(*next))) next = part;
    }
    // The region's node upgrade goes to its busiest node below the top level.
    Node* busiest = nullptr;
    for (const auto& ref : region->allpartsInfo) {
      BodyPart* part = ref.Get();
      if (!part || !part->isUnlock) continue;
      for (Node* node : part->listOfNode) {
        if (node->listOfCellGenerator.empty() || noUpgrade_.count(node) ||
            node->nodedataToSave.currentUpgradeLevel >= NodedataToSave::kMaxUpgradeLevel) {
          continue;
        }
        auto busy = [](const Node* n) {
          return std::make_pair(n->listOfCellGenerator.size(),
                                -n->nodedataToSave.currentUpgradeLevel);
        };
        if (!busiest || busy(node) > busy(busiest)) busiest = node;
      }
    }
    if (busiest) {
      offers.push_back({ToDouble(region->node_currentUpgradeCost), false,
                        "tap " + NodeTarget(*busiest), "node", busiest});
    }
  }
  if (next && progression) {
    offers.push_back({ToDouble(progression->GetNextPartUnlockCost()), false,
                      "tap part " + std::string(OrganName(next->partplace)) + " " +
                          std::to_string(next->uniqueId),
                      "part"});
  }
  if (!TutorialPrefs::IsPartUnlockTutorialDone() || !progression) return;
  UpgradableInfo& earning = progression->earningUpgradeInfo;
  if (earning.currentLevel() < earning.TopLevel()) {
    offers.push_back({ToDouble(earning.currentUpgradeCost), false,
                      "tap ui BottomHUD/EarningButtonRoot/Button", "earning"});
  }
  SpeedUpgradeInfo& speed = progression->speedUpgradeInfo;
  if (speed.currentLevel() < speed.TopLevel() && speed.NextValueAllowed()) {
    offers.push_back({ToDouble(speed.currentUpgradeCost), false,
                      "tap ui BottomHUD/SpeedButtonRoot/Button", "speed"});
  }
}

void FirstSessionPlayer::Think() {
  if (!error_.empty()) return;
  // The level-up popup and the tutorial's hands are noticed the frame they show, whatever
  // the finger does; each is read for a while before it is followed.
  auto notice = [this](bool shown, double& seen) {
    if (!shown) {
      seen = -1;
    } else if (seen < 0) {
      seen = time_ - dt_;  // it showed in the frame before
    }
  };
  TutorialPrefs* flags = TutorialPrefs::Instance;
  notice(UiShown(kLevelUpOk), levelUpSeen_);
  notice(flags && flags->isTapOnNodeTutoRunning && !flags->isTapOnNodeTutoDone, tapHandSeen_);
  notice(flags && flags->isRunningGrowthClaimButtonTuto, claimStepSeen_);
  if (time_ < busyUntil_ || (player_ && !player_->finished())) return;

  CheckLastLine();
  // A level-up popup that came up over a node's upgrade popup is closed first: the
  // upgrade's button lies under it.
  const bool popupFirst = levelUpSeen_ >= 0 && upgradeCountBefore_ < 0;
  if (upgradeNode_.Get() && !popupFirst) {
    CheckNodeUpgrade();
    if (time_ < busyUntil_) return;
  }
  const PlayFigures now = ReadFigures();
  if (now.parts != partsSeen_) {
    partsSeen_ = now.parts;
    refused_.clear();
  }

  if (levelUpSeen_ >= 0) {
    if (time_ < levelUpSeen_ + kLevelUpRead) {
      busyUntil_ = levelUpSeen_ + kLevelUpRead;
      return;
    }
    levelUpSeen_ = -1;
    return Send(std::string("tap ui ") + kLevelUpOk, "popup", kGap);
  }
  if (ClaimSkills()) return;
  if (FollowTutorial()) return;

  for (BaseController* region : Regions()) {
    if (!region->IsUnlock() && now.level >= region->levelNumberToUnlock &&
        now.dna >= region->organUnlockCost_DNA) {
      return Send("tap region " + std::string(OrganName(region->organType)), "region", kGap);
    }
  }

  if (FollowPartHand() || PlayClaimStep()) return;

  std::vector<Offer> offers;
  CollectOffers(offers);
  if (offers.empty()) return;
  const Offer& best =
      *std::min_element(offers.begin(), offers.end(),
                        [](const Offer& a, const Offer& b) { return a.price < b.price; });
  // The cheapest first: a dearer purchase never jumps ahead of one not yet affordable.
  const IdleCurrency balance = GameCurrencyHandler::nuron();
  if (best.strictly ? !(balance > IdleCurrency(best.price * 1.001))
                    : !(balance >= IdleCurrency(best.price))) {
    // While it waits, the finger brings the whole body into view (the tutorial leaves the
    // camera close on the head, and the game moves it now and then).
    if (TutorialPrefs::IsGrowthClaimButtonTutoDone()) LookAtTheWholeBody();
    return;
  }
  if (best.line.first) {
    lastLine_ = {Platform::ObjectRef<Node>(best.line.first),
                 Platform::ObjectRef<Node>(best.line.second)};
    return Send(best.command, best.kind, kDrag + kGap);
  }
  if (best.node) {
    upgradeNode_ = Platform::ObjectRef<Node>(best.node);
    upgradeCountBefore_ = -1;
    return Send(best.command, best.kind, kGap);
  }
  Send(best.command, best.kind, kGap);
}

}  // namespace Velmora::Testing
