// A small network for the node, connection and cell tests: three open regions (Head with
// parts 0 {nodes 7, 8} and 1 {node 2}, Torso with part 5 {nodes 4, 7}, LeftHand with part
// 0 {node 12}), every region at interval 3 s less 0.5 s per node level, a travel time of
// 2 s and one nuron per arrival. Loaded from fixtures/Network.json; templates of lines,
// cells and pops are made here. Each test gets its own store, world and clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/GameComponents.h"
#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "body/BodyPartResources.h"
#include "core/EventHandler.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "core/IdleCurrencyPrefs.h"
#include "network/Cell.h"
#include "network/CellGenerator.h"
#include "network/Node.h"
#include "network/NodeHandller.h"
#include "network/NuronFromNode.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "progression/LockUnlockDataHandler.h"
#include "support/GameSceneTest.h"

namespace Velmora::Testing {

class NetworkScene : public GameSceneTest {
 protected:
  NetworkScene() { OpenAllRegions(); }

  // Every region open and every part unlocked, as a returning player would have it.
  static void OpenAllRegions() {
    Platform::Prefs::SetInt("TorsoUnlock", 1);
    Platform::Prefs::SetInt("LeftHandUnlock", 1);
    Platform::Prefs::SetString("HeadUnlockPart", "0,1");
    Platform::Prefs::SetString("TorsoUnlockPart", "5");
    Platform::Prefs::SetString("LeftHandUnlockPart", "0");
  }

  // Builds the scene (a new game on the same store); `beforeFirstFrame` may change design
  // data; then runs the first frame unless told not to.
  void Load(std::function<void()> beforeFirstFrame = {}, bool runFirstFrame = true) {
    EndScene();
    App::ResetGameStatics();
    BuildScene(std::filesystem::path(__FILE__).parent_path() / "fixtures" / "Network.json");
    if (withTemplates_) InstallTemplates();
    if (beforeFirstFrame) beforeFirstFrame();
    if (runFirstFrame) Frame();
  }
  // By game time, so that a run of frames ends where a timer would.
  void RunSeconds(float seconds, float dt = kFrame) {
    const double end = Platform::Time::TimeSinceStart() + seconds - 1e-4;
    while (Platform::Time::TimeSinceStart() < end) Frame(dt);
  }
  // Runs frames until `done` holds (at most `limit` seconds); returns the seconds taken.
  float RunUntil(const std::function<bool()>& done, float limit = 30) {
    const double start = Platform::Time::TimeSinceStart();
    while (!done() && Platform::Time::TimeSinceStart() - start < limit) Frame();
    return static_cast<float>(Platform::Time::TimeSinceStart() - start);
  }

  static std::string StoredRecord(OrganOfBody organ, int id) { return Stored(NodeRecordKey(organ, id)); }
  static void StoreRecord(OrganOfBody organ, int id, const NodedataToSave& record) {
    Platform::Prefs::SetString(NodeRecordKey(organ, id), Platform::ToJsonText(record));
  }
  static NodedataToSave ReadBack(OrganOfBody organ, int id) {
    NodedataToSave record;
    EXPECT_TRUE(ReadNodeRecord(StoredRecord(organ, id), record, nullptr)) << NodeRecordKey(organ, id);
    return record;
  }
  static double Nuron() { return static_cast<double>(GameCurrencyHandler::nuron()); }
  static double CellsLaunched() { return static_cast<double>(LockUnlockDataHandler::totalCellsGenerated()); }
  static int BusyCells() {
    int busy = 0;
    for (Cell* cell : EventHandler::listOfCell) busy += cell->isUsed ? 1 : 0;
    return busy;
  }

  // The lines a node drew (children made from a line template).
  static std::vector<Platform::GameObject*> Lines(Node& node) {
    std::vector<Platform::GameObject*> lines;
    for (Platform::Transform* child : node.transform().children()) {
      const std::string& name = child->gameObject().name();
      if (name == "ConnectionLine" || name == "CompletedLine") lines.push_back(&child->gameObject());
    }
    return lines;
  }
  static bool HasMask(Platform::GameObject& line) {
    Platform::Transform* mask = line.transform().Find("Square_Mask");
    return mask && !mask->gameObject().destroyPending();
  }

  bool withTemplates_ = true;

 private:
  static Platform::ObjectTemplate Template(const char* json, const char* label) {
    return Platform::ObjectTemplate::FromJson(nlohmann::ordered_json::parse(json), label);
  }
  static void InstallTemplates() {
    NodeHandller& handler = *NodeHandller::Instance;
    handler.connectionLineTemplate = Template(R"({"name": "ConnectionLine", "objects": [
        {"name": "ConnectionLine", "children": [{"name": "Square_Mask"}]}]})", "ConnectionLine");
    handler.completedLineTemplate = Template(
        R"({"name": "CompletedLine", "objects": [{"name": "CompletedLine"}]})", "CompletedLine");
    handler.cellTemplate = Template(R"({"name": "Cell", "objects": [
        {"name": "Cell", "components": [{"type": "Cell", "cell": "/Cell/Dot", "confettie": "/Cell/Burst"}],
         "children": [{"name": "Dot"},
                      {"name": "Burst", "components": [{"type": "SpriteRenderer"}]}]}]})", "Cell");
    BodyPartResources::Instance->nuronFromNodeTemplate = Template(R"({"name": "Pop", "objects": [
        {"name": "Pop", "components": [{"type": "NuronFromNode", "nuronIcon": "/Pop/Icon"}],
         "children": [{"name": "Icon", "components": [{"type": "SpriteRenderer"}]}]}]})", "Pop");
  }
};

}  // namespace Velmora::Testing
