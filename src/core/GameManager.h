// The game scene's spine: the six region controllers and lookups over them, the
// once-per-second tick that refreshes the interface, and the five-second phase clock
// that connections record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/IdleCurrency.h"
#include "core/OrganOfBody.h"
#include "network/CellTimingInfo.h"
#include "platform/Callbacks.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class BaseController;
class BodyPart;
class LockUnlockDataHandler;
class Node;

enum class GameState : int { InGame = 0, InMenu = 1 };

struct ControllerType {
  OrganOfBody organType = OrganOfBody::None;
  Platform::ObjectRef<BaseController> controller;

  void Fields(Platform::FieldVisitor& f);
};

class GameManager : public Platform::Component {
  VELMORA_COMPONENT(GameManager)

 public:
  static GameManager* Instance;
  static float timeRef;  // the phase clock: 0 up to just past 5 s, then 0 again

  GameState gameState = GameState::InGame;
  std::vector<ControllerType> listOfController;  // Head, Torso, LeftHand, RightHand, LeftLeg, RightLeg
  Platform::ObjectRef<LockUnlockDataHandler> lockUnlockDataHandler;
  float timeRef_1_sec = 0;

  // Told at every one-second tick, after the interface refresh.
  Platform::Callbacks<> onOperate;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  BaseController* GetController(OrganOfBody type) const;
  void InitAllController();
  void UpdateAllPart();
  void Operate();
  IdleCurrency GetNextUnlockCost() const;
  std::vector<int> GetIdsOfUnlockLevel() const;
  std::vector<Node*> GetListOfNode(const std::vector<CellTimingInfo>& targets) const;
  std::vector<Node*> GetListOfNode_Organ(const std::vector<Platform::ObjectRef<BodyPart>>& parts,
                                         const std::vector<CellTimingInfo>& targets) const;

  // One frame of the tick and the phase clock.
  void StepClocks(float deltaTime);

 private:
  std::size_t PartCount() const;
  bool AnyCoveredNeighbour() const;

  // UpdateAllPart runs on every change of the balance. Once a pass finds that every part
  // it looks at has only open neighbours, with the part-unlock tutorial behind the
  // player, the next passes would change nothing until a part changes: they are skipped
  // while the parts are as they were then.
  uint64_t idleAtVersion_ = 0;
  std::size_t idleAtParts_ = 0;
};

}  // namespace Velmora
