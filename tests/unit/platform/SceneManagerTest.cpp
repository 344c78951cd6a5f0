/*
 * Runs scene switches against JSON fixtures and checks what is in the world, what is logged and in
 * which order components are called. SceneManager keeps its state in statics, so the fixture
 * resets it, together with the template cache, on both sides of a test. Blocking loads switch
 * inside the call, LoadScene waits for the next Step, and async loads need frames to run while a
 * loader thread works. Recorder components write their hooks to the journal, which Take() empties,
 * so a test can look at one frame alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SceneTestSupport.h"
#include "TempFolder.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/scene/SceneFileError.h"
#include "platform/scene/SceneManager.h"
#include "support/ScopedAssetsRoot.h"

namespace Velmora::Platform::Testing {
namespace {

using ::testing::ElementsAre;

class SceneLoading : public SceneTest {
 protected:
  // The base class has already made the world and registered the components, and assets_ is set,
  // before this body runs.
  SceneLoading() {
    ObjectTemplate::ClearCache();
    SceneManager::Reset();
  }
  // Runs before assets_ and the base's world are destroyed, so the reset still finds both in
  // place.
  ~SceneLoading() override {
    SceneManager::Reset();
    ObjectTemplate::ClearCache();
  }
  // Frames until the loader thread has reported `progress`, waiting for it in between.
  void FramesUntil(const AsyncLoad& load, float progress) {
    // Gives up after 500 rounds, at least a second of sleeping, so a stuck load fails the caller's
    // checks instead of hanging. A failed load ends the wait early, which lets callers ask for 1.0
    // on a scene that cannot load.
    for (int i = 0; i < 500 && load.progress() < progress && !load.failed(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

 private:
  Velmora::Testing::ScopedAssetsRoot assets_{std::filesystem::path(__FILE__).parent_path() /
                                              "fixtures" / "scene"};
};

TEST_F(SceneLoading, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  SceneManager::LoadSceneNow("Loader");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loader");
  AsyncLoad& load = SceneManager::LoadSceneAsync("Game");
  // Set before the first frame runs, so no frame can make the switch early.
  load.allowSceneActivation = false;
  FramesUntil(load, 0.9f);
  // Further frames show that progress stays at 0.9 and does not just pass through it.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FLOAT_EQ(load.progress(), 0.9f);
  EXPECT_FALSE(load.isDone());
  EXPECT_NE(world->Find("Loader"), nullptr);
  EXPECT_EQ(world->Find("Manager"), nullptr);
  // Drops the hooks of the loader's own start and frames, so the list below holds the switching
  // frame only.
  Take();

  load.allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(load.isDone());
  EXPECT_FLOAT_EQ(load.progress(), 1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
  EXPECT_EQ(world->Find("Loader"), nullptr);
  ASSERT_NE(world->Find("/Body/Part"), nullptr);
  // The switch comes first in the frame: the old scene is gone before the new one wakes
  // up, and the new one gets its first Update in the same frame.
  EXPECT_THAT(Take(), ElementsAre("loader.OnDisable", "loader.OnDestroy", "manager.Awake",
                                  "manager.OnEnable", "manager.Start", "manager.Update",
                                  "manager.LateUpdate"));
}

TEST_F(SceneLoading, LoadSceneSwitchesAtNextStepAndKeepsMarkedRoots) {
  GameObject& services = world->CreateObject("services");
  // Marked before the first load, so this root has to survive two switches.
  services.SetKeepOnSceneLoad(true);
  SceneManager::LoadSceneNow("Loader");
  SceneManager::LoadScene("Game");
  // LoadScene has only noted the request; the old scene stays until Step.
  EXPECT_NE(world->Find("Loader"), nullptr);
  SceneManager::Step();
  EXPECT_EQ(world->Find("Loader"), nullptr);
  EXPECT_NE(world->Find("Manager"), nullptr);
  EXPECT_NE(world->Find("services"), nullptr);
}

TEST_F(SceneLoading, FailedLoadsKeepTheCurrentScene) {
  SceneManager::LoadSceneNow("Loader");
  Log::ScopedCapture log;
  SceneManager::LoadScene("Broken");
  // The failure is logged and does not throw here, unlike LoadSceneNow at the end of this test.
  SceneManager::Step();
  EXPECT_EQ(log.Count("scenes/Broken.json: /Thing: Recorder.label: expected a string"), 1);
  EXPECT_NE(world->Find("Loader"), nullptr);
  EXPECT_EQ(world->Find("Thing"), nullptr);

  AsyncLoad& missing = SceneManager::LoadSceneAsync("Missing");
  FramesUntil(missing, 1.0f);
  EXPECT_TRUE(missing.failed());
  EXPECT_FALSE(missing.isDone());
  // Progress stops below the 0.9 of a finished read, so only failed() tells a caller to stop
  // waiting.
  EXPECT_LT(missing.progress(), 0.9f);
  EXPECT_EQ(log.Count("scenes/Missing.json: cannot read"), 1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loader");
  EXPECT_THROW(SceneManager::LoadSceneNow("Broken"), SceneFileError);
}

// The app ends a game whose scene cannot load: the reason outlives the log line, for the
// last failure, whichever way the load was asked for.
TEST_F(SceneLoading, TheLastFailedLoadKeepsItsReasonUntilReset) {
  SceneManager::LoadSceneNow("Loader");
  // A load that succeeds leaves the reason empty.
  EXPECT_EQ(SceneManager::LoadError(), "");
  SceneManager::LoadScene("Broken");
  SceneManager::Step();
  EXPECT_EQ(SceneManager::LoadError(),
            "scenes/Broken.json: /Thing: Recorder.label: expected a string, got 5");
  AsyncLoad& missing = SceneManager::LoadSceneAsync("Missing");
  FramesUntil(missing, 1.0f);
  // rfind with position 0 matches only at the start, so this also proves that the earlier Broken
  // reason was replaced, not added to.
  EXPECT_EQ(SceneManager::LoadError().rfind("scenes/Missing.json: cannot read ", 0), 0u)
      << SceneManager::LoadError();
  EXPECT_NE(SceneManager::LoadError().find("no such file"), std::string::npos);
  SceneManager::Reset();
  EXPECT_EQ(SceneManager::LoadError(), "");
}

// On Linux a folder opens as an empty stream: it must be reported as a folder, not as a
// file with bad content.
TEST_F(SceneLoading, AFolderInPlaceOfASceneIsReportedAsAFolder) {
  TempFolder root;
  std::filesystem::create_directories(root / "scenes" / "Folder.json");
  std::filesystem::create_directories(root / "templates" / "Folder.json");
  { std::ofstream(root / "scenes" / "Uses.json") << R"({"objects": [{"template": "templates/Folder.json"}]})"; }
  Assets::SetRoot(root.path());

  AsyncLoad& load = SceneManager::LoadSceneAsync("Folder");
  FramesUntil(load, 1.0f);
  EXPECT_TRUE(load.failed());
  EXPECT_NE(SceneManager::LoadError().find("scenes/Folder.json: cannot read"), std::string::npos);
  // Folder is itself a directory, while Uses is a readable file whose template is one.
  for (const char* scene : {"Folder", "Uses"}) {
    try {
      SceneManager::LoadSceneNow(scene);
      ADD_FAILURE() << scene << " loaded";
    } catch (const SceneFileError& e) {
      EXPECT_NE(std::string(e.what()).find("it is a folder, not a file"), std::string::npos)
          << e.what();
      // Upper case matters: the path in the message ends in ".json", which this search does not
      // match.
      EXPECT_EQ(std::string(e.what()).find("JSON"), std::string::npos) << e.what();
    }
  }
  EXPECT_NE(SceneManager::LoadError().find("it is a folder, not a file"), std::string::npos);
}

}  // namespace
}  // namespace Velmora::Platform::Testing
