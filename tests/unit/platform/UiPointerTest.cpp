// Buttons and scroll views driven by hand-made pointer events through the frame, as a
// player's fingers and wheel reach them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/input/UiPointer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRaycast.h"

namespace Velmora::Platform {
namespace {

constexpr float kDt = 1.0f / 60;

class UiPointerTest : public ::testing::Test {
 protected:
  UiPointerTest() {
    Screen::SetSize(1080, 1920);  // canvas units are screen pixels, centre (540, 960)
    Input::Reset();
    GameObject& root = world->CreateObject("Canvas");
    root.AddComponent<Canvas>();
    canvas = &root.transform();
  }
  ~UiPointerTest() override {
    Input::Reset();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  GameObject& Element(const char* name, Transform* parent, Vec2 position, Vec2 size) {
    GameObject& object = world->CreateObject(name, parent ? parent : canvas);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    object.AddComponent<Image>();
    return object;
  }

  void Frame(std::vector<PointerEvent> pointers = {}, float wheel = 0) {
    FrameEvents events;
    events.pointers = std::move(pointers);
    events.wheel = wheel;
    RunFrame(world.world(), kDt, &events);
  }
  static PointerEvent Finger(PointerAction action, float x, float y, int64_t id = 1) {
    return {PointerSource::Touch, action, id, 0, {x, y}};
  }

  ScopedWorld world;
  Transform* canvas = nullptr;
};

TEST_F(UiPointerTest, AClickIsAPressAndReleaseOnTheButtonThatWasNotDraggedAway) {
  GameObject& object = Element("button", nullptr, {0, 0}, {200, 100});  // 440..640 × 910..1010
  Button& button = object.AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  using A = PointerAction;
  struct Step {
    A action;
    float x, y;
    bool pressedLook;  // after the frame
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int clicks;
  };
  const Case cases[] = {
      {"tap", {{A::Down, 540, 960, true}, {A::Up, 540, 960, false}}, 1},
      {"moved inside",
       {{A::Down, 450, 920, true}, {A::Move, 630, 1000, true}, {A::Up, 630, 1000, false}},
       1},
      {"dragged away",
       {{A::Down, 540, 960, true}, {A::Move, 900, 960, false}, {A::Up, 900, 960, false}},
       0},
      {"away and back",
       {{A::Down, 540, 960, true},
        {A::Move, 900, 960, false},
        {A::Move, 540, 960, true},
        {A::Up, 540, 960, false}},
       1},
      {"pressed outside, released on it",
       {{A::Down, 900, 960, false}, {A::Move, 540, 960, false}, {A::Up, 540, 960, false}},
       0},
      {"cancelled", {{A::Down, 540, 960, true}, {A::Cancel, 540, 960, false}}, 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    int frame = 0;
    for (const Step& s : c.steps) {
      Frame({Finger(s.action, s.x, s.y)});
      EXPECT_EQ(button.look() == Button::Look::Pressed, s.pressedLook)
          << c.what << ", frame " << frame++;
    }
    Frame();
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }

  // A button that cannot be pressed shows the disabled look and takes no click.
  button.interactable = false;
  Frame({Finger(A::Down, 540, 960)});
  EXPECT_EQ(button.look(), Button::Look::Disabled);
  Frame({Finger(A::Up, 540, 960)});
  EXPECT_EQ(clicks, 0);
}

// Press and release go to the button the finger went down on, however the press ends, so
// a control can time how long it is held.
TEST_F(UiPointerTest, AButtonHearsThePressAndTheReleaseOfEveryFingerThatWentDownOnIt) {
  GameObject& object = Element("button", nullptr, {0, 0}, {200, 100});  // 440..640 × 910..1010
  Button& button = object.AddComponent<Button>();
  std::string heard;
  button.onPointerDown.AddListener([&] { heard += "down "; });
  button.onPointerUp.AddListener([&] { heard += "up "; });
  button.onClick.AddListener([&] { heard += "click "; });
  using A = PointerAction;
  struct Case {
    const char* what;
    std::vector<PointerEvent> steps;
    bool interactable;
    std::string heard;
  };
  const Case cases[] = {
      {"tap", {Finger(A::Down, 540, 960), Finger(A::Up, 540, 960)}, true, "down up click "},
      {"held still", {Finger(A::Down, 540, 960), Finger(A::Move, 540, 960)}, true, "down "},
      {"released elsewhere", {Finger(A::Down, 540, 960), Finger(A::Move, 900, 960),
                              Finger(A::Up, 900, 960)}, true, "down up "},
      {"cancelled", {Finger(A::Down, 540, 960), Finger(A::Cancel, 540, 960)}, true, "down up "},
      {"pressed outside", {Finger(A::Down, 900, 960), Finger(A::Move, 540, 960),
                           Finger(A::Up, 540, 960)}, true, ""},
      {"cannot be pressed", {Finger(A::Down, 540, 960), Finger(A::Up, 540, 960)}, false, ""},
  };
  for (const Case& c : cases) {
    heard.clear();
    button.interactable = c.interactable;
    for (const PointerEvent& step : c.steps) Frame({step});
    EXPECT_EQ(heard, c.heard) << c.what;
    Frame({Finger(A::Cancel, 540, 960)});  // the held finger ends before the next case
  }
}

TEST_F(UiPointerTest, LooksTintTheTargetAndGiveBackItsColourOrSwapSprites) {
  GameObject& object = Element("button", nullptr, {0, 0}, {200, 100});
  Image& face = *object.GetComponent<Image>();
  face.color = {0.5f, 1, 1, 1};
  Button& button = object.AddComponent<Button>();  // tints the graphic on its object
  button.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button.disabledColor = {1, 1, 1, 0.5f};
  struct Case {
    std::function<void()> act;
    Color expected;
  };
  const Case cases[] = {
      {[&] { Frame({Finger(PointerAction::Down, 540, 960)}); }, {0.25f, 0.5f, 0.5f, 1}},
      {[&] { Frame({Finger(PointerAction::Up, 540, 960)}); }, {0.5f, 1, 1, 1}},
      {[&] {
         button.interactable = false;
         Frame();
       },
       {0.5f, 1, 1, 0.5f}},
      {[&] {
         button.interactable = true;
         Frame();
       },
       {0.5f, 1, 1, 1}},
      // The game recolours the face while it shows disabled: its colour stands.
      {[&] {
         button.interactable = false;
         Frame();
         face.color = Color::Black();
         button.interactable = true;
         Frame();
       },
       Color::Black()},
  };
  int i = 0;
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(face.color, c.expected) << "step " << i++;
  }

  button.transition = Button::Transition::SpriteSwap;
  face.sprite = Sprite("art/normal.svg");
  button.pressedSprite = Sprite("art/pressed.svg");
  Frame({Finger(PointerAction::Down, 540, 960)});
  EXPECT_EQ(face.sprite.path(), "art/pressed.svg");
  Frame({Finger(PointerAction::Up, 540, 960)});
  EXPECT_EQ(face.sprite.path(), "art/normal.svg");
  button.interactable = false;  // no disabled sprite: the normal one stays
  Frame();
  EXPECT_EQ(face.sprite.path(), "art/normal.svg");

  // A button on a world picture leaves the picture's colour alone.
  GameObject& picture = world->CreateObject("picture");
  SpriteRenderer& sprite = picture.AddComponent<SpriteRenderer>();
  sprite.color = {0.5f, 0.5f, 0.5f, 1};
  Button& worldButton = picture.AddComponent<Button>();
  worldButton.interactable = false;
  Frame();
  EXPECT_EQ(worldButton.look(), Button::Look::Disabled);
  EXPECT_EQ(sprite.color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

// A list of 20 rows of 100 in a 400 high viewport: the content may move 1600 up.
class ScrollTest : public UiPointerTest {
 protected:
  ScrollTest() {
    GameObject& view = Element("viewport", nullptr, {0, 0}, {600, 400});  // y 760..1160
    view.AddComponent<RectMask>();
    GameObject& list = world->CreateObject("content", &view.transform());
    content = &list.AddComponent<RectTransform>();
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 2000};
    content->SetAnchoredPosition({0, 0});
    for (int i = 0; i < 20; ++i) {
      GameObject& row = Element(("row" + std::to_string(i)).c_str(), &list.transform(),
                                {0, -50.0f - 100.0f * static_cast<float>(i)}, {600, 100});
      RectTransform* rect = row.GetComponent<RectTransform>();
      rect->anchorMin = rect->anchorMax = {0.5f, 1};
      rect->SetAnchoredPosition({0, -50.0f - 100.0f * static_cast<float>(i)});
      Button& button = row.AddComponent<Button>();
      button.onClick.AddListener([this, i] { clicked.push_back(i); });
    }
    scroll = &view.AddComponent<ScrollRect>();
    scroll->content = content;
  }

  float Y() const { return content->anchoredPosition().y; }
  // A drag from (540, fromY) by `by`, `frames` frames long, then let go.
  void Drag(float fromY, float by, int frames) {
    Frame({Finger(PointerAction::Down, 540, fromY)});
    for (int i = 1; i <= frames; ++i) {
      Frame({Finger(PointerAction::Move, 540, fromY + by * static_cast<float>(i) / frames)});
    }
    Frame({Finger(PointerAction::Up, 540, fromY + by)});
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }

  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollTest, ADragMovesTheContentGlidesOnAndIsNeverAClick) {
  scroll->inertia = false;
  Drag(800, 300, 10);
  EXPECT_NEAR(Y(), 300, 1e-3f);  // followed the finger exactly
  EXPECT_TRUE(clicked.empty());
  Run(30);
  EXPECT_NEAR(Y(), 300, 1e-3f);  // no inertia: it stays

  scroll->inertia = true;
  Drag(800, 300, 10);  // 1800 a second
  const float released = Y();
  EXPECT_GT(scroll->velocity(), 1000);
  Run(10);
  const float after10 = Y();
  Run(10);
  const float after20 = Y();
  EXPECT_GT(after10, released);
  EXPECT_GT(after20 - after10, 0);
  EXPECT_LT(after20 - after10, after10 - released);  // slowing down
  Run(600);
  EXPECT_EQ(scroll->velocity(), 0);
  EXPECT_LE(Y(), 1600 + 1e-3f);  // springs back within the end
  EXPECT_NEAR(scroll->BoundsOffset(), 0, 0.01f);

  // A tap stops the glide and clicks the row under it; row k spans 1160 - 100k down.
  scroll->SetVerticalNormalizedPosition(1);  // back to the top
  EXPECT_NEAR(Y(), 0, 1e-3f);
  Frame({Finger(PointerAction::Down, 540, 1100)});
  Frame({Finger(PointerAction::Up, 540, 1100)});
  EXPECT_EQ(clicked, std::vector<int>{0});
}

TEST_F(ScrollTest, ARowPressedThenDraggedHearsItsReleaseWhenTheDragStarts) {
  Button* row = content->transform().Find("row0")->gameObject().GetComponent<Button>();
  int downs = 0, ups = 0;
  row->onPointerDown.AddListener([&] { ++downs; });
  row->onPointerUp.AddListener([&] { ++ups; });
  Frame({Finger(PointerAction::Down, 540, 1100)});
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);
  Frame({Finger(PointerAction::Move, 540, 1100 + 2 * UiPointer::kDragThreshold)});
  EXPECT_EQ(ups, 1);
  Frame({Finger(PointerAction::Up, 540, 1100 + 2 * UiPointer::kDragThreshold)});
  EXPECT_EQ(ups, 1) << "once";
  EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollTest, TheEndsClampOrStretchAndSpringBack) {
  struct Case {
    ScrollRect::MovementType type;
    float pull;              // finger movement, down past the top
    float heldMin, heldMax;  // where the content is before the finger lifts
  };
  using M = ScrollRect::MovementType;
  const Case cases[] = {
      {M::Clamped, -300, 0, 0},
      {M::Elastic, -300, -200, -50},  // follows with resistance, less than the pull
      {M::Unrestricted, -300, -300, -300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    scroll->movementType = c.type;
    scroll->SetVerticalNormalizedPosition(1);
    content->SetAnchoredPosition({0, 0});
    Frame({Finger(PointerAction::Down, 540, 1000)});
    for (int i = 1; i <= 10; ++i) Frame({Finger(PointerAction::Move, 540, 1000 + c.pull * i / 10)});
    EXPECT_GE(Y(), c.heldMin - 1e-3f);
    EXPECT_LE(Y(), c.heldMax + 1e-3f);
    Frame({Finger(PointerAction::Up, 540, 1000 + c.pull)});
    Run(120);
    if (c.type == M::Unrestricted) {
      EXPECT_LT(Y(), -300);  // glides on past the end
    } else {
      EXPECT_NEAR(Y(), 0, 0.05f);  // back at the top
    }
  }
}

TEST_F(ScrollTest, TheWheelScrollsWithinTheEndsAndTheRaycastIgnoresClippedRows) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  scroll->scrollSensitivity = 100;
  const PointerEvent over{PointerSource::Mouse, PointerAction::Move, 0, 0, {540, 960}};
  Frame({over}, -3);  // towards the user: further down the list
  EXPECT_NEAR(Y(), 300, 1e-3f);
  Frame({over}, 5);  // away: up, but not past the top
  EXPECT_NEAR(Y(), 0, 1e-3f);
  const PointerEvent outside{PointerSource::Mouse, PointerAction::Move, 0, 0, {540, 300}};
  Frame({outside}, -3);
  EXPECT_NEAR(Y(), 0, 1e-3f);

  // Row 5 lies at 560..660, below the viewport (760..1160): clipped, so not hit, and a tap
  // there reaches nothing.
  const auto names = [](Vec2 p) {
    std::vector<std::string> out;
    for (Graphic* g : RaycastUi(p)) out.push_back(g->gameObject().name());
    return out;
  };
  EXPECT_EQ(names({540, 600}), std::vector<std::string>{});
  EXPECT_EQ(names({540, 1100}), (std::vector<std::string>{"row0", "viewport"}));
  Frame({Finger(PointerAction::Down, 540, 600)});
  Frame({Finger(PointerAction::Up, 540, 600)});
  EXPECT_TRUE(clicked.empty());
  // Scrolled by 500, row 5 shows at the top of the viewport.
  Frame({over}, -5);
  EXPECT_EQ(names({540, 1100}), (std::vector<std::string>{"row5", "viewport"}));
}

}  // namespace
}  // namespace Velmora::Platform
