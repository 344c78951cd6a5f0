/*
 * Keeps one network node's stored record, its links to partner nodes and its picture in step.
 * Start reads the record, resolves its entries to live partners and rebuilds lines and cell
 * generators from them; a new connection goes through AddNodeToList, which records both ends,
 * grows the line and then starts a generator in each direction. Arriving cells raise a counter and
 * show a pop, while an upgrade changes the picture and the generators' interval. Connections are
 * saved at once; arrivals and upgrades mark the record, and the shared changedNodes_ list is
 * written out before the store flushes.
 */
#include "network/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "body/BodyPartResources.h"
#include "core/EventHandler.h"
#include "core/GameManager.h"
#include "network/CellGenerator.h"
#include "network/NodeHandller.h"
#include "network/NuronFromNode.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora {

Platform::Callbacks<> Node::onLineConnectFeedback;
Platform::Callbacks<> Node::onCheckAndDestroyLineConnectorTuto;
Platform::Callbacks<> Node::onCompleteTapOnNodeTuto;
Platform::Callbacks<> Node::onDistroyLineConnectHand;
Platform::Callbacks<Node&> Node::onEnableNodeUpgradeAtNode;
Platform::Callbacks<Node&, float> Node::onEnableConnectionCostAtNode;
// Plain pointers shared by all nodes: OnDestroy has to take a node out, or the next flush would
// reach a destroyed one.
std::vector<Node*> Node::changedNodes_;

namespace {

constexpr std::string_view kMaskChildName = "Square_Mask";

// The store may flush from the system's event thread; records are only saved from the
// thread the game runs on.
bool gFlushHookAdded = false;

void EnsureFlushHook() {
  if (gFlushHookAdded) return;
  gFlushHookAdded = true;
  Platform::Prefs::AddBeforeFlushOnThisThread([] { Node::SaveChangedRecords(); });
}

// A part counts as complete once each of its nodes has a partner. Its nodes' records are
// read first, so the answer does not depend on which node happened to start first. A
// node without a part has nothing to mask against.
bool PartComplete(BodyPart* part) {
  if (!part) return true;
  if (part->isConnectAllNode) return true;
  for (Node* node : part->listOfNode) {
    if (node) node->EnsureRecordRead();
  }
  return part->CheckAllNodeConnected();
}

// The id is matched together with its place, so node 3 of one organ is not taken for node 3 of
// another.
const CellTimingInfo* EntryFor(const std::vector<CellTimingInfo>& entries, const Node& node) {
  for (const CellTimingInfo& e : entries) {
    if (e.uniqueId == node.uniqueId && e.nodePlace == node.nodePlace) return &e;
  }
  return nullptr;
}

bool Holds(const std::vector<Platform::ObjectRef<Node>>& list, const Node& node) {
  for (const auto& ref : list) {
    if (ref.Get() == &node) return true;
  }
  return false;
}

bool TapOnNodeTutoDone() {
  if (TutorialPrefs* prefs = TutorialPrefs::Instance) return prefs->isTapOnNodeTutoDone;
  return TutorialPrefs::IsTapOnNodeTutoDone();
}

}  // namespace

void Node::Fields(Platform::FieldVisitor& f) {
  f("uniqueId", uniqueId);
  f("nodePlace", nodePlace);
}

bool Node::HasPartner(const Node& other) const {
  return Holds(primaryListOfNodeToConnect, other) || Holds(secondaryListOfNodeToConnect, other);
}

// ---- lifecycle ----

void Node::OnEnable() {
  gameObject().SetName(std::to_string(uniqueId));
  // On the first activation started_ is still false, so partners that cannot be found yet are not
  // logged here; Start reads again with reporting on.
  if (TutorialPrefs::IsGrowthClaimButtonTutoDone()) ReadRecord(/*reportMissingPartners=*/started_);
}

void Node::Start() {
  started_ = true;
  if (BodyPartResources* resources = BodyPartResources::Instance) {
    sprite_level_1 = resources->sprites_nodeImage;
    levelSpriteColor = resources->colors_nodeImage;
  }
  nodeImage = gameObject().GetComponent<Platform::SpriteRenderer>();
  nodeUpgradeData = NodeUpgradeData(nodePlace);
  upgradeDataBuilt_ = true;
  timeToLineconnect = kLineGrowSeconds;
  if (GameManager* game = GameManager::Instance) {
    if (BaseController* controller = game->GetController(nodePlace)) {
      nodeBaseData = controller->nodeBaseData;
    }
  }
  // The record comes first: the lines and generators are built from the partners it names, and the
  // picture and the cell interval from its level.
  ReadNodeData();
  UpdateAllConnectedLine();
  SetNodeUI_AsLevel();
  LinkMethod_OnClickOnNode();
}

void Node::OnDisable() {
  // A record that was never read is still the default one: writing it would wipe the
  // stored record of a node that never got to start.
  if (recordRead_) SaveNodeData();
  // The pop's wait stops with the node; a stuck flag would hide every later pop.
  isRunningNuron = false;
  holdingNuron_ = false;
  // So does the picture's grow-in: a node switched off halfway (its part locked at the
  // first frame) would come back invisible, so it comes back at its resting size.
  if (Platform::SpriteRenderer* image = nodeImage.Get()) {
    image->transform().SetLocalScale(kNodeImageScale);
  }
}

void Node::OnDestroy() {
  if (inChangedList_) std::erase(changedNodes_, this);
  inChangedList_ = false;
  if (tapTutoToken_ != 0) onCompleteTapOnNodeTuto.Remove(tapTutoToken_);
  tapTutoToken_ = 0;
}

// ---- record ----

const std::string& Node::RecordKey() {
  if (recordKey_.empty() || keyPlace_ != nodePlace || keyId_ != uniqueId) {
    keyPlace_ = nodePlace;
    keyId_ = uniqueId;
    recordKey_ = NodeRecordKey(nodePlace, uniqueId);
  }
  return recordKey_;
}

void Node::ReadNodeData() { ReadRecord(/*reportMissingPartners=*/true); }

void Node::EnsureRecordRead() {
  if (!recordRead_) ReadRecord(/*reportMissingPartners=*/true);
}

void Node::ReadRecord(bool reportMissingPartners) {
  // A read again (each activation may read) must not lose what is only in memory.
  if (recordRead_ && recordChanged_) SaveNodeData();
  // Set before the text is looked at: a node with nothing stored also counts as read, and its
  // default record may then be saved. On empty text the record and partners in memory stay as they
  // are.
  recordRead_ = true;
  const std::string text = Platform::Prefs::GetString(RecordKey());
  if (text.empty()) return;
  // Reading the same text again says nothing new: a record is reported once.
  const bool report = text != reportedText_;
  NodedataToSave record;
  std::string problem;
  ReadNodeRecord(text, record, &problem);
  if (!problem.empty() && report) {
    Platform::Log::Write(RecordKey() + ": stored record " + problem);
    reportedText_ = text;
  }
  nodedataToSave = std::move(record);
  ResolvePartners(reportMissingPartners && report, text);
}

void Node::ResolvePartners(bool reportMissingPartners, const std::string& text) {
  const GameManager* game = GameManager::Instance;
  if (!game) return;
  // Primary entries are resolved first, so on a first read a partner named in both lists lands in
  // the primary one. An empty entry list leaves the partner list untouched instead of clearing it.
  auto resolve = [&](const std::vector<CellTimingInfo>& entries,
                     std::vector<Platform::ObjectRef<Node>>& into) {
    if (entries.empty()) return;
    into.clear();
    for (Node* node : game->GetListOfNode(entries)) {
      // Each partner once in the two lists together; never the node itself.
      if (node == this || Holds(primaryListOfNodeToConnect, *node) ||
          Holds(secondaryListOfNodeToConnect, *node)) {
        continue;
      }
      into.emplace_back(node);
    }
  };
  resolve(nodedataToSave.listOfPrimaryUniqueIds, primaryListOfNodeToConnect);
  resolve(nodedataToSave.listOfSecondaryUniqueIds, secondaryListOfNodeToConnect);
  if (!reportMissingPartners) return;

  // Entries naming no node stay in the record and are written back with it.
  std::string missing;
  auto report = [&](const std::vector<CellTimingInfo>& entries) {
    for (const CellTimingInfo& e : entries) {
      bool found = false;
      for (const auto* list : {&primaryListOfNodeToConnect, &secondaryListOfNodeToConnect}) {
        for (const auto& ref : *list) {
          const Node* n = ref.Get();
          if (n && n->uniqueId == e.uniqueId && n->nodePlace == e.nodePlace) found = true;
        }
      }
      if (found) continue;
      if (!missing.empty()) missing += ", ";
      missing += std::string(OrganName(e.nodePlace)) + " " + std::to_string(e.uniqueId);
    }
  };
  report(nodedataToSave.listOfPrimaryUniqueIds);
  report(nodedataToSave.listOfSecondaryUniqueIds);
  if (!missing.empty()) {
    Platform::Log::Write(RecordKey() + ": stored partners that name no node are skipped (kept in the record): " + missing);
    reportedText_ = text;
  }
}

void Node::SaveNodeData() {
  // Every changed node is saved at each flush: one buffer serves them all.
  static std::string text;
  WriteNodeRecord(nodedataToSave, text);
  Platform::Prefs::SetString(RecordKey(), text);
  // The node may still stand in changedNodes_ after this; the cleared flag makes
  // SaveChangedRecords pass over it.
  recordChanged_ = false;
}

// Defers the write to the next flush, so a hundred arrivals between two flushes can cost one save.
// The in-list flag keeps the node from being listed twice, while recordChanged_ says whether there
// is still something to write.
void Node::MarkRecordChanged() {
  recordChanged_ = true;
  if (inChangedList_) return;
  EnsureFlushHook();
  inChangedList_ = true;
  changedNodes_.push_back(this);
}

void Node::SaveChangedRecords() {
  for (Node* node : changedNodes_) {
    node->inChangedList_ = false;
    if (node->recordChanged_ && node->recordRead_) node->SaveNodeData();
  }
  changedNodes_.clear();
}

// ---- connections ----

const NodeUpgradeData& Node::UpgradeData() {
  if (!upgradeDataBuilt_) {
    nodeUpgradeData = NodeUpgradeData(nodePlace);
    upgradeDataBuilt_ = true;
  }
  return nodeUpgradeData;
}

float Node::LineLengthTo(const Node& partner) const {
  // Lines are children of the node, whose own object is the node picture that rests at
  // kNodeImageScale: size the line for the scale the node rests at, not the one it
  // happens to have while its picture grows.
  const Platform::Transform& self = transform();
  const float parentScale = self.parent() ? self.parent()->lossyScale().x : 1.0f;
  const float ownScale = gameObject().GetComponent<Platform::SpriteRenderer>()
                             ? kNodeImageScale.x
                             : self.localScale().x;
  // A child's x scale is multiplied by the scales above it, so the world distance is divided by
  // them. With a distance of 6, a parent scale of 2 and a resting scale of 1.5, s is 3 and the
  // line's local length 2. A zero scale gives 0 rather than a division by zero.
  const float s = parentScale * ownScale;
  const float d = Platform::Vec3::Distance(self.position(), partner.transform().position());
  return s != 0 ? d / s : 0.0f;
}

// Returns null when no template is set, and callers then carry on without a visible line. The
// caller sets the length, since a restored line appears at full size and a new one grows.
Platform::GameObject* Node::CreateLine(Node& partner, bool bothPartsComplete) {
  static bool reportedNoTemplate = false;
  const NodeHandller* handler = NodeHandller::Instance;
  const Platform::ObjectTemplate* lineTemplate = nullptr;
  if (handler) {
    lineTemplate = bothPartsComplete ? &handler->completedLineTemplate : &handler->connectionLineTemplate;
  }
  if (!lineTemplate || lineTemplate->empty()) {
    if (!reportedNoTemplate) {
      reportedNoTemplate = true;
      Platform::Log::Write("Node: no line template (NodeHandller); connections are made without a visible line");
    }
    return nullptr;
  }
  Platform::GameObject& line = Platform::World::Current().Instantiate(
      *lineTemplate, &transform(), Platform::Vec3(0, 0, 0));
  // Lines lie along local +x: turning about z points them at the partner.
  const Platform::Vec3 direction = partner.transform().position() - transform().position();
  const float degrees = std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>;
  line.transform().SetRotation(degrees);
  if (!bothPartsComplete) {
    BodyPart* own = bodyPart.Get();
    BodyPart* other = partner.bodyPart.Get();
    AddSpriteMaskToList(line, own, other);
    // Known to both ends, so the mask goes whichever part completes last.
    partner.AddSpriteMaskToList(line, own, other);
  }
  return &line;
}

// Rebuilds what the record describes. The primary end alone draws the line, so a connection gets
// one line, while both ends create a generator because cells travel both ways.
void Node::UpdateAllConnectedLine() {
  const float travel = CellGenerator::CurrentTravelTime();
  // Copies: making generators and lines never changes the lists, but stay safe.
  const auto primaries = primaryListOfNodeToConnect;
  for (const auto& ref : primaries) {
    Node* partner = ref.Get();
    if (!partner) continue;
    BodyPart* partnerPart = partner->bodyPart.Get();
    const bool bothComplete = PartComplete(bodyPart.Get()) && PartComplete(partnerPart);
    if (Platform::GameObject* line = CreateLine(*partner, bothComplete)) {
      line->transform().SetLocalScaleX(LineLengthTo(*partner));
    }
    const CellTimingInfo* entry = EntryFor(nodedataToSave.listOfPrimaryUniqueIds, *partner);
    // The delay is shifted by the clock value stored with the connection: with a travel time of 5
    // and a timeRef of 2 it is 3, and without an entry it is the full 5. A timeRef above the
    // travel time gives a negative delay, which is passed on as it is.
    CreateCellGenerator(partner, travel - (entry ? entry->timeRef : 0.0f));
    if (partnerPart && PartComplete(partnerPart)) {
      partnerPart->RemoveSpriteMask();
      partnerPart->RemoveSpriteMaskFromLine();
    }
  }
  const auto secondaries = secondaryListOfNodeToConnect;
  for (const auto& ref : secondaries) {
    Node* partner = ref.Get();
    if (!partner) continue;
    const CellTimingInfo* entry = EntryFor(nodedataToSave.listOfSecondaryUniqueIds, *partner);
    CreateCellGenerator(partner, travel - (entry ? entry->timeRef : 0.0f));
  }
  BodyPart* own = bodyPart.Get();
  // PartComplete answers true for a missing part, so the pointer is tested first.
  if (own && PartComplete(own)) own->RemoveSpriteMask();
}

void Node::AddNodeToList(Node* nodeToAdd) {
  if (!nodeToAdd || nodeToAdd == this) return;
  // Both records must be read before anything is added: a first read later on would replace the
  // record in memory and drop the new entry.
  EnsureRecordRead();
  nodeToAdd->EnsureRecordRead();
  // HasPartner looks in both lists, so linking A to B after B to A is refused and makes no second
  // line.
  if (HasPartner(*nodeToAdd)) return;
  // One clock value serves both ends, so the two records agree on when the connection was made.
  const float timeRef = GameManager::timeRef;
  nodedataToSave.listOfPrimaryUniqueIds.push_back(
      {nodeToAdd->uniqueId, timeRef, nodeToAdd->nodePlace});
  primaryListOfNodeToConnect.emplace_back(nodeToAdd);
  ConnectNewLine(nodeToAdd);
  nodeToAdd->AddSecondary(*this, timeRef);
  SaveNodeData();
}

void Node::AddNodeToSecondaryList(Node* nodeToAdd) {
  if (nodeToAdd) AddSecondary(*nodeToAdd, GameManager::timeRef);
}

// Records the passive end of a connection. No line or generator is made here: the line belongs to
// the primary end, and OnLineConnected creates this end's generator.
void Node::AddSecondary(Node& nodeToAdd, float timeRef) {
  if (&nodeToAdd == this) return;
  EnsureRecordRead();
  if (HasPartner(nodeToAdd)) return;
  nodedataToSave.listOfSecondaryUniqueIds.push_back({nodeToAdd.uniqueId, timeRef, nodeToAdd.nodePlace});
  secondaryListOfNodeToConnect.emplace_back(&nodeToAdd);
  SaveNodeData();
}

// Shows a connection that is already in this node's lists. The line starts at zero length and
// GrowLine stretches it; the generators are created once OnLineConnected runs, so no cell sets out
// along an unfinished line.
void Node::ConnectNewLine(Node* nodeToAdd) {
  if (!nodeToAdd) return;
  onLineConnectFeedback.Invoke();
  if (!onCheckAndDestroyLineConnectorTuto.Empty()) onCheckAndDestroyLineConnectorTuto.Invoke();
  const bool bothComplete = PartComplete(bodyPart.Get()) && PartComplete(nodeToAdd->bodyPart.Get());
  Platform::GameObject* line = CreateLine(*nodeToAdd, bothComplete);
  if (line) line->transform().SetLocalScaleX(0);
  const float length = LineLengthTo(*nodeToAdd);
  if (isActiveAndEnabled()) {
    StartRoutine(GrowLine(line, length, nodeToAdd));
  } else {
    // No frames run for an inactive node: the line is there at once.
    if (line) line->transform().SetLocalScaleX(length);
    OnLineConnected(*nodeToAdd);
  }
}

// References are looked up again after each wait because the line or the partner can be destroyed
// meanwhile; without the partner no generators follow. With a length of 4 and 0.5 seconds to grow,
// 0.1 seconds gives a scale of 0.8. Setting the exact length afterwards also covers a growing time
// of zero.
Platform::Routine Node::GrowLine(Platform::ObjectRef<Platform::GameObject> line, float length,
                                 Platform::ObjectRef<Node> partner) {
  float elapsed = 0;
  while (elapsed < timeToLineconnect) {
    elapsed += Platform::Time::DeltaTime();
    if (Platform::GameObject* l = line.Get()) {
      l->transform().SetLocalScaleX(length * std::min(elapsed / timeToLineconnect, 1.0f));
    }
    co_await Platform::NextFrame{};
  }
  if (Platform::GameObject* l = line.Get()) l->transform().SetLocalScaleX(length);
  co_await Platform::NextFrame{};
  if (Node* p = partner.Get()) OnLineConnected(*p);
}

void Node::OnLineConnected(Node& partner) {
  if (LockUnlockDataHandler* progression = LockUnlockDataHandler::Current()) {
    progression->UpdateConnectedLine();
  }
  CreateCellGenerator(&partner, 0);
  partner.CreateCellGenerator(this, 0);
  for (BodyPart* part : {bodyPart.Get(), partner.bodyPart.Get()}) {
    if (part && PartComplete(part)) {
      part->RemoveSpriteMask();
      part->RemoveSpriteMaskFromLine();
    }
  }
}

void Node::CreateCellGenerator(Node* nodeToAdd, float delayTime) {
  if (!nodeToAdd) return;
  Platform::GameObject& object = Platform::World::Current().CreateObject("CellGenerator", &transform());
  object.transform().SetLocalPosition({0, 0, 0});
  CellGenerator& generator = object.AddComponent<CellGenerator>();
  // The generator is kept by reference so that UpdateAllCellGenerator can reach it after an
  // upgrade. Its interval comes from this node's level, not from the partner's.
  listOfCellGenerator.emplace_back(&generator);
  const float interval = UpgradeData().IntervalAt(nodedataToSave.currentUpgradeLevel);
  generator.Init(interval, transform().position(), nodeToAdd, delayTime);
}

void Node::UpdateAllCellGenerator() {
  const float interval = UpgradeData().IntervalAt(nodedataToSave.currentUpgradeLevel);
  for (const auto& ref : listOfCellGenerator) {
    if (CellGenerator* generator = ref.Get()) generator->cellFrequency = interval;
  }
}

// ---- arrivals ----

void Node::OnCellHitToThisNode() {
  EnsureRecordRead();
  // The count is raised before the callback, which is given the new total. The record is marked
  // rather than saved, and SaveChangedRecords writes it at the flush.
  nodedataToSave.IncreaseNumberOfCellHit_ToThisNode();
  MarkRecordChanged();
  TriggerOnCellHit();
  PlayNuronAnim();
}

void Node::TriggerOnCellHit() {
  if (!onCellHitCallback.Empty()) onCellHitCallback.Invoke(nodedataToSave.numberOfCellHit_ToThisNode);
}

void Node::PlayNuronAnim() {
  // Arrivals during a hold are counted but start no new pop: two cells landing within one hold
  // raise the counter by two and show one pop.
  if (isRunningNuron) return;
  isRunningNuron = true;
  // The pop object is made at the first arrival and reused for later ones, so it joins
  // listOfAllNurron once. Without a template, a bare object carries the component.
  if (!nuronAnim) {
    static bool reportedNoTemplate = false;
    const BodyPartResources* resources = BodyPartResources::Instance;
    Platform::World& world = Platform::World::Current();
    Platform::GameObject* object = nullptr;
    if (resources && !resources->nuronFromNodeTemplate.empty()) {
      object = &world.Instantiate(resources->nuronFromNodeTemplate, &transform());
    } else {
      if (!reportedNoTemplate) {
        reportedNoTemplate = true;
        Platform::Log::Write("Node: no nuron pop template (BodyPartResources.nuronFromNodeTemplate); pops are not drawn");
      }
      object = &world.CreateObject("NuronFromNode", &transform());
    }
    NuronFromNode* pop = object->GetComponent<NuronFromNode>();
    if (!pop) pop = &object->AddComponent<NuronFromNode>();
    nuronAnim = pop;
    EventHandler::listOfAllNurron.push_back(pop);
  }
  nuronAnim->Init();
  if (isActiveAndEnabled()) {
    holdingNuron_ = true;
    nuronHoldSince_ = Platform::Time::TimeSinceStart();
  } else {
    isRunningNuron = false;  // no frames run for an inactive node to end the hold
  }
}

void Node::LateUpdate() {
  if (!holdingNuron_) return;
  // The same tolerance as a routine's timed wait, so a hold of whole frames ends on time.
  const double elapsed = Platform::Time::TimeSinceStart() - nuronHoldSince_;
  // For a hold of 1 second the tolerance is two millionths, so it ends from 0.999998 seconds on;
  // summed frame times that fall a hair short do not cost a further frame.
  if (elapsed + 1e-6 + 1e-6 * kNuronHoldSeconds < kNuronHoldSeconds) return;
  holdingNuron_ = false;
  isRunningNuron = false;
}

Platform::Routine Node::WaitAndCall(float waitTime, std::function<void()> callback) {
  co_await Platform::Seconds{waitTime};
  if (callback) callback();
}

// ---- level ----

void Node::SetNodeUI_AsLevel() {
  Platform::SpriteRenderer* image = nodeImage.Get();
  if (!image) return;
  // The clamp keeps an out-of-range level from becoming a wild index: -1 is read as 0. Where the
  // sprite or colour list is too short for the level, the present one stays.
  const int level = std::clamp(nodedataToSave.currentUpgradeLevel, 0, NodedataToSave::kMaxUpgradeLevel);
  const auto index = static_cast<std::size_t>(level);
  image->transform().SetLocalScale({0, 0, 0});
  if (index < sprite_level_1.size()) image->sprite = sprite_level_1[index];
  if (index < levelSpriteColor.size()) image->color = levelSpriteColor[index];
  // A grow-in still running from an earlier change would write the same scale as the new one, so
  // it is stopped first.
  StopRoutine(nodeGrow_);
  if (isActiveAndEnabled()) {
    nodeGrow_ = StartRoutine(GrowNodeImage(&image->gameObject(), kNodeImageScale, kNodeGrowSeconds));
  } else {
    image->transform().SetLocalScale(kNodeImageScale);
  }
}

// After 0.1 of 0.4 seconds the picture has a quarter of the target scale. The last assignment sets
// the exact target and also handles a duration of zero.
Platform::Routine Node::GrowNodeImage(Platform::ObjectRef<Platform::GameObject> image,
                                      Platform::Vec3 target, float duration) {
  co_await Platform::NextFrame{};
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += Platform::Time::DeltaTime();
    if (Platform::GameObject* g = image.Get()) {
      g->transform().SetLocalScale(target * std::min(elapsed / duration, 1.0f));
    }
    co_await Platform::NextFrame{};
  }
  if (Platform::GameObject* g = image.Get()) g->transform().SetLocalScale(target);
  co_await Platform::NextFrame{};
}

void Node::OnLevelUpgrade() {
  // Reading first matters here too: a later first read would overwrite the raised level. The
  // picture and the generators are refreshed after the raise because both take the level from the
  // record.
  EnsureRecordRead();
  nodedataToSave.IncreaseUpgradeLevel();
  MarkRecordChanged();
  SetNodeUI_AsLevel();
  UpdateAllCellGenerator();
}

// ---- masks ----

void Node::AddSpriteMaskToList(Platform::GameObject& line, BodyPart* part1, BodyPart* part2) {
  lineWithSpriteMask.push_back({&line, part1, part2});
}

// Entries wait until both parts are complete; one whose line is already gone is dropped as well.
// The mask child is destroyed unless its destruction is already pending.
void Node::CheckAndRemoveSpriteMaskOfLine() {
  std::erase_if(lineWithSpriteMask, [this](const SpriteMaskData& entry) {
    if (!PartComplete(entry.bodyPart1.Get()) || !PartComplete(entry.bodyPart2.Get())) return false;
    Platform::GameObject* line = entry.SpriteMaskLine.Get();
    if (line) {
      if (Platform::Transform* mask = line->transform().Find(kMaskChildName)) {
        if (!mask->gameObject().destroyPending()) Platform::World::Current().Destroy(mask->gameObject());
      }
    }
    // The other end of the line knows it too: its entry goes with this one.
    for (BodyPart* part : {entry.bodyPart1.Get(), entry.bodyPart2.Get()}) {
      if (!part) continue;
      for (Node* node : part->listOfNode) {
        // This node's own list is being compacted by the surrounding erase_if, so it must not be
        // changed from inside; the node is skipped here, and returning true removes its entry.
        if (!node || node == this) continue;
        std::erase_if(node->lineWithSpriteMask, [&entry](const SpriteMaskData& other) {
          return other.SpriteMaskLine == entry.SpriteMaskLine;
        });
      }
    }
    return true;
  });
}

// ---- taps ----

void Node::LinkMethod_OnClickOnNode() {
  // The re-link runs inside a tap (the tutorial completes on it), so the action is one
  // callable that picks the variant when called, rather than one replaced mid-call.
  tapAfterTuto_ = TapOnNodeTutoDone();
  if (!OnClickOnNode_action) {
    OnClickOnNode_action = [this] {
      if (tapAfterTuto_) {
        OnClickOnNode_AfterTapOnNodeTuto();
      } else {
        OnClickOnNode_BeforeTapOnNodeTuto();
      }
    };
  }
  if (tapAfterTuto_) {
    // Once the tutorial is done the node has nothing more to wait for, so its subscription is
    // removed; a token of 0 means there is none.
    if (tapTutoToken_ != 0) onCompleteTapOnNodeTuto.Remove(tapTutoToken_);
    tapTutoToken_ = 0;
    return;
  }
  if (tapTutoToken_ == 0) {
    tapTutoToken_ =
        onCompleteTapOnNodeTuto.Add(Platform::WhileAlive<&Node::LinkMethod_OnClickOnNode>(*this));
  }
}

void Node::OnClickOnNode() {
  // The action is empty until Start has linked it, so an earlier tap does nothing.
  if (OnClickOnNode_action) OnClickOnNode_action();
}

void Node::OnClickOnNode_BeforeTapOnNodeTuto() {
  TutorialPrefs* prefs = TutorialPrefs::Instance;
  if (!prefs || !prefs->CanTapOnNode()) return;
  // The status is set before the event: the nodes still subscribed ask TapOnNodeTutoDone again
  // when they re-link, and would otherwise keep the tutorial variant.
  prefs->SetTapOnNodeTutoStatus(true);
  if (!onCompleteTapOnNodeTuto.Empty()) onCompleteTapOnNodeTuto.Invoke();
  onEnableNodeUpgradeAtNode.Invoke(*this);
}

void Node::OnClickOnNode_AfterTapOnNodeTuto() {
  const TutorialPrefs* prefs = TutorialPrefs::Instance;
  // Without a TutorialPrefs the tap goes through, whereas the variant used before the tutorial
  // refuses it.
  if (prefs && (prefs->isRunningGrowthClaimButtonTuto || prefs->isRunningAnyTuto)) return;
  onEnableNodeUpgradeAtNode.Invoke(*this);
}

void Node::EnableConnection() {
  onEnableConnectionCostAtNode.Invoke(*this, 0.0f);
}

void Node::CheckAndDestroyLineConnectTuto() {
  onDistroyLineConnectHand.Invoke();
}

void Node::ResetStatics() {
  onLineConnectFeedback.Clear();
  onCheckAndDestroyLineConnectorTuto.Clear();
  onCompleteTapOnNodeTuto.Clear();
  onDistroyLineConnectHand.Clear();
  onEnableNodeUpgradeAtNode.Clear();
  onEnableConnectionCostAtNode.Clear();
  // The flags are cleared with the list, because MarkRecordChanged would not list a node that is
  // still flagged. The flush hook stays registered and its own flag stays set, so it is not added
  // twice.
  for (Node* node : changedNodes_) node->inChangedList_ = false;
  changedNodes_.clear();
}

}  // namespace Velmora
