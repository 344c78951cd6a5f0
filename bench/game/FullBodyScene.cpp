/*
 * Brings the game up in a fixed worst-case state and steps it frame by frame for the benchmarks.
 * Start opens a session, writes the stored progress, loads the scene, fills in absent templates,
 * lets one second of frames pass and only then upgrades and links the nodes. After that the caller
 * drives Frame or RunUntilSteady and reads the counters. Cells, managers and progression are
 * reached through the game's static instances, so the figures describe the scene now loaded in
 * this process, not state held by the object.
 */
#include "FullBodyScene.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "body/BodyPartResources.h"
#include "core/EventHandler.h"
#include "core/GameManager.h"
#include "core/OrganOfBody.h"
#include "network/Cell.h"
#include "network/Node.h"
#include "network/NodeHandller.h"
#include "network/NodedataToSave.h"
#include "platform/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora::Bench {

namespace {

// Added to the travel time in RunUntilSteady to get a cell's whole lifetime; if it is shorter than
// the real burst, the wait can end too early.
constexpr float kBurstSeconds = 1.0f;  // a cell's burst grows and fades for this long

// A malformed literal makes parse throw, so a typing error in the JSON below stops the run instead
// of giving an empty template. The label is handed on with the parsed tree.
Platform::ObjectTemplate Template(const char* json, const char* label) {
  return Platform::ObjectTemplate::FromJson(nlohmann::ordered_json::parse(json), label);
}

// Visits parts region by region in kControllerOrder. Regions without a controller and references
// that resolve to null are skipped, so callbacks get valid references and need no checks of their
// own.
template <class F>
void ForEachPart(F&& f) {
  for (OrganOfBody organ : kControllerOrder) {
    BaseController* controller = GameManager::Instance->GetController(organ);
    if (!controller) continue;
    for (const auto& ref : controller->allpartsInfo) {
      if (BodyPart* part = ref.Get()) f(*controller, *part);
    }
  }
}

}  // namespace

std::unique_ptr<FullBodyScene> FullBodyScene::Start(const SceneOptions& options,
                                                    std::string& error) {
  App::SessionConfig config;
  // VELMORA_BENCH_ASSETS is a macro that the build has to define.
  config.assetsRoot = VELMORA_BENCH_ASSETS;
  config.firstScene = "Loader";
  config.skipTutorial = true;
  config.window = options.window;
  config.windowWidth = options.width;
  config.windowHeight = options.height;
  int exitCode = 0;
  std::unique_ptr<FullBodyScene> scene(new FullBodyScene());
  scene->session_ = App::GameSession::Start(config, error, exitCode);
  if (!scene->session_) return nullptr;

  // A player past the tutorial with the whole body open, at the top level so that no
  // level-up happens while frames are measured.
  scene->OpenEverything();
  // OpenEverything has to come before this load, so that the scene's objects find the unlock
  // records when they start. An exception from loading becomes the error text and a null result.
  try {
    Platform::SceneManager::LoadSceneNow("GamePlay");
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  if (!GameManager::Instance || !LockUnlockDataHandler::Current()) {
    error = "GamePlay has no game manager or progression holder";
    return nullptr;
  }
  LockUnlockDataHandler& progression = *LockUnlockDataHandler::Current();
  // The top level is asked of the progression holder, which is available only once the scene is
  // loaded; that is why this key is not written in OpenEverything.
  Platform::Prefs::SetInt(LockUnlockDataHandler::kCurrentLevelKey, progression.TopLevel());
  if (options.travelTime > 0) progression.speedUpgradeInfo.baseUpgradeValue = options.travelTime;
  scene->InstallMissingTemplates();

  // Starts run, unlocked parts' pictures shrink away, nodes read their records.
  for (int i = 0; i < 60; ++i) scene->Frame();
  scene->ConnectAndUpgradeEveryNode();
  return scene;
}

void FullBodyScene::OpenEverything() {
  Platform::Prefs::SetInt(TutorialPrefs::kGrowthClaimKey, 1);
  Platform::Prefs::SetInt(TutorialPrefs::kPartUnlockKey, 1);
  Platform::Prefs::SetInt(TutorialPrefs::kNodeUpgradeKey, 1);
  Platform::Prefs::SetInt(TutorialPrefs::kTapOnNodeKey, 1);
  // Part ids run from 0 within each region; a list longer than the region is harmless.
  std::string all;
  // Builds "0,1,2" and so on up to 31, with no comma before the first id. A region with a part id
  // of 32 or more would need a higher bound.
  for (int id = 0; id < 32; ++id) all += (id ? "," : "") + std::to_string(id);
  for (OrganOfBody organ : kControllerOrder) {
    Platform::Prefs::SetInt(std::string(OrganName(organ)) + "Unlock", 1);
    Platform::Prefs::SetString(std::string(OrganName(organ)) + "UnlockPart", all);
  }
}

// Has to run before the first frames. Templates the scene already has are kept, so benchTemplates_
// turns true only when at least one was put in here.
void FullBodyScene::InstallMissingTemplates() {
  if (!NodeHandller::Instance) {
    Platform::GameObject& holder = Platform::World::Current().CreateObject("NodeHandller");
    holder.AddComponent<NodeHandller>();
  }
  // Relies on the component having set Instance by the time AddComponent returns.
  NodeHandller& handler = *NodeHandller::Instance;
  if (handler.cellTemplate.empty()) {
    benchTemplates_ = true;
    // The paths "/Cell/Dot" and "/Cell/Burst" must match the child names below. MeasureCellDots in
    // GameBench.cpp picks sprites by the path "art/cell.svg", so a change of picture has to be
    // made there too.
    handler.cellTemplate = Template(R"({"name": "Cell", "objects": [
        {"name": "Cell", "components": [{"type": "Cell", "cell": "/Cell/Dot", "confettie": "/Cell/Burst"}],
         "children": [
           {"name": "Dot", "components": [{"type": "SpriteRenderer", "sprite": "art/cell.svg",
                                           "size": [0.16, 0.16], "sortingOrder": 40}]},
           {"name": "Burst", "components": [{"type": "SpriteRenderer", "sprite": "art/cell.svg",
                                             "size": [0.3, 0.3], "sortingOrder": 41}]}]}]})",
                                    "bench Cell");
  }
  BodyPartResources* resources = BodyPartResources::Instance;
  if (resources && resources->nuronFromNodeTemplate.empty()) {
    benchTemplates_ = true;
    resources->nuronFromNodeTemplate = Template(R"({"name": "Pop", "objects": [
        {"name": "Pop", "components": [{"type": "NuronFromNode", "nuronIcon": "/Pop/Icon"}],
         "children": [{"name": "Icon", "components": [{"type": "SpriteRenderer",
                       "sprite": "art/icon_nuron.svg", "size": [0.3, 0.3], "sortingOrder": 42}]}]}]})",
                                                "bench Pop");
  }
}

// Works in two passes, so every node has its top level before the first link is made. Both
// counters restart from zero.
void FullBodyScene::ConnectAndUpgradeEveryNode() {
  nodes_ = 0;
  ForEachPart([&](BaseController&, BodyPart& part) {
    for (Node* node : part.listOfNode) {
      ++nodes_;
      // Goes through the game's own upgrade step instead of setting the level; the loop ends only
      // because each call raises it.
      while (node->nodedataToSave.currentUpgradeLevel < NodedataToSave::kMaxUpgradeLevel) {
        node->OnLevelUpgrade();
      }
    }
  });
  connections_ = 0;
  ForEachPart([&](BaseController&, BodyPart& part) {
    // The part itself comes first, so nodes are linked within their part as well as to the
    // neighbouring ones.
    std::vector<BodyPart*> near{&part};
    for (const auto& ref : part.listOfNeighbour) {
      if (BodyPart* neighbour = ref.Get()) near.push_back(neighbour);
    }
    for (Node* node : part.listOfNode) {
      for (BodyPart* other : near) {
        for (Node* partner : other->listOfNode) {
          // A pair can come up from both ends, and a part can be reached again through its
          // neighbour's list. The partner check keeps a link the node already holds from being
          // added and counted twice.
          if (partner == node || node->HasPartner(*partner)) continue;
          node->AddNodeToList(partner);
          ++connections_;
        }
      }
    }
  });
}

void FullBodyScene::Frame() { session_->Frame(kFrame); }

void FullBodyScene::RunUntilSteady(float quietSeconds) {
  const float lifetime = TravelTime() + kBurstSeconds;
  // With a short quiet time the pool could look steady before the first cells have landed, so one
  // full lifetime is run first. For 33 s of travel that is about 34 s, or some 2040 frames.
  if (quietSeconds > 0) {
    for (int i = 0; i < static_cast<int>(lifetime / kFrame); ++i) Frame();
  }
  // The 30 extra frames give half a second of margin. Four seconds of travel and no quietSeconds
  // ask for about 330 unchanged frames; quietSeconds of 1 asks for about 90.
  const int lifetimeFrames =
      static_cast<int>((quietSeconds > 0 ? quietSeconds : lifetime) / kFrame) + 30;
  std::size_t pool = EventHandler::listOfCell.size();
  int quiet = 0;
  while (quiet < lifetimeFrames) {
    Frame();
    const std::size_t now = EventHandler::listOfCell.size();
    // Any change in size, up or down, starts the count again, so the loop ends only after an
    // unbroken quiet run.
    quiet = now == pool ? quiet + 1 : 0;
    pool = now;
  }
}

int FullBodyScene::CellsInFlight() const {
  int moving = 0;
  // The list also holds cells at rest waiting for reuse, so this is at most PoolSize.
  for (const Cell* cell : EventHandler::listOfCell) moving += cell->isMoving ? 1 : 0;
  return moving;
}

int FullBodyScene::PoolSize() const { return static_cast<int>(EventHandler::listOfCell.size()); }

// Reads the current upgrade value, whereas Start sets the base value; gives 0 when no progression
// holder exists.
float FullBodyScene::TravelTime() const {
  const LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
  return progression ? static_cast<float>(progression->speedUpgradeInfo.currentUpgradeValue) : 0;
}

}  // namespace Velmora::Bench
