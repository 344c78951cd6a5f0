// GameManager::UpdateAllPart on a full body: six open regions of six parts each, linked
// along each region and across neighbouring regions, with open, ready and level-locked
// parts. It runs after every change of the nuron balance (so after every arriving cell),
// which is why it must stay cheap and allocation-free while no part changes state.
//
// Goal: one call < 20 µs. "allocs/call" counts heap allocations per call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "app/GameComponents.h"
#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "body/BodyPartResources.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "core/IdleCurrencyPrefs.h"
#include "network/Node.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/TutorialPrefs.h"

// Every heap allocation of the program is counted. GCC sees the replaced operator delete
// inlined next to library allocations and takes malloc/free for a mismatch, so that
// warning is off for this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace Velmora {
namespace {

constexpr int kPartsPerRegion = 6;
constexpr const char* kControllerTypes[] = {"HeadDataHandler",    "TorsoController",
                                            "LeftHandController", "RightHandController",
                                            "LeftLegController",  "RightLegController"};

class FullBody {
 public:
  FullBody() {
    store_ = Platform::PrefsStore::InMemory();
    Platform::Prefs::Install(store_.get());
    BindIdleCurrencyToPrefs();
    Platform::RegisterPlatformComponents();
    App::RegisterGameComponents();
    Platform::Assets::SetRoot(VELMORA_BENCH_ASSETS);
    Platform::Time::Reset();
    Platform::Routines::Reset();
    Platform::World::MakeCurrent(&world_);

    // A returning player past the tutorial, every region open with its part 0 unlocked.
    Platform::Prefs::SetInt(TutorialPrefs::kGrowthClaimKey, 1);
    Platform::Prefs::SetInt(TutorialPrefs::kPartUnlockKey, 1);
    Platform::Prefs::SetInt(TutorialPrefs::kNodeUpgradeKey, 1);
    Platform::Prefs::SetInt(TutorialPrefs::kTapOnNodeKey, 1);
    for (OrganOfBody organ : kControllerOrder) {
      Platform::Prefs::SetInt(std::string(OrganName(organ)) + "Unlock", 1);
      Platform::Prefs::SetString(std::string(OrganName(organ)) + "UnlockPart", "0");
    }

    std::vector<Platform::GameObject*> roots;
    {
      Platform::World::BuildScope scope(world_);
      roots = Build();
    }
    for (Platform::GameObject* root : roots) world_.RunActivation(*root);
    // Starts, then the unlocked parts' pictures shrink away.
    for (int i = 0; i < 60; ++i) Frame();
  }
  ~FullBody() {
    Platform::Routines::Reset();
    Platform::World::MakeCurrent(nullptr);
    Platform::Prefs::Install(nullptr);
  }

  int PartCount() const { return static_cast<int>(parts_.size()); }
  int CountIn(PartState state) const {
    int n = 0;
    for (const BodyPart* part : parts_) n += part->partState == state ? 1 : 0;
    return n;
  }

 private:
  void Frame() {
    Platform::Time::BeginFrame(1.0f / 60);
    world_.BeginFrame();
    world_.RunStartsAndUpdates();
    world_.RunLateUpdates();
    Platform::Routines::Step();
    world_.EndOfFrame();
  }

  std::vector<Platform::GameObject*> Build() {
    auto& flags = world_.CreateObject("TutorialPrefs");
    flags.AddComponent<TutorialPrefs>();

    auto& managerObject = world_.CreateObject("GameManager");
    auto& manager = managerObject.AddComponent<GameManager>();
    auto& progression = managerObject.AddComponent<LockUnlockDataHandler>();
    manager.lockUnlockDataHandler = &progression;
    progression.baseUnlockCost.push_back({OrganOfBody::Head, IdleCurrency(100), 1.5f});
    progression.listOfNumberOfCellTolevelUp = {10, 30, 60, 100, 150};
    progression.speedUpgradeInfo.baseUpgradeValue = 2;
    progression.speedUpgradeInfo.baseUpgradeCost = 50;
    progression.earningUpgradeInfo.baseUpgradeCost = 100;

    auto& currency = world_.CreateObject("GameCurrencyHandler");
    currency.AddComponent<GameCurrencyHandler>();

    auto& resourcesObject = world_.CreateObject("BodyPartResources");
    auto& resources = resourcesObject.AddComponent<BodyPartResources>();
    resources.lockImagesTemplate =
        Platform::ObjectTemplate::Load("scenes/templates/LockedPart.json");
    resources.readyToUnlockTemplate =
        Platform::ObjectTemplate::Load("scenes/templates/ReadyPart.json");
    resources.orgenLockedUITemplate =
        Platform::ObjectTemplate::Load("scenes/templates/OrganLocked.json");

    auto& body = world_.CreateObject("Body");
    std::vector<BaseController*> controllers;
    for (OrganOfBody organ : kControllerOrder) {
      auto& regionObject = world_.CreateObject(std::string(OrganName(organ)), &body.transform());
      auto* controller = static_cast<BaseController*>(
          regionObject.AddComponent(kControllerTypes[static_cast<int>(organ) - 1]));
      controller->organType = organ;
      controller->node_firstUpgradeCost = IdleCurrency(1000);
      controller->nodeCommonUpgradeLevelPP = std::string(OrganName(organ)) + "NodeUpgradeLevel";
      controllers.push_back(controller);
      manager.listOfController.push_back({organ, controller});
      for (int id = 0; id < kPartsPerRegion; ++id) {
        auto& partObject = world_.CreateObject(std::to_string(id), &regionObject.transform());
        auto& part = partObject.AddComponent<BodyPart>();
        part.uniqueId = id;
        part.partplace = organ;
        part.leveltoUnlockThisPart = id < 4 ? 1 : 2;
        auto& picture = world_.CreateObject("Picture", &partObject.transform());
        part.partImage = &picture.AddComponent<Platform::SpriteRenderer>();
        picture.AddComponent<Platform::Button>();
        part.templateRoot = &world_.CreateObject("Display", &partObject.transform()).transform();
        auto& nodes = world_.CreateObject("Nodes", &partObject.transform());
        part.nodeRoot = &nodes.transform();
        for (int n = 0; n < 3; ++n) {
          auto& node =
              world_.CreateObject(std::to_string(n), &nodes.transform()).AddComponent<Node>();
          node.uniqueId = id * 3 + n;
          node.nodePlace = organ;
        }
        controller->allpartsInfo.push_back(&part);
        parts_.push_back(&part);
      }
    }
    // Neighbours: a chain in each region, and part 0 of each region borders the last part
    // of the region before it, as the body's outline joins them.
    for (std::size_t r = 0; r < controllers.size(); ++r) {
      auto& regionParts = controllers[r]->allpartsInfo;
      for (int i = 0; i < kPartsPerRegion; ++i) {
        BodyPart& part = *regionParts[i];
        if (i > 0) part.listOfNeighbour.push_back(regionParts[i - 1]);
        if (i + 1 < kPartsPerRegion) part.listOfNeighbour.push_back(regionParts[i + 1]);
      }
      if (r > 0) {
        BodyPart& first = *regionParts[0];
        BodyPart& previousLast = *controllers[r - 1]->allpartsInfo[kPartsPerRegion - 1];
        first.listOfNeighbour.push_back(&previousLast);
        previousLast.listOfNeighbour.push_back(&first);
      }
    }
    return {&flags, &managerObject, &currency, &resourcesObject, &body};
  }

  std::unique_ptr<Platform::PrefsStore> store_;
  Platform::World world_;
  std::vector<BodyPart*> parts_;
};

void BM_UpdateAllPart(benchmark::State& state) {
  FullBody body;
  if (body.PartCount() < 36 || body.CountIn(PartState::ReadyToUnlock) == 0 ||
      body.CountIn(PartState::Locked) == 0) {
    state.SkipWithError("the body is not a mix of open, ready and locked parts");
    return;
  }
  GameManager& game = *GameManager::Instance;
  const long long before = gAllocations.load();
  for (auto _ : state) game.UpdateAllPart();
  state.counters["allocs/call"] = benchmark::Counter(
      static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["parts"] = body.PartCount();
}
BENCHMARK(BM_UpdateAllPart);

// What an arriving cell costs the body: the balance stored, its text, every part re-checked.
void BM_ArrivingCellPays(benchmark::State& state) {
  FullBody body;
  GameCurrencyHandler& currency = *GameCurrencyHandler::Instance;
  const IdleCurrency pay(1);
  const long long before = gAllocations.load();
  for (auto _ : state) currency.UpdateNuronCurrency(pay, false);
  state.counters["allocs/call"] = benchmark::Counter(
      static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArrivingCellPays);

}  // namespace
}  // namespace Velmora
