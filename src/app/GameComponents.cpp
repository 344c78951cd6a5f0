/*
 * Connects the game's classes to the engine: one function puts their types into the shared
 * component registry under the name each holds in kTypeName, the other clears what they keep in
 * statics. GameSession::Start clears the statics first, through ResetAll, and registers the types
 * later, just before the world is made and the first scene loads. The session's destructor clears
 * the statics again once its world is gone. The two lists are independent: Node stands in both,
 * Cell only in the registration.
 */
#include "app/GameComponents.h"

#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "body/BodyPartResources.h"
#include "body/OrganControllers.h"
#include "core/BrelvikInit.h"
#include "core/GameCurrencyHandler.h"
#include "core/EventHandler.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameInit_AfterBrelvik.h"
#include "core/GameManager.h"
#include "debug/Cheat.h"
#include "debug/CheatEnable.h"
#include "debug/FpsDisplay.h"
#include "debug/GameVersionInfo.h"
#include "debug/HUDFPS.h"
#include "growth/OrganDataHandler.h"
#include "growth/OrganInfo.h"
#include "growth/OrganInfoPanel.h"
#include "growth/SkillInfo.h"
#include "growth/SubOrganInfo.h"
#include "network/Cell.h"
#include "network/CellGenerator.h"
#include "network/InputManager.h"
#include "network/LineController.h"
#include "network/LineManager.h"
#include "network/editor/NodeEditor.h"
#include "network/Node.h"
#include "network/NodeHandller.h"
#include "network/NuronFromNode.h"
#include "network/PanZoom.h"
#include "platform/scene/ComponentRegistry.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/FTUE_Tutorial.h"
#include "tutorial/LineConnectTuto.h"
#include "tutorial/TutorialHandler.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/BottomHUD.h"
#include "ui/FactHandler.h"
#include "ui/CamEffect.h"
#include "ui/CamValueCopy.h"
#include "ui/ContinuosPump.h"
#include "ui/FadeObject.h"
#include "ui/GamePlayUI.h"
#include "ui/LevelUpInfoPopup.h"
#include "ui/MessageDisplayHandler.h"
#include "ui/MoveUp.h"
#include "ui/NodeUpgradeUI.h"
#include "ui/TopHUD.h"
#include "ui/SettingPanel.h"
#include "ui/SoundController.h"
#include "ui/MoveUpAndFade.h"
#include "ui/ObjAutoDestroy.h"
#include "ui/ParticleAutoDestroy.h"
#include "ui/ParticleCollection.h"
#include "ui/ParticleHandler.h"
#include "ui/PersistentObjectMarker.h"
#include "ui/ReverseMask.h"
#include "ui/UIHandler.h"
#include "ui/ZoomLegibleText.h"

namespace Velmora::App {

// The name comes from the class, so the list below holds no strings. A class without kTypeName
// does not compile, but one that merely inherits it would be registered under its base's name.
template <class T>
static void Add(Platform::ComponentRegistry& registry) {
  registry.Register<T>(T::kTypeName);
}

// A new component class needs a line here before a scene can name it. Start calls this for each
// session, so a process with several sessions passes the same types to Register again.
void RegisterGameComponents() {
  auto& r = Platform::ComponentRegistry::Instance();
  Add<TutorialPrefs>(r);
  Add<TutorialHandler>(r);
  Add<FTUE_Tutorial>(r);
  Add<LineConnectTuto>(r);
  Add<GameManager>(r);
  Add<EventHandler>(r);
  Add<BrelvikInit>(r);
  Add<GameInit_AfterBrelvik>(r);
  Add<LockUnlockDataHandler>(r);
  Add<BaseController>(r);
  Add<HeadDataHandler>(r);
  Add<TorsoController>(r);
  Add<LeftHandController>(r);
  Add<RightHandController>(r);
  Add<LeftLegController>(r);
  Add<RightLegController>(r);
  Add<BodyPart>(r);
  Add<BodyPartResources>(r);
  Add<GameCurrencyHandler>(r);
  Add<Node>(r);
  Add<Cell>(r);
  Add<CellGenerator>(r);
  Add<NodeHandller>(r);
  Add<NuronFromNode>(r);
  Add<LineManager>(r);
  Add<InputManager>(r);
  Add<LineController>(r);
  Add<PanZoom>(r);
  Add<UIHandler>(r);
  Add<CheatEnable>(r);
  Add<Cheat>(r);
  Add<HUDFPS>(r);
  Add<GameVersionInfo>(r);
  Add<FpsDisplay>(r);
  Add<GamePlayUI>(r);
  Add<MoveUp>(r);
  Add<FadeObject>(r);
  Add<SoundController>(r);
  Add<SettingPanel>(r);
  Add<MoveUpAndFade>(r);
  Add<ContinuosPump>(r);
  Add<ParticleHandler>(r);
  Add<ParticleCollection>(r);
  Add<ParticleAutoDestroy>(r);
  Add<ObjAutoDestroy>(r);
  Add<CamEffect>(r);
  Add<CamValueCopy>(r);
  Add<PersistentObjectMarker>(r);
  Add<ReverseMask>(r);
  Add<OrganDataHandler>(r);
  Add<OrganInfoPanel>(r);
  Add<OrganInfo>(r);
  Add<SubOrganInfo>(r);
  Add<SkillInfo>(r);
  Add<NodeEditor>(r);
  Add<TopHUD>(r);
  Add<BottomHUD>(r);
  Add<NodeUpgradeUI>(r);
  Add<MessageDisplayHandler>(r);
  Add<LevelUpInfoPopup>(r);
  Add<FactHandler>(r);
  Add<ZoomLegibleText>(r);
}

// A class that gains static state needs a line here, or a second session in the same process
// starts with what the first left. This also runs when Start fails after creating the session,
// because the unfinished session is destroyed.
void ResetGameStatics() {
  EventHandler::ResetStatics();
  BodyPart::ResetStatics();
  GameCurrencyHandler::ResetStatics();
  LockUnlockDataHandler::ResetStatics();
  Node::ResetStatics();
  GamePlayUI::ResetStatics();
  TopHUD::ResetStatics();
  BottomHUD::ResetStatics();
  NodeUpgradeUI::ResetStatics();
  LevelUpInfoPopup::ResetStatics();
  OrganInfoPanel::ResetStatics();
  LineController::ResetStatics();
  NodeHandller::ResetStatics();
  // The session's destructor asks for the cheat panel's pending wipe before it calls ResetAll, so
  // the request is read before this reset.
  Cheat::ResetStatics();
  SoundController::ResetStatics();
  ParticleHandler::ResetStatics();
}

}  // namespace Velmora::App
