// GameManager::UpdateAllPart on the game's whole body (assets/scenes/GamePlay.json: six
// regions whose parts border each other along and across regions), every region open,
// with open, ready and level-locked parts. It runs after every change of the nuron
// balance, so after every arriving cell: it must stay cheap, and allocate nothing while no
// part changes state.
//
// Goal: one call < 20 µs. "allocs/call" counts heap allocations per call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "app/GameComponents.h"
#include "app/ResetAll.h"
#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "core/IdleCurrencyPrefs.h"
#include "support/AllocationCount.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/TutorialPrefs.h"


namespace Velmora {
namespace {

class FullBody {
 public:
  FullBody() {
    App::ResetAll();
    store_ = Platform::PrefsStore::InMemory();
    Platform::Prefs::Install(store_.get());
    BindIdleCurrencyToPrefs();
    Platform::RegisterPlatformComponents();
    App::RegisterGameComponents();
    Platform::Assets::SetRoot(VELMORA_BENCH_ASSETS);
    Platform::World::MakeCurrent(&world_);

    // A returning player past the tutorial at level 5, every region open, a few parts of
    // each unlocked: open, ready and level-locked parts side by side.
    Platform::Prefs::SetInt(TutorialPrefs::kGrowthClaimKey, 1);
    Platform::Prefs::SetInt(TutorialPrefs::kPartUnlockKey, 1);
    Platform::Prefs::SetInt(TutorialPrefs::kNodeUpgradeKey, 1);
    Platform::Prefs::SetInt(TutorialPrefs::kTapOnNodeKey, 1);
    Platform::Prefs::SetInt(LockUnlockDataHandler::kCurrentLevelKey, 5);
    for (OrganOfBody organ : kControllerOrder) {
      Platform::Prefs::SetInt(std::string(OrganName(organ)) + "Unlock", 1);
      Platform::Prefs::SetString(std::string(OrganName(organ)) + "UnlockPart", "0,1");
    }
    Platform::SceneFile::Load(world_, "scenes/GamePlay.json");
    // Starts, then the unlocked parts' pictures shrink away.
    for (int i = 0; i < 60; ++i) Frame();
    for (OrganOfBody organ : kControllerOrder) {
      for (const auto& ref : GameManager::Instance->GetController(organ)->allpartsInfo) {
        if (ref) parts_.push_back(ref.Get());
      }
    }
  }
  ~FullBody() {
    Platform::Routines::Reset();
    Platform::World::MakeCurrent(nullptr);
    App::ResetAll();
  }

  int PartCount() const { return static_cast<int>(parts_.size()); }
  int CountIn(PartState state) const {
    int n = 0;
    for (const BodyPart* part : parts_) n += part->partState == state ? 1 : 0;
    return n;
  }

 private:
  void Frame() { Platform::RunFrame(world_, 1.0f / 60); }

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
  const long long before = Testing::Allocations();
  for (auto _ : state) game.UpdateAllPart();
  state.counters["allocs/call"] = benchmark::Counter(
      static_cast<double>(Testing::Allocations() - before), benchmark::Counter::kAvgIterations);
  state.counters["parts"] = body.PartCount();
  state.counters["ready"] = body.CountIn(PartState::ReadyToUnlock);
  state.counters["locked"] = body.CountIn(PartState::Locked);
}
BENCHMARK(BM_UpdateAllPart);

// What an arriving cell costs the body: the balance stored, its text, every part re-checked.
void BM_ArrivingCellPays(benchmark::State& state) {
  FullBody body;
  GameCurrencyHandler& currency = *GameCurrencyHandler::Instance;
  const IdleCurrency pay(1);
  const long long before = Testing::Allocations();
  for (auto _ : state) currency.UpdateNuronCurrency(pay, false);
  state.counters["allocs/call"] = benchmark::Counter(
      static_cast<double>(Testing::Allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArrivingCellPays);

}  // namespace
}  // namespace Velmora
