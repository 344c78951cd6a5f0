/*
 * Leads a new player through the first steps of the game: a step puts a hand picture on the thing
 * to tap and takes it away once the game reports that the thing was done. Control mostly arrives
 * through the callback lists of other classes, joined in Awake and Start and left in OnDestroy.
 * Start opens with a camera zoom, and the end of that zoom begins the line step if it is still to
 * be done. The growth claim step creates its hands together and reveals them in turn as the panel,
 * the row and the claim button report back. Delayed and tweened work holds object references and
 * looks them up again when it runs, because the scene may have changed by then.
 */
#include "tutorial/TutorialHandler.h"

#include <algorithm>

#include "body/BodyPart.h"
#include "core/Constants.h"
#include "core/EventManager.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "growth/OrganInfoPanel.h"
#include "growth/SkillInfo.h"
#include "growth/SubOrganInfo.h"
#include "network/Node.h"
#include "network/PanZoom.h"
#include "platform/DelayedCalls.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/LineConnectTuto.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/BottomHUD.h"
#include "ui/TopHUD.h"
#include "ui/UIHandler.h"

namespace Velmora {

// Set by the first handler to wake and cleared when that same handler is destroyed, so it is null
// outside that span.
TutorialHandler* TutorialHandler::Instance = nullptr;

namespace {

// Accepts null, so callers can pass on the result of a lookup that found nothing.
void Show(Platform::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Empties the reference even if the object is already gone. Later `Get()` checks then see no hand,
// and a second call does nothing.
void Destroy(Platform::ObjectRef<Platform::GameObject>& hand) {
  if (Platform::GameObject* object = hand.Get()) object->world().Destroy(*object);
  hand.Reset();
}

// Keeps its place on screen: the world position survives the new parent.
void MoveUnder(Platform::GameObject* hand, Platform::Transform* parent) {
  if (hand && parent) hand->transform().SetParent(parent, true);
}

// Null when there is no prefs object. The steps then store their done state through the static
// setters and skip the running flags.
TutorialPrefs* Flags() { return TutorialPrefs::Instance; }

}  // namespace

void TutorialHandler::Fields(Platform::FieldVisitor& f) {
  f("firstTutoCameraPosition", firstTutoCameraPosition);
  f("partUnlockTutoCameraPosition", partUnlockTutoCameraPosition);
  // Despite its name this is not an angle: it is handed to FitToFreeBand as the orthographic size
  // of the shot.
  f.NotNegative("firstTuto_FOV", firstTuto_FOV);
  f("handPre", handPre);
  f("tapOnNodehandPre", tapOnNodehandPre);
  f("node1", node1);
  f("node2", node2);
  f("partToUnlock", partToUnlock);
  f("_scroll", _scroll);
  f("humanBody", humanBody);
  f("asManyConnection", asManyConnection);
  f("PinchInOut", PinchInOut);
  f("PinchInOut_button", PinchInOut_button);
  f("asManyConnection_button", asManyConnection_button);
  f("organInfoPanel", organInfoPanel);
}

// The listeners added here last as long as the handler. Those that belong to one unfinished step
// are added in Start, where the stored progress decides.
void TutorialHandler::Awake() {
  if (Instance == nullptr) Instance = this;
  // The steps' starts are reported from the start of the scene on, also by objects that
  // start before this one.
  playTapToken_ = GameCurrencyHandler::onPlayTapOnNodeTutorial.Add(
      Platform::WhileAlive<&TutorialHandler::PlayTapOnNodeTutorial>(*this));
  playPartToken_ = BodyPart::onPlayPartUnlockTutorial.Add(
      Platform::WhileAlive<&TutorialHandler::PlayPartUnlockTutorial>(*this));
  claimReadyToken_ = SkillInfo::onInstantiateTapHandOnClaimButton.Add(
      Platform::WhileAlive<&TutorialHandler::InstantiateTapHandOnClaimButton>(*this));
  panelOpenToken_ = OrganInfoPanel::onDestroyTaphandOnHumanGrowthIcon.Add(
      Platform::WhileAlive<&TutorialHandler::DestroyTaphandOnHumanGrowthIcon>(*this));
  rowOpenToken_ = SubOrganInfo::onDestroyTaphandOnClaimButtonRoot.Add(
      Platform::WhileAlive<&TutorialHandler::DestroyTaphandOnClaimButtonRoot>(*this));
  claimedToken_ = SkillInfo::onDestroyTaphand.Add(
      Platform::WhileAlive<&TutorialHandler::DestroyTaphand>(*this));
  panelClosedToken_ = OrganInfoPanel::onDestroyHandOnCloseButton.Add(
      Platform::WhileAlive<&TutorialHandler::DestroyHandOnCloseButton>(*this));
}

// Hides the closing hints, chooses where the opening zoom goes, starts it, and then listens for
// the ends of the steps that are still open.
void TutorialHandler::Start() {
  Show(asManyConnection.Get() ? &asManyConnection.Get()->gameObject() : nullptr, false);
  Show(PinchInOut.Get() ? &PinchInOut.Get()->gameObject() : nullptr, false);
  if (Platform::Button* control = asManyConnection_button.Get()) {
    pinchButtonToken_ =
        control->onClick.AddListener(Platform::WhileAlive<&TutorialHandler::PlayPinchInOut>(*this));
  }

  std::function<void()> callback;
  // Once the line step is done, the zoom goes to the last unlocked part and nothing follows it.
  // Before that, it goes to the spot from the scene data and the line step follows. With no part
  // picture to look up, the scene's spot is kept.
  if (TutorialPrefs::IsLineConnectingTutorialDone()) {
    LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
    if (Platform::GameObject* part = progression ? progression->lastUnlockPartInfo.part.Get()
                                                 : nullptr) {
      // Only x and y are taken from the part: one at (1.5, 2, 0) gives the goal (1.5, 2, -10).
      // Using the part's own z would put the camera in the plane of the picture.
      const Platform::Vec3 at = part->transform().position();
      firstTutoCameraPosition = Platform::Vec3(at.x, at.y, -10);
    }
  } else {
    lineToken_ = Node::onCheckAndDestroyLineConnectorTuto.Add(
        Platform::WhileAlive<&TutorialHandler::DistroyLineConnectHand>(*this));
    // These buttons stay hidden past the end of the line step; DestroyTapOnPartHand brings them
    // back.
    DisableUIDuringTutorial();
    callback = Platform::WhileAlive<&TutorialHandler::StartLineConnectingTuto>(*this);
  }
  // Without a camera the callback runs inside this call, so the line listener above is already in
  // place when the step begins.
  PlayZoomInTuto(std::move(callback));

  TutorialPrefs* flags = Flags();
  // A missing prefs object counts as "not done", so the listener is added then too.
  if (!flags || !flags->isTapOnNodeTutoDone) {
    tapDoneToken_ = Node::onCompleteTapOnNodeTuto.Add(
        Platform::WhileAlive<&TutorialHandler::DestroyTapOnNodeHand>(*this));
  }
  if (!TutorialPrefs::IsPartUnlockTutorialDone()) {
    partDoneToken_ = BodyPart::onCompleteTapOnPartToUnlockTuto.Add(
        Platform::WhileAlive<&TutorialHandler::DestroyTapOnPartHand>(*this));
  }
}

// Takes back the listeners of both Awake and Start. Which of Start's were added depends on stored
// progress, so their tokens are passed whether or not a listener stands behind them.
void TutorialHandler::OnDestroy() {
  GameCurrencyHandler::onPlayTapOnNodeTutorial.Remove(playTapToken_);
  BodyPart::onPlayPartUnlockTutorial.Remove(playPartToken_);
  Node::onCheckAndDestroyLineConnectorTuto.Remove(lineToken_);
  Node::onCompleteTapOnNodeTuto.Remove(tapDoneToken_);
  BodyPart::onCompleteTapOnPartToUnlockTuto.Remove(partDoneToken_);
  SkillInfo::onInstantiateTapHandOnClaimButton.Remove(claimReadyToken_);
  OrganInfoPanel::onDestroyTaphandOnHumanGrowthIcon.Remove(panelOpenToken_);
  SubOrganInfo::onDestroyTaphandOnClaimButtonRoot.Remove(rowOpenToken_);
  SkillInfo::onDestroyTaphand.Remove(claimedToken_);
  OrganInfoPanel::onDestroyHandOnCloseButton.Remove(panelClosedToken_);
  if (Platform::Button* control = asManyConnection_button.Get()) {
    control->onClick.RemoveListener(pinchButtonToken_);
  }
  // A second handler that never became the instance must leave the first one's pointer alone.
  if (Instance == this) Instance = nullptr;
}

// ---- opening zoom ----


void TutorialHandler::PlayZoomInTuto(std::function<void()> callback) {
  // Sets the wide shot at once, then after kZoomDelay runs three tweens of equal length: camera
  // size, outline fade and camera position. The callback may be empty.
  PanZoom* panZoom = PanZoom::Instance;
  Platform::Camera* camera = panZoom ? panZoom->camera() : nullptr;
  if (!camera) {
    Platform::Log::Write("TutorialHandler: no main camera for the opening zoom");
    // The step that waits for the zoom still begins when there is no camera to move.
    if (callback) callback();
    return;
  }
  // The whole body the game opens on is framed like the spots the zoom goes to.
  const PanZoom::CameraShot wide =
      panZoom->FitToFreeBand(camera->transform().localPosition(), camera->orthographicSize);
  camera->transform().SetLocalPosition(wide.position);
  camera->orthographicSize = wide.orthographicSize;
  Platform::ObjectRef<Platform::Camera> cam(camera);
  Platform::ObjectRef<Platform::SpriteRenderer> outline(humanBody.Get());
  const Platform::Color colour = outline.Get() ? outline.Get()->GetColor() : Platform::Color();
  const Platform::ObjectId owner = gameObject().id();
  Platform::ObjectRef<TutorialHandler> self(this);
  // Copies of the references are captured, not raw pointers, because the objects can be destroyed
  // during the wait.
  Platform::DelayedCalls::After(owner, kZoomDelay, [=] {
    Platform::Camera* c = cam.Get();
    TutorialHandler* t = self.Get();
    PanZoom* framing = PanZoom::Instance;
    // If one of the three is gone the whole zoom is dropped, and the callback with it.
    if (!c || !t || !framing) return;
    // Framed when the zoom starts, once the interface has its layout.
    const PanZoom::CameraShot shot =
        framing->FitToFreeBand(t->firstTutoCameraPosition, t->firstTuto_FOV);
    const float fov = shot.orthographicSize;
    const Platform::Vec3 target = shot.position;
    Platform::Tweens::Value(c->gameObject().id(), c->orthographicSize, fov, kZoomSeconds,
                            [cam](float size) {
                              if (Platform::Camera* cc = cam.Get()) cc->orthographicSize = size;
                            });
    // Alpha runs from 1 to 0 whatever it was before, while red, green and blue stay as they were
    // read before the delay.
    Platform::Tweens::Value(owner, 1.0f, 0.0f, kZoomSeconds, [outline, colour](float alpha) {
      if (Platform::SpriteRenderer* body = outline.Get()) {
        Platform::Color faded = colour;
        faded.a = alpha;
        body->SetColor(faded);
      }
    });
    // The callback hangs on the move alone; the other two tweens have the same length, so it marks
    // the end of the whole zoom.
    Platform::Tweens::LocalMove(c->transform(), target, kZoomSeconds).OnComplete([callback] {
      if (callback) callback();
    });
  });
}

// ---- step 1: line connect ----

void TutorialHandler::StartLineConnectingTuto() {
  // Without a prefab only the hand is left out: the start event is still sent, and connecting a
  // line still completes the step.
  if (handPre.empty()) {
    Platform::Log::Write("TutorialHandler: handPre is not set");
  } else {
    Platform::GameObject& hand = gameObject().world().Instantiate(handPre, &transform());
    _lineConnectHand = &hand;
    LineConnectTuto& demo = hand.AddComponent<LineConnectTuto>();
    // Both ends are handed over before Init, so that it already finds them.
    demo.node1 = node1.Get();
    demo.node2 = node2.Get();
    demo.Init();
  }
  EventManager::FTUEEvent(Constants::FTUE_LINE_CONNECT);
}

void TutorialHandler::DistroyLineConnectHand() {
  // The stored flag is the guard: it is written below, so later reports of a connected line stop
  // here.
  if (TutorialPrefs::IsLineConnectingTutorialDone()) return;
  Node::onCheckAndDestroyLineConnectorTuto.Remove(lineToken_);
  lineToken_ = 0;
  // Both branches record the step as done; the static setter covers a scene without a prefs
  // object.
  if (TutorialPrefs* flags = Flags()) {
    flags->SetLineCoonnectingTutorialStatus(true);
  } else {
    TutorialPrefs::SetIsLineConnectingTutorialDone(true);
  }
  if (Platform::GameObject* hand = _lineConnectHand.Get()) {
    // The demo is told to end itself instead of the hand being destroyed here. The reference is
    // dropped right after, so this class does not touch the hand again.
    if (LineConnectTuto* demo = hand->GetComponent<LineConnectTuto>()) demo->DestroyThisObject();
  }
  _lineConnectHand.Reset();
  EventManager::FTUEEvent(Constants::FTUE_LINE_CONNECT_COMPLETE);
}

// ---- step 2: tap on node ----

void TutorialHandler::PlayTapOnNodeTutorial() {
  if (TutorialPrefs* flags = Flags()) flags->isRunningAnyTuto = true;
  Platform::Transform* at = node1.Get();
  if (!tapOnNodehandPre.empty() && at) {
    Platform::GameObject& hand = gameObject().world().Instantiate(tapOnNodehandPre, at);
    // The hand is a child of the node, so a zero local position puts it on the node and it moves
    // along with it.
    hand.transform().SetLocalPosition(Platform::Vec3(0, 0, 0));
    _tapOnNodeHand = &hand;
  }
  EventManager::FTUEEvent(Constants::FTUE_TAP_ON_NODE_START);
}

void TutorialHandler::DestroyTapOnNodeHand() {
  // The living hand is the guard here, not a stored flag. Destroying it below empties the
  // reference, so one hand pays the reward once.
  if (!_tapOnNodeHand.Get()) return;
  if (TutorialPrefs* flags = Flags()) flags->isRunningAnyTuto = false;
  // Empties the entire list, not just this handler's entry, so the token no longer stands for
  // anything and is zeroed.
  Node::onCompleteTapOnNodeTuto.Clear();
  tapDoneToken_ = 0;
  Destroy(_tapOnNodeHand);
  EventManager::FTUEEvent(Constants::FTUE_TAP_ON_NODE_COMPLETE);
  if (GameCurrencyHandler* currency = GameCurrencyHandler::Instance) {
    // The amount is 0.5 × 10^3 = 500.
    currency->UpdateNuronCurrency(IdleCurrency(0.5, 3), false);
  }
}

// ---- step 4: part unlock ----

void TutorialHandler::PlayPartUnlockTutorial() {
  // Creates the hand hidden, moves the camera to the part and then shows the hand there; without a
  // camera it shows at once. The reference is filled before the camera moves, so a second call
  // during the travel returns here.
  if (_tapOnPartHand.Get() || tapOnNodehandPre.empty()) return;
  if (TutorialPrefs* flags = Flags()) flags->isRunningAnyTuto = true;
  Platform::GameObject& hand = gameObject().world().Instantiate(tapOnNodehandPre, &transform());
  hand.SetActive(false);
  _tapOnPartHand = &hand;
  Platform::ObjectRef<TutorialHandler> self(this);
  auto pointAtPart = [self] {
    TutorialHandler* t = self.Get();
    if (!t) return;
    if (TutorialPrefs* flags = Flags()) flags->isRunningAnyTuto = true;
    if (Platform::GameObject* h = t->_tapOnPartHand.Get()) {
      h->SetActive(true);
      // The world position need not survive this change of parent, since place and turn are set
      // relative to the part right after.
      if (Platform::Transform* part = t->partToUnlock.Get()) h->transform().SetParent(part, false);
      h->transform().SetLocalPosition(Platform::Vec3(0.25f, -0.25f, 0));
      h->transform().SetLocalRotation(45);
    }
    EventManager::FTUEEvent(Constants::FTUE_PART_UNLOCK_START);
  };
  PanZoom* panZoom = PanZoom::Instance;
  Platform::Camera* camera = panZoom ? panZoom->camera() : nullptr;
  if (!camera) {
    pointAtPart();
    return;
  }
  // The camera still has the opening zoom's size: the spot is framed the same way.
  const Platform::Vec3 spot =
      panZoom->FitToFreeBand(partUnlockTutoCameraPosition, firstTuto_FOV).position;
  Platform::Tweens::LocalMove(camera->transform(), spot, kPartCameraSeconds)
      .OnComplete(pointAtPart);
}

void TutorialHandler::DestroyTapOnPartHand() {
  // Only the first report counts, because the flag read here is stored further down.
  if (TutorialPrefs::IsPartUnlockTutorialDone()) return;
  TutorialPrefs* flags = Flags();
  if (flags) flags->isRunningAnyTuto = false;
  BodyPart::onCompleteTapOnPartToUnlockTuto.Clear();
  partDoneToken_ = 0;
  if (flags) {
    flags->SetPartUnlockTutorialStatus(true);
  } else {
    TutorialPrefs::SetIsPartUnlockTutorialDone(true);
  }
  Destroy(_tapOnPartHand);
  // This shows the growth button along with the others, so hiding that button again has to come
  // after it.
  EnableUIDuringTutorial();
  // The growth button waits for the first skill ready to claim.
  Show(GrowthButton(), false);
  EventManager::FTUEEvent(Constants::FTUE_PART_UNLOCK_COMPLETE);
}

// ---- step 5: growth claim ----

Platform::GameObject* TutorialHandler::MakeTapHand(Platform::Transform& parent,
                                                   Platform::Vec3 localPosition, bool shown) {
  // Returns null without a UI handler or a prefab. Callers store the result in a reference, and
  // the later stages check it before use.
  UIHandler* ui = UIHandler::Instance;
  if (!ui || ui->tapHandPre.empty()) return nullptr;
  Platform::GameObject& hand = gameObject().world().Instantiate(ui->tapHandPre, &parent);
  hand.transform().SetLocalPosition(localPosition);
  hand.SetActive(shown);
  return &hand;
}

// Prepares the whole claim step at once: the hand on the growth button shows now, while those for
// the row, the claim button and the close button wait hidden for their turn.
void TutorialHandler::InstantiateTapHandOnClaimButton(Platform::Transform& parent) {
  TutorialPrefs* flags = Flags();
  // Keeps a second skill that becomes ready from creating another set of hands while this run is
  // going on.
  if (flags && flags->isRunningGrowthClaimButtonTuto) return;
  Show(GrowthButton(), true);
  // Scrolling and the HUD buttons stay off until OnAllTutorialDone; the close button returns
  // earlier, in DestroyTaphand.
  if (Platform::ScrollRect* scroll = _scroll.Get()) scroll->SetEnabled(false);
  ShowHudButtons(false);
  Show(PanelCloseButton(), false);
  if (flags) flags->isRunningGrowthClaimButtonTuto = true;

  tapHand = MakeTapHand(parent, Platform::Vec3(0, -145, 0), false);
  if (Platform::GameObject* button = GrowthButton()) {
    tapHand_OnHumanGrowthIcon = MakeTapHand(button->transform(), Platform::Vec3(0, -145, 0), true);
  }
  // The claim button's skill lies in its sub-organ's list of skills; the row to tap is the
  // sub-organ's header, whose first child is its expand button. The hand stays under the
  // header until the panel is open: the panel is closed now, so a world position taken
  // now would not be the header's.
  Platform::Transform* skills = parent.parent() ? parent.parent()->parent() : nullptr;
  // The list of skills is two levels above the claim button and the sub-organ is three, so a
  // change of nesting in the scene breaks this walk. A missing level ends in null, and no row hand
  // is made.
  Platform::Transform* subOrgan = skills ? skills->parent() : nullptr;
  if (Platform::Transform* expand = subOrgan ? subOrgan->GetChild(0) : nullptr) {
    tapHand_OnClaimButtonRoot = MakeTapHand(*expand, Platform::Vec3(0, 0, 0), false);
  }
  if (Platform::GameObject* close = PanelCloseButton()) {
    tapHand_OnCloseButtonRoot = MakeTapHand(close->transform(), Platform::Vec3(0, 0, 0), false);
  }
  // The hand was placed under the button first, so it keeps the button's place on screen when it
  // moves to the shared parent.
  MoveUnder(tapHand_OnHumanGrowthIcon.Get(), TutoHandParent());
  EventManager::FTUEEvent(Constants::FTUE_CLAIM_START);
}

void TutorialHandler::DestroyTaphandOnHumanGrowthIcon() {
  // Runs when the growth panel opens and passes the lead from the icon's hand to the row's hand.
  Destroy(tapHand_OnHumanGrowthIcon);
  // The panel opens now: the row hand shows once the panel has its full size, lifted
  // above the rows (which would draw over it) where its row puts it.
  Platform::ObjectRef<TutorialHandler> self(this);
  // The build stops if the wait no longer outlasts the panel's opening tween. A header position
  // read during the tween would not be the final one.
  static_assert(kRowHandDelay > OrganInfoPanel::kTweenSeconds);
  Platform::DelayedCalls::After(gameObject().id(), kRowHandDelay, [self] {
    TutorialHandler* t = self.Get();
    if (!t) return;
    Platform::GameObject* hand = t->tapHand_OnClaimButtonRoot.Get();
    // The header is found as the hand's current parent, so this has to be read before MoveUnder
    // changes it.
    Platform::Transform* header = hand ? hand->transform().parent() : nullptr;
    Platform::Transform* above = t->TutoHandParent();
    auto* rect = hand ? hand->GetComponent<Platform::RectTransform>() : nullptr;
    // If a piece is missing, the hand stays hidden under its header.
    if (!header || !above || !rect) return;
    // The fingertip (the top of the picture) on the header, right of its name.
    const Platform::Vec3 at = header->TransformPoint(Platform::Vec3(200, -50, 0));
    MoveUnder(hand, above);
    hand->SetActive(true);
    // The point went from the header's space to world space above; here it goes into the new
    // parent's space, which the hand is now measured in.
    rect->SetAnchoredPosition(above->InverseTransformPoint(at).xy());  // centre anchors, centre pivot
  });
}

void TutorialHandler::DestroyTaphandOnClaimButtonRoot() {
  Destroy(tapHand_OnClaimButtonRoot);
  Platform::ObjectRef<TutorialHandler> self(this);
  // The hand has been waiting under the claim button and takes its world position from there at
  // the move. The delay gives the opened row time to settle before that place is fixed.
  Platform::DelayedCalls::After(gameObject().id(), kClaimHandDelay, [self] {
    TutorialHandler* t = self.Get();
    if (!t) return;
    if (Platform::GameObject* hand = t->tapHand.Get()) {
      hand->SetActive(true);
      MoveUnder(hand, t->TutoHandParent());
    }
  });
}

// Runs once the skill is claimed: the way out of the panel is shown again, with the last hand on
// it.
void TutorialHandler::DestroyTaphand() {
  Destroy(tapHand);
  Show(PanelCloseButton(), true);
  if (Platform::GameObject* hand = tapHand_OnCloseButtonRoot.Get()) {
    hand->SetActive(true);
    if (auto* rect = hand->GetComponent<Platform::RectTransform>()) {
      // Replaces the zero position the hand was created with, relative to the close button.
      rect->SetAnchoredPosition(Platform::Vec2(37, -118));
    }
  }
}

// ---- closing hints ----

void TutorialHandler::SlideIn(Platform::RectTransform& panel) {
  // The resting place is read before the panel is moved, as the slide ends there. Call this only
  // while the panel rests: an x read in mid-slide would become its new home.
  const Platform::Vec2 home = panel.anchoredPosition();
  panel.SetAnchoredPosition(Platform::Vec2(kHintSlideFromX, home.y));
  // Shown only after it has been moved to the start of the slide, so it does not flash up at its
  // resting place.
  panel.gameObject().SetActive(true);
  Platform::Tweens::AnchoredMoveX(panel, home.x, kHintSlideSeconds);
}

// Closing the panel does not end the step yet: the hint that slides in has the button that calls
// PlayPinchInOut, which finishes it.
void TutorialHandler::DestroyHandOnCloseButton() {
  Destroy(tapHand_OnCloseButtonRoot);
  if (Platform::RectTransform* hint = asManyConnection.Get()) SlideIn(*hint);
  EventManager::FTUEEvent(Constants::FTUE_CLAIM_COMPLETE);
}

void TutorialHandler::PlayPinchInOut() {
  Show(asManyConnection.Get() ? &asManyConnection.Get()->gameObject() : nullptr, false);
  if (Platform::RectTransform* hint = PinchInOut.Get()) {
    SlideIn(*hint);
    Platform::ObjectRef<Platform::GameObject> shown(&hint->gameObject());
    // Needs just the hint itself, so it holds a reference to that and not to the handler.
    Platform::DelayedCalls::After(gameObject().id(), kPinchHintSeconds, [shown] {
      if (Platform::GameObject* h = shown.Get()) h->SetActive(false);
    });
  }
  // Runs right away, so scrolling and the buttons are back while the pinch hint is still on
  // screen.
  OnAllTutorialDone();
}

// Undoes what InstantiateTapHandOnClaimButton switched off and stores the step as done. That
// happens here, after the hints, and not at the claim itself.
void TutorialHandler::OnAllTutorialDone() {
  TutorialPrefs* flags = Flags();
  if (flags) flags->isRunningGrowthClaimButtonTuto = false;
  if (Platform::ScrollRect* scroll = _scroll.Get()) scroll->SetEnabled(true);
  if (flags) {
    flags->SetGrowthClaimButtonTutoStatus(true);
  } else {
    TutorialPrefs::SetIsGrowthClaimButtonTutoDone(true);
  }
  ShowHudButtons(true);
  Show(PanelCloseButton(), true);
}

// ---- HUD ----

Platform::GameObject* TutorialHandler::GrowthButton() const {
  // The button is the grandparent of the panel's claim count.
  OrganInfoPanel* panel = organInfoPanel.Get();
  // Climbs from the count text to its badge and on to the button, afresh on each call. A missing
  // link gives null, which Show ignores.
  Platform::Text* count = panel ? panel->hw_CountText.Get() : nullptr;
  Platform::Transform* badge = count ? count->transform().parent() : nullptr;
  Platform::Transform* button = badge ? badge->parent() : nullptr;
  return button ? &button->gameObject() : nullptr;
}

Platform::GameObject* TutorialHandler::PanelCloseButton() const {
  OrganInfoPanel* panel = organInfoPanel.Get();
  Platform::Button* close = panel ? panel->closeButton.Get() : nullptr;
  return close ? &close->gameObject() : nullptr;
}

Platform::Transform* TutorialHandler::TutoHandParent() const {
  OrganInfoPanel* panel = organInfoPanel.Get();
  return panel ? panel->tutoHandParent.Get() : nullptr;
}

// The growth button is left out on purpose of this group: the claim step shows it while hiding the
// buttons here.
void TutorialHandler::ShowHudButtons(bool shown) {
  UIHandler* ui = UIHandler::Instance;
  if (!ui) return;
  if (BottomHUD* bottom = ui->bottomHUD.Get()) {
    Show(bottom->speedButtonRoot.Get(), shown);
    Show(bottom->earningButtonRoot.Get(), shown);
  }
  if (TopHUD* top = ui->topHUD.Get()) Show(top->settingRoot.Get(), shown);
}

void TutorialHandler::DisableUIDuringTutorial() {
  ShowHudButtons(false);
  Show(GrowthButton(), false);
}

void TutorialHandler::EnableUIDuringTutorial() {
  ShowHudButtons(true);
  Show(GrowthButton(), true);
}

}  // namespace Velmora
