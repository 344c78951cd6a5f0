// The effect components: the pump's pulse, the rise-and-fade pop, timed and particle-driven
// self-destruction, and bursts and pops that are reused instead of piling up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "body/BodyPart.h"
#include "core/EventHandler.h"
#include "platform/Engine.h"
#include "platform/particles/ParticlePool.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/FreshGame.h"
#include "ui/CamValueCopy.h"
#include "ui/ContinuosPump.h"
#include "ui/GamePlayUI.h"
#include "ui/MoveUpAndFade.h"
#include "ui/ObjAutoDestroy.h"
#include "ui/ParticleAutoDestroy.h"
#include "ui/ParticleCollection.h"
#include "ui/ParticleHandler.h"
#include "ui/PersistentObjectMarker.h"
#include "ui/ReverseMask.h"

namespace Velmora {
namespace {

using Platform::GameObject;
using Platform::ObjectRef;
using Platform::Vec2;
using Platform::Vec3;

// Gives each test a world of its own in which time passes only through Frames. FreshGame is a base
// class, so it is set up before the world member and outlives it.
class Effects : public ::testing::Test, private Testing::FreshGame {
 protected:
  Effects() {
    Platform::RegisterPlatformComponents();  // the templates below name both kinds
    App::RegisterGameComponents();
  }
  // A quarter second is exact in binary, so the time sums below are exact too.
  void Frames(int count, float dt = 0.25f) {
    for (int i = 0; i < count; ++i) Platform::RunFrame(world_.world(), dt);
  }
  // Makes an object with a RectTransform; without a parent it becomes a root.
  GameObject& Ui(const char* name, Platform::Transform* parent = nullptr) {
    GameObject& object = world_->CreateObject(name, parent);
    object.AddComponent<Platform::RectTransform>();
    return object;
  }

  Platform::ScopedWorld world_;
};

TEST_F(Effects, PumpPulsesUpAndDownOnceASecondAndFlipsCanAssignEveryFiveSeconds) {
  GameObject& button = world_->CreateObject("Button");
  auto& pump = world_->CreateObject("Pump").AddComponent<ContinuosPump>();
  pump._object = &button.transform();
  pump.isScaleUp = true;
  // Scale after each 0.25 s frame: up over 0.5 s, down over 0.5 s; the frame that ends the
  // way down starts the way up only in the next frame.
  const float expected[] = {1.05f, 1.1f, 1.05f, 1.0f, 1.0f, 1.05f, 1.1f, 1.05f, 1.0f, 1.0f};
  for (size_t i = 0; i < std::size(expected); ++i) {
    Frames(1);
    EXPECT_NEAR(button.transform().localScale().x, expected[i], 1e-5f) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(button.transform().localScale().x, button.transform().localScale().y);
  }
  // Ten frames in the loop and ten here make 20 x 0.25 = 5 s. The flag flips only in the frame
  // after the timer has filled, which is frame 21.
  Frames(10);  // 5 s in all: the wait timer has just filled
  EXPECT_FALSE(pump.canAssign);
  Frames(1);
  EXPECT_TRUE(pump.canAssign);
  // Filling the timer takes 20 frames and the flip one more, so the second flip is due by frame
  // 42.
  Frames(21);
  EXPECT_FALSE(pump.canAssign);
}

TEST_F(Effects, PumpClearedMidPulseLeavesTheObjectAtItsLastScaleAndOnlyTicksItsTimer) {
  GameObject& button = world_->CreateObject("Button");
  auto& pump = world_->CreateObject("Pump").AddComponent<ContinuosPump>();
  pump._object = &button.transform();
  pump.isScaleUp = true;
  Frames(1);
  // Stops the pulse after one step up, at 1.05; nothing sets the scale back to 1.
  pump._object = nullptr;
  Frames(4);
  EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.05f);
  // One frame with the object and four without make 5 x 0.25 = 1.25 s, so the timer runs in both
  // states.
  EXPECT_FLOAT_EQ(pump.currentwaitTime, 1.25f);
  pump._object = &button.transform();
  // Switches off the object the pump points at, not the pump's own object.
  pump.DisableThisObject();
  EXPECT_FALSE(button.activeSelf());
}

// Adds a pop under a panel, with an image on the pop itself and a label below it, so a fade has to
// reach both the object and its child. The pop rests at y = 40.
class PopFixture : public Effects {
 protected:
  PopFixture() {
    world_->CreateObject("EventHandler").AddComponent<EventHandler>();
    root_ = &Ui("Panel");
    pop_ = &Ui("Pop", &root_->transform());
    pop_->GetComponent<Platform::RectTransform>()->SetAnchoredPosition(Vec2(5, 40));
    image_ = &pop_->AddComponent<Platform::Image>();
    text_ = &Ui("Label", &pop_->transform()).AddComponent<Platform::Text>();
    // A start alpha other than 1 tells a return to the label's own value apart from a reset to
    // opaque.
    text_->color.a = 0.6f;
    // Left off so that each test adds its component first and then starts the effect by activating
    // the object.
    pop_->SetActive(false);
  }
  float Y() const { return pop_->GetComponent<Platform::RectTransform>()->anchoredPosition().y; }

  GameObject* root_ = nullptr;
  GameObject* pop_ = nullptr;
  Platform::Image* image_ = nullptr;
  Platform::Text* text_ = nullptr;
};

TEST_F(PopFixture, MoveUpAndFadeRisesAHundredFadesAtTheTopAndSwitchesOffAfterTwoAndAHalf) {
  auto& pop = pop_->AddComponent<MoveUpAndFade>();
  pop_->SetActive(true);
  // Activation alone, before any frame, collects the two graphics, image and label, and sets the
  // scale to 0.
  EXPECT_EQ(pop.gOs.size(), 2u);
  EXPECT_FLOAT_EQ(pop_->transform().localScale().x, 0);
  Frames(4);  // 1 s: grown in, on its way up, not fading yet
  EXPECT_FLOAT_EQ(pop_->transform().localScale().x, 1);
  EXPECT_GT(Y(), 40);
  EXPECT_LT(Y(), 140);
  EXPECT_FLOAT_EQ(text_->color.a, 0.6f);
  Frames(3);  // 1.75 s: at the top, fading
  // The start height of 40 plus the rise of 100.
  EXPECT_FLOAT_EQ(Y(), 140);
  EXPECT_LT(image_->color.a, 1);
  EXPECT_GT(image_->color.a, 0);
  Frames(2);  // 2.25 s: faded out, still on
  EXPECT_FLOAT_EQ(image_->color.a, 0);
  // The end of the fade does not switch the object off; a separate 2.5 s timer does, which falls
  // between the checks at 2.25 s and 2.75 s.
  EXPECT_TRUE(pop_->activeSelf());
  Frames(2);  // 2.75 s
  EXPECT_FALSE(pop_->activeSelf());
}

TEST_F(PopFixture, ReactivatingMoveUpAndFadeMidwayRestoresItsStartAndStartsOver) {
  pop_->AddComponent<MoveUpAndFade>();
  pop_->SetActive(true);
  Frames(8);  // 2 s: near the end of its fade
  pop_->SetActive(false);
  pop_->SetActive(true);
  // The start values are back as soon as the object is activated, with no frame run. Without that,
  // the second run would rise from 140 and begin nearly transparent.
  EXPECT_FLOAT_EQ(Y(), 40);
  EXPECT_FLOAT_EQ(image_->color.a, 1);
  EXPECT_FLOAT_EQ(text_->color.a, 0.6f);
  EXPECT_FLOAT_EQ(pop_->transform().localScale().x, 0);
  Frames(4);  // the first run's 2.5 s timer would have switched it off by now
  EXPECT_TRUE(pop_->activeSelf());
  EXPECT_FLOAT_EQ(text_->color.a, 0.6f);
  // Four and seven frames make 2.75 s since the second activation, just past its own 2.5 s timer.
  Frames(7);
  EXPECT_FALSE(pop_->activeSelf());
}

TEST_F(Effects, ObjAutoDestroyDestroysItsObjectItsTimeAfterActivation) {
  struct Case {
    float time;
    int framesAlive;  // whole 0.25 s frames it survives
  };
  // The object goes in the frame that reaches its time: 0.5 s is reached in the second frame, so
  // it survives one; 1.0 s is reached in the fourth, so it survives three; 0 is reached in the
  // first.
  for (const Case c : {Case{0.5f, 1}, Case{1.0f, 3}, Case{0, 0}}) {
    GameObject& object = world_->CreateObject("Short");
    // Kept off while _time is set, because the countdown begins with the activation.
    object.SetActive(false);
    object.AddComponent<ObjAutoDestroy>()._time = c.time;
    object.SetActive(true);
    // The plain reference must not be used after the object is destroyed; the ObjectRef then gives
    // null.
    ObjectRef<GameObject> ref(&object);
    Frames(c.framesAlive);
    EXPECT_TRUE(ref.Get()) << c.time;
    Frames(1);
    EXPECT_FALSE(ref.Get()) << c.time;
  }
}

TEST_F(Effects, ParticleAutoDestroyWaitsForItsEffectToDie) {
  struct Case {
    bool play;
    bool switchOff;
    float life;
    float destroyedBy;  // seconds; 0: never
  };
  // A played effect of 0.6 s takes its object with it by 0.8 s. One that never plays counts as
  // dead at once, whatever its lifetime, so its object goes within 0.2 s. One switched off stays,
  // since its component no longer gets to check.
  for (const Case c : {Case{true, false, 0.6f, 0.8f}, Case{false, false, 1, 0.2f},
                       Case{true, true, 0.6f, 0}}) {
    GameObject& object = world_->CreateObject("Burst");
    object.SetActive(false);
    auto& effect = object.AddComponent<Platform::ParticleSystem>();
    // Equal limits leave no random spread, so the time of death is known.
    effect.minLifetime = effect.maxLifetime = c.life;
    effect.playOnAwake = c.play;
    object.AddComponent<ParticleAutoDestroy>();
    object.SetActive(true);
    ObjectRef<GameObject> ref(&object);
    if (c.switchOff) object.SetActive(false);
    float t = 0;
    // The 2 s limit ends the loop for the row whose object is never destroyed.
    while (ref.Get() && t < 2) {
      Frames(1, 0.1f);
      t += 0.1f;
    }
    if (c.destroyedBy == 0) {
      EXPECT_TRUE(ref.Get());
      if (ref.Get()) world_->Destroy(object);
      Frames(1);
    } else {
      EXPECT_FALSE(ref.Get());
      // Tenths are not exact in binary, unlike the quarter seconds used elsewhere, so the summed
      // time needs some slack.
      EXPECT_LE(t, c.destroyedBy + 1e-3f) << c.life;
      EXPECT_GE(t, c.play ? c.life : 0.1f) << c.life;
    }
  }
}

// Builds a template whose root holds a ParticleCollection and whose child Carrier, switched off,
// holds the particles. Both references of the collection name the carrier by its path, which for
// "Upgrade" is "/Upgrade/Carrier". The name is pasted into the JSON unescaped, so it must contain
// no quotes or backslashes.
nlohmann::ordered_json BurstTemplate(const char* name) {
  return nlohmann::ordered_json::parse(std::string(R"({"name": ")") + name + R"(", "objects": [
    {"name": ")" + name + R"(", "components": [
       {"type": "RectTransform"},
       {"type": "ParticleCollection", "particleObject": "/)" + name +
                                 R"(/Carrier", "partiSystem": "/)" + name + R"(/Carrier"}],
     "children": [{"name": "Carrier", "active": false, "components": [
       {"type": "RectTransform"},
       {"type": "ParticleSystem", "burstCount": 12, "minLifetime": 0.5, "maxLifetime": 1}]}]}]})");
}

class ParticleHandlerTest : public Effects {
 protected:
  ParticleHandlerTest() {
    GameObject& object = Ui("ParticleHandler");
    // Activated only after both templates are set, so the handler starts with everything it needs.
    object.SetActive(false);
    handler_ = &object.AddComponent<ParticleHandler>();
    handler_->particleObjectPre =
        Platform::ObjectTemplate::FromJson(BurstTemplate("Upgrade"), "upgrade burst");
    handler_->dna_particleObjectPre =
        Platform::ObjectTemplate::FromJson(BurstTemplate("Dna"), "dna burst");
    object.SetActive(true);
  }
  ParticleHandler* handler_ = nullptr;
};

TEST_F(ParticleHandlerTest, BurstsPlayForThreeSecondsAndAreReusedAsOftenAsTheyDoNotOverlap) {
  ASSERT_EQ(ParticleHandler::Instance, handler_);
  GameObject& node = world_->CreateObject("Node");
  // A place away from the origin, so that a burst left where it was made would fail the position
  // checks.
  node.transform().SetLocalPosition(Vec3(30, -20, 0));
  struct Case {
    int bursts;
    float gapSeconds;  // between two bursts
    int madeInAll;     // collections made since the test began
  };
  // The pool is shared beyond this world and may already hold blocks, so only its growth is
  // compared.
  const int blocksBefore = Platform::ParticlePool::Instance().blockCount();
  // Each burst lives 3 s: at most three of the last two rows overlap.
  for (const Case c : {Case{6, 3.25f, 1}, Case{3, 0.5f, 3}, Case{8, 1.0f, 3}}) {
    // Bursts 3.25 s apart find the one before finished, so one collection serves all six. Three
    // bursts 0.5 s apart overlap, so two more are made. At 1 s apart the fourth burst starts just
    // as the first reaches 3 s, so the same three are enough for all eight.
    for (int i = 0; i < c.bursts; ++i) {
      ParticleCollection* burst = handler_->GenerateParticle();
      ASSERT_NE(burst, nullptr);
      burst->PlayParticle(node.transform());
      Platform::Transform* carrier = burst->particleObject.Get();
      // The carrier is moved to the node's place but stays a child of its collection, so it can be
      // used again for another node.
      EXPECT_EQ(carrier->parent(), &burst->transform());
      EXPECT_FLOAT_EQ(carrier->position().x, 30);
      EXPECT_FLOAT_EQ(carrier->position().y, -20);
      EXPECT_TRUE(burst->partiSystem.Get()->IsAlive());
      // The gaps are whole multiples of 0.25 s, so the cast drops nothing: 3.25 s gives 13 frames.
      Frames(static_cast<int>(c.gapSeconds / 0.25f));
    }
    // Lets the last bursts finish, so the next row starts with every collection free.
    Frames(13);  // every burst has had its 3 s
    EXPECT_EQ(handler_->madeCount(), c.madeInAll)
        << c.bursts << " bursts " << c.gapSeconds << " s apart";
  }
  // The particles went to the pool's blocks, at most three of them at once.
  EXPECT_LE(Platform::ParticlePool::Instance().blockCount(), blocksBefore + 3);
}

TEST_F(ParticleHandlerTest, DnaBurstPlaysAtAnAnchoredPositionAndAFirstHandlerKeepsInstance) {
  ParticleCollection* burst = handler_->GenerateDNAParticle();
  ASSERT_NE(burst, nullptr);
  // This overload places the carrier by its anchored position on the panel, not by a world
  // position.
  burst->PlayParticle(Vec2(-120, 300));
  auto* rect = burst->particleObject.Get()->gameObject().GetComponent<Platform::RectTransform>();
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -120);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 300);
  EXPECT_TRUE(burst->isPlaying());
  Frames(12);  // exactly 3 s
  // The burst switches itself off in the very frame that reaches 3 s, which is what lets a burst
  // started at that moment reuse it.
  EXPECT_FALSE(burst->gameObject().activeSelf());
  // The kinds are kept apart: an upgrade burst is a new one, the next DNA burst the old one.
  EXPECT_NE(handler_->GenerateParticle(), burst);
  EXPECT_EQ(handler_->GenerateDNAParticle(), burst);

  auto& second = Ui("Second").AddComponent<ParticleHandler>();
  EXPECT_EQ(ParticleHandler::Instance, handler_);
  // When the first handler goes, Instance becomes null; it does not pass to the second one, which
  // is still alive.
  world_->Destroy(handler_->gameObject());
  Frames(1);
  EXPECT_EQ(ParticleHandler::Instance, nullptr);
  (void)second;
}

TEST_F(ParticleHandlerTest, UnlockingAPartWithItsDnaPlaysADnaBurstThroughTheHandler) {
  world_->CreateObject("GamePlayUI").AddComponent<GamePlayUI>();
  GameObject& partObject = world_->CreateObject("Part");
  partObject.SetActive(false);  // a stand-in: only its place is read
  BodyPart& part = partObject.AddComponent<BodyPart>();
  // The event is the only trigger here; nothing in the loop asks the handler for a burst directly.
  for (int burst = 0; burst < 2; ++burst) {
    BodyPart::onPlayDnaBurst.Invoke(part);
    int playing = 0;
    // Collections are made as children of the handler, so the ones playing can be counted there.
    for (Platform::Transform* child : handler_->transform().children()) {
      auto* collection = child->gameObject().GetComponent<ParticleCollection>();
      if (collection && collection->isPlaying()) ++playing;
    }
    EXPECT_EQ(playing, 1);
    Frames(13);
  }
  // The 13 frames after each event are 3.25 s, so the first burst has ended and its collection
  // serves the second event too.
  EXPECT_EQ(handler_->madeCount(), 1);
}

TEST_F(Effects, ReverseMaskCutsItsParentsRectangleOutOfItself) {
  GameObject& window = Ui("Window");
  window.GetComponent<Platform::RectTransform>()->sizeDelta = {200, 100};
  window.GetComponent<Platform::RectTransform>()->SetAnchoredPosition(Vec2(50, 0));
  GameObject& dim = Ui("Dim", &window.transform());
  auto* dimRect = dim.GetComponent<Platform::RectTransform>();
  dimRect->sizeDelta = {1000, 2000};
  dimRect->SetAnchoredPosition(Vec2(-50, 0));  // centred on the parent's parent
  auto& mask = dim.AddComponent<ReverseMask>();
  Platform::Rect hole;
  ASSERT_TRUE(mask.HoleRect(hole));
  // The hole is measured from the centre of the dim object. The window lies 50 to the right of it
  // and is 200 wide, so its left edge is 50 - 100 = -50; its height of 100 puts the lower edge at
  // -50.
  EXPECT_FLOAT_EQ(hole.x, -50);
  EXPECT_FLOAT_EQ(hole.y, -50);
  EXPECT_FLOAT_EQ(hole.w, 200);
  EXPECT_FLOAT_EQ(hole.h, 100);
  GameObject& alone = Ui("Alone");
  // With no parent there is no rectangle to cut out, and HoleRect reports this by returning false.
  EXPECT_FALSE(alone.AddComponent<ReverseMask>().HoleRect(hole));
}

TEST_F(Effects, NotEnoughNuronPopsAreShownAgainInsteadOfPilingUp) {
  world_->CreateObject("EventHandler").AddComponent<EventHandler>();
  GameObject& panel = Ui("Panel");
  GameObject& uiObject = Ui("GamePlayUI");
  uiObject.SetActive(false);
  auto& ui = uiObject.AddComponent<GamePlayUI>();
  ui.gamePlayPanel = &panel.transform();
  ui.notEnoughNuronPre = Platform::ObjectTemplate::FromJson(
      nlohmann::ordered_json::parse(R"({"name": "Pop", "objects": [{"name": "Pop", "components": [
        {"type": "RectTransform"},
        {"type": "MoveUp", "totalTimeToMoveUp": 1},
        {"type": "FadeObject", "delayTimeToStartFade": 0.25, "timeToFade": 0.5},
        {"type": "Image"}]}]})"),
      "pop");
  uiObject.SetActive(true);
  GameObject& node = world_->CreateObject("Node");
  struct Case {
    int pops;
    int framesBetween;
    size_t kept;
  };
  // A pop shows for 0.75 s: three frames.
  for (const Case c : {Case{5, 5, 1}, Case{3, 1, 3}, Case{6, 5, 3}}) {
    // Five frames between pops let each one finish, so one object is enough. With one frame
    // between them, three overlap and two more are made. The last row still counts three because
    // finished pops are kept for reuse, not destroyed.
    for (int i = 0; i < c.pops; ++i) {
      ui.InstantiateNotEnoughNuron(node.transform());
      Frames(c.framesBetween);
    }
    Frames(5);
    EXPECT_EQ(ui.notEnoughNuronPopCount(), c.kept) << c.pops << " pops";
  }
  // A reused pop shows opaque again and fades anew.
  ui.InstantiateNotEnoughNuron(node.transform());
  int shown = 0;
  for (Platform::Transform* child : panel.transform().children()) {
    // Finished pops stay under the panel switched off, so only the one just shown is counted.
    if (!child->gameObject().activeSelf()) continue;
    ++shown;
    EXPECT_FLOAT_EQ(child->gameObject().GetComponent<Platform::Image>()->color.a, 1);
  }
  EXPECT_EQ(shown, 1);
}

TEST_F(Effects, CamValueCopyFollowsTheZoomAndAMarkedObjectBecomesAKeptRoot) {
  auto& main = world_->CreateObject("Main").AddComponent<Platform::Camera>();
  auto& effects = world_->CreateObject("Effects").AddComponent<Platform::Camera>();
  auto& copy = world_->CreateObject("Copy").AddComponent<CamValueCopy>();
  copy.refCamera = &main;
  copy.thisCamera = &effects;
  // One size after another shows that the value is copied as the frames run and not just once at
  // the start.
  for (float size : {7.5f, 2.0f}) {
    main.orthographicSize = size;
    Frames(1);
    EXPECT_FLOAT_EQ(effects.orthographicSize, size);
  }
  GameObject& parent = world_->CreateObject("Parent");
  GameObject& kept = world_->CreateObject("Audio", &parent.transform());
  // Adding the marker is enough: with no frame run, the object has left its parent and is marked
  // to survive a scene load.
  kept.AddComponent<PersistentObjectMarker>();
  EXPECT_TRUE(kept.keepOnSceneLoad());
  EXPECT_EQ(kept.transform().parent(), nullptr);
}

}  // namespace
}  // namespace Velmora
