// A neuron node on a body part: its stored record, the connections it draws and
// receives (lines, and a cell generator towards every partner), what a cell's arrival
// does, its picture by upgrade level, the masks of lines touching incomplete parts, and
// what a tap on it does.
//
// Records are written at once when a connection is made, when the node is deactivated
// and, for arrivals and upgrades, at the next store flush (SaveChangedRecords runs before
// every flush of the installed store). A record is never written before it has been read:
// a node that is deactivated before it ever started leaves the stored record alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "body/NodeBaseDate.h"
#include "core/OrganOfBody.h"
#include "network/NodeUpgradeData.h"
#include "network/NodedataToSave.h"
#include "network/SpriteMaskData.h"
#include "platform/Callbacks.h"
#include "platform/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class GameObject;
class SpriteRenderer;
}  // namespace Platform

class BodyPart;
class CellGenerator;
class NuronFromNode;

class Node : public Platform::Component {
  VELMORA_COMPONENT(Node)

 public:
  // Calls into subsystems built later. Each does nothing until its subsystem subscribes.
  // Sound and haptics: a line was connected (the lineConnect sound, a medium impact).
  static Platform::Callbacks<> onLineConnectFeedback;
  // Tutorial sequence: a line was connected while the line-connect hand may show.
  static Platform::Callbacks<> onCheckAndDestroyLineConnectorTuto;
  // Tutorial sequence: the tap-on-node step is complete; waiting nodes re-link their tap.
  static Platform::Callbacks<> onCompleteTapOnNodeTuto;
  // Tutorial sequence: remove the line-connect hand.
  static Platform::Callbacks<> onDistroyLineConnectHand;
  // Node upgrade popup: open it at this node.
  static Platform::Callbacks<Node&> onEnableNodeUpgradeAtNode;
  // Line drawing: show the connection cost label at this node.
  static Platform::Callbacks<Node&, float> onEnableConnectionCostAtNode;

  static constexpr float kLineGrowSeconds = 0.3f;
  static constexpr float kNuronHoldSeconds = 2.0f;
  static constexpr Platform::Vec3 kNodeImageScale{0.7f, 0.7f, 0.7f};
  static constexpr float kNodeGrowSeconds = 0.2f;

  // Design data.
  int uniqueId = 0;            // unique within the node's region
  OrganOfBody nodePlace = OrganOfBody::None;
  // Set by the body part carrying the node.
  int nodePlace_uniqueId = 0;  // the part's uniqueId
  Platform::ObjectRef<BodyPart> bodyPart;

  float timeToLineconnect = kLineGrowSeconds;
  NodeBaseDate nodeBaseData;  // a copy of the region's design record
  std::vector<Platform::ObjectRef<Node>> primaryListOfNodeToConnect;    // drew a line to
  std::vector<Platform::ObjectRef<Node>> secondaryListOfNodeToConnect;  // drew a line here
  NodedataToSave nodedataToSave;
  NodeUpgradeData nodeUpgradeData;
  // Told the arrival count after each arrival (the node's skill listens).
  Platform::Callbacks<float> onCellHitCallback;
  Platform::ObjectRef<Platform::SpriteRenderer> nodeImage;
  std::vector<Platform::Sprite> sprite_level_1;  // by level 0, 1, 2
  std::vector<Platform::Color> levelSpriteColor;
  std::vector<SpriteMaskData> lineWithSpriteMask;
  std::vector<Platform::ObjectRef<CellGenerator>> listOfCellGenerator;
  bool isRunningNuron = false;
  Platform::ObjectRef<NuronFromNode> nuronAnim;
  std::function<void()> OnClickOnNode_action;

  // A partner in either direction.
  bool isConnected() const {
    return !primaryListOfNodeToConnect.empty() || !secondaryListOfNodeToConnect.empty();
  }
  bool HasPartner(const Node& other) const;

  void Fields(Platform::FieldVisitor& f) override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Ends the pop's hold once kNuronHoldSeconds have passed.
  void LateUpdate() override;

  // Record.
  void ReadNodeData();
  void SaveNodeData();
  // Reads the stored record unless it has been read: for code that reads or changes a
  // record of a node that may not have started (nodes of locked parts never start).
  void EnsureRecordRead();
  // The record changed in memory: it reaches the store at the next flush.
  void MarkRecordChanged();
  bool recordRead() const { return recordRead_; }
  const std::string& RecordKey();
  // Saves every record marked changed; runs before each flush of the installed store.
  static void SaveChangedRecords();

  // Connections.
  void UpdateAllConnectedLine();
  void AddNodeToList(Node* nodeToAdd);
  void AddNodeToSecondaryList(Node* nodeToAdd);
  void ConnectNewLine(Node* nodeToAdd);
  void CreateCellGenerator(Node* nodeToAdd, float delayTime);
  void UpdateAllCellGenerator();

  // Arrivals.
  void OnCellHitToThisNode();
  void TriggerOnCellHit();
  void PlayNuronAnim();
  Platform::Routine WaitAndCall(float waitTime, std::function<void()> callback);

  // Level.
  void SetNodeUI_AsLevel();
  void OnLevelUpgrade();

  // Masks.
  void AddSpriteMaskToList(Platform::GameObject& line, BodyPart* part1, BodyPart* part2);
  void CheckAndRemoveSpriteMaskOfLine();

  // Taps.
  void LinkMethod_OnClickOnNode();
  void OnClickOnNode();
  void OnClickOnNode_BeforeTapOnNodeTuto();
  void OnClickOnNode_AfterTapOnNodeTuto();
  void EnableConnection();
  void CheckAndDestroyLineConnectTuto();

  // Empties the hooks and the changed-record list (a new game scene, or a test).
  static void ResetStatics();

 private:
  void ReadRecord(bool reportMissingPartners);
  void ResolvePartners(bool reportMissingPartners, const std::string& text);
  void AddSecondary(Node& nodeToAdd, float timeRef);
  void OnLineConnected(Node& partner);
  Platform::GameObject* CreateLine(Node& partner, bool bothPartsComplete);
  float LineLengthTo(const Node& partner) const;
  const NodeUpgradeData& UpgradeData();
  Platform::Routine GrowLine(Platform::ObjectRef<Platform::GameObject> line, float length,
                             Platform::ObjectRef<Node> partner);
  Platform::Routine GrowNodeImage(Platform::ObjectRef<Platform::GameObject> image,
                                  Platform::Vec3 target, float duration);

  bool recordRead_ = false;
  bool recordChanged_ = false;
  bool inChangedList_ = false;
  bool started_ = false;
  bool upgradeDataBuilt_ = false;
  bool tapAfterTuto_ = false;
  // The pop's hold: a clock reading rather than a routine, so a busy network starts no
  // routine (and allocates nothing) per pop.
  bool holdingNuron_ = false;
  double nuronHoldSince_ = 0;
  uint64_t tapTutoToken_ = 0;
  Platform::RoutineHandle nodeGrow_;
  std::string recordKey_;
  std::string reportedText_;  // the stored text last reported as bad
  OrganOfBody keyPlace_ = OrganOfBody::None;
  int keyId_ = 0;

  static std::vector<Node*> changedNodes_;
};

}  // namespace Velmora
