#include "app/GameSession.h"

#include <cstdio>

#include "app/GameComponents.h"
#include "app/ResetAll.h"
#include "core/GameInit_AfterBrelvik.h"
#include "core/IdleCurrencyPrefs.h"
#include "debug/Cheat.h"
#include "platform/Analytics.h"
#include "platform/Assets.h"
#include "platform/DelayedCalls.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/ProcessClock.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/audio/Audio.h"
#include "platform/render/FontLocator.h"
#include "platform/render/FontRasterizer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneFileError.h"
#include "platform/scene/SceneManager.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/NodeUpgradeUI.h"

namespace Velmora::App {

namespace {
constexpr double kFlushInterval = 1.0;  // seconds of real time between store flushes
}

std::unique_ptr<GameSession> GameSession::Start(const SessionConfig& config, std::string& error,
                                                int& exitCode) {
  // Nothing of an earlier game (its store, its analytics folder, its statics) reaches this one.
  ResetAll();
  std::unique_ptr<GameSession> session(new GameSession());

  if (config.dataDir) {
    Platform::PrefsOpenResult opened = Platform::PrefsStore::Open(*config.dataDir);
    if (!opened.store) {
      error = opened.error;
      exitCode = opened.failure == Platform::PrefsFailure::Locked ? kExitLocked : kExitStore;
      return nullptr;
    }
    if (!opened.notice.empty()) Platform::Log::Write(opened.notice);
    session->store_ = std::move(opened.store);
    Platform::Analytics::SetDataDir(*config.dataDir);
  } else {
    session->store_ = Platform::PrefsStore::InMemory();
  }
  if (config.window) {
    Platform::WindowOptions options;
    options.width = config.windowWidth;
    options.height = config.windowHeight;
    std::string windowError;
    session->window_ = Platform::OpenWindow(options, &windowError);
    if (!session->window_) {
      error = "cannot open a window: " + windowError;
      exitCode = kExitFailure;
      return nullptr;
    }
    Platform::Renderer::SetDevice(&session->window_->device());
    // A window whose texts cannot be drawn hides every price and button label: that is a
    // damaged install, refused before the saved game is touched.
    const Platform::FontChoice font = Platform::FindTextFont();
    std::string fontError;
    if (font.file.empty()) {
      error = "no font for the texts: fontconfig found none (FONTCONFIG_FILE may name an "
              "empty configuration; install fonts-wqy-microhei)";
      exitCode = kExitAssets;
      return nullptr;
    }
    if (!session->window_->device().OpenFont(font.file, &fontError)) {
      error = "cannot open the font " + font.file + ": " + fontError;
      exitCode = kExitAssets;
      return nullptr;
    }
    // On phones the main loop may never run again after this: save now.
    Platform::PrefsStore* store = session->store_.get();
    Platform::SetLifecycleHandler([store](Platform::LifecycleEvent event) {
      // Closed from the background the scene never ends: the testers' armed wipe is done
      // here instead.
      if (event == Platform::LifecycleEvent::Terminating) Cheat::WipeIfArmed(*store);
      if (event == Platform::LifecycleEvent::WillEnterBackground ||
          event == Platform::LifecycleEvent::Terminating) {
        store->Flush();
      }
    });
  }

  // The wipe waits for the store and the window: a start refused for either of them
  // leaves the saved game as it was. It is saved at once with the skipped tutorial, so
  // no moment exists at which the file holds an empty game.
  if (config.reset) {
    Platform::PrefsStore& store = *session->store_;
    store.DeleteAll();
    if (config.skipTutorial) TutorialPrefs::StoreTutorialDone(store);
    if (!store.Flush()) {
      error = "Cannot reset the saved game in " + store.DatabasePath().string() + ": " +
              store.LastFlushFailure();
      exitCode = kExitStore;
      return nullptr;
    }
    Platform::Log::Write("Saved game reset");
  }
  Platform::Prefs::Install(session->store_.get());
  BindIdleCurrencyToPrefs();
  session->OpenDevices(config.audio);

  Platform::Assets::SetRoot(config.assetsRoot);
  Platform::RegisterPlatformComponents();
  RegisterGameComponents();

  session->world_ = std::make_unique<Platform::World>();
  Platform::World::MakeCurrent(session->world_.get());
  TutorialPrefs::skipTutorialOnLaunch = config.skipTutorial;

  try {
    Platform::SceneManager::LoadSceneNow(config.firstScene);
  } catch (const Platform::SceneFileError& e) {
    error = e.what();
    exitCode = kExitAssets;
    return nullptr;
  } catch (const std::exception& e) {
    error = e.what();
    exitCode = kExitFailure;
    return nullptr;
  }
  return session;
}

GameSession::~GameSession() {
  if (window_) Platform::SetLifecycleHandler({});
  // Objects are destroyed while their world is current: their OnDestroy may look around.
  if (world_) {
    // A node upgrade paid in the last fifth of a second keeps its level.
    NodeUpgradeUI::FinishPendingLevelRaises();
    Platform::Routines::Reset();
    Platform::Tweens::Reset();
    Platform::DelayedCalls::Reset();
    world_.reset();
  }
  // Whatever objects that ended after the cheat panel wrote goes with its wipe.
  if (Cheat::TakeWipeAtSceneEnd() && store_) store_->DeleteAll();
  Platform::World::MakeCurrent(nullptr);
  if (window_) Platform::Renderer::SetDevice(nullptr);
  window_.reset();
  // After the world: its sources stop on the device they play on.
  Platform::Audio::Install(nullptr);
  Platform::Haptics::Install(nullptr);
  audio_.reset();
  haptics_.reset();
  store_.reset();  // flushes what the game wrote last, and uninstalls itself
  ResetAll();
}

void GameSession::OpenDevices(bool audio) {
  if (!audio) {
    Platform::Log::Write("Sound off: this run has no audio");
    return;
  }
  std::string error;
  audio_ = Platform::OpenAudioDevice(&error);
  if (audio_) {
    Platform::Audio::Install(audio_.get());
  } else {
    Platform::Log::Write("Sound off: no audio device (" + error + ")");
  }
  // Most desktops have none; that is no news worth a log line.
  haptics_ = Platform::OpenHapticDevice(nullptr);
  Platform::Haptics::Install(haptics_.get());
}

void GameSession::FlushStore() {
  if (store_) store_->Flush();
}

void GameSession::Frame(float dt) {
  Platform::FrameEvents events;
  if (window_) window_->PollEvents(events);
  if (eventSource_) eventSource_(events, dt);
  if (events.quitRequested) quitRequested_ = true;
  Platform::RunFrame(*world_, dt, &events);
  // The start-up figure the benchmarks read: launch to the first picture of the game.
  if (window_ && !gameScenePresented_ &&
      Platform::SceneManager::ActiveSceneName() == GameInit_AfterBrelvik::kGameSceneName) {
    gameScenePresented_ = true;
    char line[96];
    std::snprintf(line, sizeof line, "First game scene frame presented %.3f s after launch",
                  Platform::ProcessClock::SecondsSinceLaunch());
    Platform::Log::Write(line);
  }
  // A panel that ended with a scene switched away from: the game goes on, so nothing
  // written from now on belongs to the wipe.
  Cheat::TakeWipeAtSceneEnd();
  if (sceneError_.empty() && !Platform::SceneManager::LoadError().empty()) {
    sceneError_ = Platform::SceneManager::LoadError();
    quitRequested_ = true;
  }

  sinceFlush_ += Platform::Time::UnscaledDeltaTime();
  // A game whose scene cannot load has nothing of its own to save.
  if (sinceFlush_ >= kFlushInterval && sceneError_.empty()) {
    sinceFlush_ = 0;
    FlushStore();
  }
}

void GameSession::RunFrames(long long frames, float dt) {
  for (long long i = 0; i < frames && !quitRequested_; ++i) Frame(dt);
}

void GameSession::RunSeconds(double seconds, float dt) {
  double elapsed = 0;
  while (elapsed < seconds - 1e-9 && !quitRequested_) {
    Frame(dt);
    elapsed += dt;
  }
}

bool GameSession::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
  if (!window_) {
    if (error) *error = "no window to take a screenshot of";
    return false;
  }
  if (!Platform::Renderer::SaveScreenshot(file.string())) {
    if (error) *error = "could not write " + file.string();
    return false;
  }
  return true;
}

}  // namespace Velmora::App
