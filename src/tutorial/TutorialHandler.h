// The first-time tutorial: the opening zoom at every start, then five hand-led steps
// (draw a line, tap a node, upgrade it, unlock a part, claim a growth skill) and two
// closing hints. Each step starts on the game event that makes it possible and ends on
// the player's action; while it runs, the HUD buttons that would distract are hidden.
#pragma once

#include <functional>

#include "platform/Callbacks.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ObjectTemplate.h"

namespace Velmora {

namespace Platform {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class SpriteRenderer;
class Transform;
}  // namespace Platform

class OrganInfoPanel;

class TutorialHandler : public Platform::Component {
  VELMORA_COMPONENT(TutorialHandler)

 public:
  static constexpr float kZoomDelay = 1.0f;
  static constexpr float kZoomSeconds = 2.0f;
  static constexpr float kPartCameraSeconds = 0.3f;
  static constexpr float kHintSlideSeconds = 0.5f;
  static constexpr float kHintSlideFromX = 3000.0f;
  static constexpr float kPinchHintSeconds = 5.0f;
  static constexpr float kClaimHandDelay = 0.3f;
  // From the growth panel's opening to its row hand: the panel's growth and a frame more,
  // as a frame runs its delayed calls before its tweens.
  static constexpr float kRowHandDelay = 0.4f;

  // The first TutorialHandler set up keeps it.
  static TutorialHandler* Instance;

  Platform::Vec3 firstTutoCameraPosition{0, 0, -10};
  Platform::Vec3 partUnlockTutoCameraPosition{0, 0, -10};
  float firstTuto_FOV = 5;
  // The spots are framed for a portrait phone; PanZoom::FitToFreeBand shows them on others.
  Platform::ObjectTemplate handPre;
  Platform::ObjectTemplate tapOnNodehandPre;
  Platform::ObjectRef<Platform::Transform> node1;
  Platform::ObjectRef<Platform::Transform> node2;
  Platform::ObjectRef<Platform::Transform> partToUnlock;
  Platform::ObjectRef<Platform::ScrollRect> _scroll;
  Platform::ObjectRef<Platform::SpriteRenderer> humanBody;
  Platform::ObjectRef<Platform::RectTransform> asManyConnection;
  Platform::ObjectRef<Platform::RectTransform> PinchInOut;
  Platform::ObjectRef<Platform::Button> PinchInOut_button;
  // The control on the "asManyConnection" panel that runs PlayPinchInOut: without it the
  // tutorial could never be finished and every start would wipe the store.
  Platform::ObjectRef<Platform::Button> asManyConnection_button;

  // The growth panel: its growth button, close button and hand layer serve the claim step.
  Platform::ObjectRef<OrganInfoPanel> organInfoPanel;

  Platform::ObjectRef<Platform::GameObject> _lineConnectHand;
  Platform::ObjectRef<Platform::GameObject> _tapOnNodeHand;
  Platform::ObjectRef<Platform::GameObject> _tapOnPartHand;
  Platform::ObjectRef<Platform::GameObject> tapHand_OnHumanGrowthIcon;
  Platform::ObjectRef<Platform::GameObject> tapHand_OnClaimButtonRoot;
  Platform::ObjectRef<Platform::GameObject> tapHand_OnCloseButtonRoot;
  Platform::ObjectRef<Platform::GameObject> tapHand;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void PlayZoomInTuto(std::function<void()> callback);
  void StartLineConnectingTuto();
  void DistroyLineConnectHand();
  void PlayTapOnNodeTutorial();
  void DestroyTapOnNodeHand();
  void PlayPartUnlockTutorial();
  void DestroyTapOnPartHand();
  void InstantiateTapHandOnClaimButton(Platform::Transform& parent);
  void DestroyTaphandOnHumanGrowthIcon();
  void DestroyTaphandOnClaimButtonRoot();
  void DestroyTaphand();
  void DestroyHandOnCloseButton();
  void PlayPinchInOut();
  void OnAllTutorialDone();
  void DisableUIDuringTutorial();
  void EnableUIDuringTutorial();

 private:
  Platform::GameObject* MakeTapHand(Platform::Transform& parent, Platform::Vec3 localPosition,
                                    bool shown);
  void SlideIn(Platform::RectTransform& panel);
  void ShowHudButtons(bool shown);
  // The growth panel's pieces; null while there is no panel.
  Platform::GameObject* GrowthButton() const;
  Platform::GameObject* PanelCloseButton() const;
  Platform::Transform* TutoHandParent() const;

  Platform::Callbacks<>::Token lineToken_ = 0;
  Platform::Callbacks<>::Token playTapToken_ = 0;
  Platform::Callbacks<>::Token tapDoneToken_ = 0;
  Platform::Callbacks<>::Token playPartToken_ = 0;
  Platform::Callbacks<>::Token partDoneToken_ = 0;
  Platform::Callbacks<>::Token pinchButtonToken_ = 0;
  Platform::Callbacks<Platform::Transform&>::Token claimReadyToken_ = 0;
  Platform::Callbacks<>::Token panelOpenToken_ = 0;
  Platform::Callbacks<>::Token rowOpenToken_ = 0;
  Platform::Callbacks<>::Token claimedToken_ = 0;
  Platform::Callbacks<>::Token panelClosedToken_ = 0;
};

}  // namespace Velmora
