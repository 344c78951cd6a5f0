// One body part: a picture on the body outline covering a group of neuron nodes. It owns
// its lock state (locked, ready to unlock, unlocked), the display of each state, the tap
// that unlocks it for nuron, the DNA reward of some parts, and the masks that go once all
// of its nodes are connected.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "body/PartState.h"
#include "core/IdleCurrency.h"
#include "core/OrganOfBody.h"
#include "platform/Callbacks.h"
#include "platform/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ObjectTemplate.h"

namespace Velmora {

namespace Platform {
class Button;
class SpriteRenderer;
class Text;
}  // namespace Platform

class Node;

class BodyPart : public Platform::Component {
  VELMORA_COMPONENT(BodyPart)

 public:
  // Calls into subsystems built later. Each does nothing until its subsystem subscribes.
  // Tutorial sequence: start the part-unlock step (it ignores repeats while it shows).
  static Platform::Callbacks<> onPlayPartUnlockTutorial;
  // Tutorial sequence: the player's tap unlocked a part.
  static Platform::Callbacks<> onCompleteTapOnPartToUnlockTuto;
  // Sound and haptics: every tap on a part picture (the lineConnect sound, a medium impact).
  static Platform::Callbacks<> onTapFeedback;
  // Effects: the DNA burst at the part picture.
  static Platform::Callbacks<BodyPart&> onPlayDnaBurst;
  // Growth data: the part's name, and whether unlocking it pays one DNA (without growth
  // data, no part does).
  static std::function<std::string(OrganOfBody, int)> partNameOf;
  static std::function<bool(OrganOfBody, int)> partCarriesDna;

  // Design data.
  int uniqueId = 0;
  OrganOfBody partplace = OrganOfBody::None;
  int leveltoUnlockThisPart = 1;
  Platform::ObjectRef<Platform::Transform> nodeRoot;
  Platform::Sprite lockSprite;
  Platform::Sprite readyToUnlockSprite;
  Platform::ObjectRef<Platform::SpriteRenderer> partImage;
  Platform::ObjectRef<Platform::Transform> templateRoot;
  // The locked display (padlock and unlock level) shrunk to stay inside a small part.
  float lockedDisplayScale = 1;
  std::vector<Platform::ObjectRef<BodyPart>> listOfNeighbour;
  Platform::ObjectRef<Platform::SpriteRenderer> outSideMask;
  Platform::ObjectRef<Platform::SpriteRenderer> insideMask;

  // Play state.
  PartState partState = PartState::None;
  bool isUnlock = false;
  std::vector<Node*> listOfNode;  // the Node components of nodeRoot's children
  Platform::ObjectRef<Platform::Button> _button;
  Platform::ObjectRef<Platform::Text> unlockCostText;
  Platform::Callbacks<> onUnlockBodyPart;
  bool isConnectAllNode = false;

  void Fields(Platform::FieldVisitor& f) override;
  void OnEnable() override;

  // Requests a state: parts 2 and 3 are held locked until the part-unlock tutorial is
  // done. The display is rebuilt only when the state changes; a repeated ready request
  // refreshes the price.
  void UpdateUIPartStat(PartState _partState);
  void UpdateUI();
  // On a part that is open or ready: the neighbours become ready or locked.
  void CheckAndUpdatIfReadyToUnlock();
  bool CheckIfCanUnlockBeforeTutorial() const;
  // The tap on the part picture: unlocks a ready part the balance covers.
  void OnClickPart();
  void DoOnPartUnlock();
  void PlayDnaParti();
  bool CheckAllNodeConnected();
  void RemoveSpriteMask();
  void RemoveSpriteMaskFromLine();
  void DestroyAllChild();
  void AssignRootRef();
  // Sets `g`'s scale from 0 towards `target` over `duration`, then `callback` a frame later.
  Platform::Routine ScaleUpPartImage(Platform::ObjectRef<Platform::GameObject> g,
                                     Platform::Vec3 target, float duration,
                                     std::function<void()> callback);

  // Empties the hooks (a new game scene, or a test).
  static void ResetStatics();

  // Moves whenever any part's state or unlock flag changes: a pass over every part can
  // tell that nothing it reads has changed since it last looked.
  static uint64_t stateVersion() { return stateVersion_; }

 private:
  static inline uint64_t stateVersion_ = 1;
  void ShowCovered(const Platform::Sprite& sprite, const Platform::Color& tint);
  Platform::GameObject* CreateDisplay(const Platform::ObjectTemplate& display);
  void ShowPrice(Platform::Text& label, IdleCurrency price);

  IdleCurrency shownPrice_;  // the price last written to unlockCostText
};

}  // namespace Velmora
