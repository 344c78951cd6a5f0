// Buttons, canvas groups, filled images and the UI ray cast.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Tween.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRaycast.h"

namespace Velmora::Platform {
namespace {

// Each test gets a new world holding one canvas. The screen size is static state that outlives the
// fixture, so the destructor puts the default back for whatever test runs next.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    // At this size a canvas unit is half a pixel, which the screen points in the ray cast tests
    // rely on: an element at x 100 is centred on pixel 270 + 50 = 320.
    Screen::SetSize(540, 960);
    GameObject& object = world->CreateObject("Canvas");
    object.AddComponent<Canvas>();
    canvas = &object.transform();
  }
  ~UiTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // A centred element `size` canvas units square at `position` (screen = 270 + x / 2, ...).
  GameObject& Element(const char* name, Transform* parent, Vec2 position, float size) {
    // A null parent means the fixture's canvas. The element has no graphic yet, so a ray cast can
    // only find it once the test adds an Image or a Text.
    GameObject& object = world->CreateObject(name, parent ? parent : canvas);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {size, size};
    rect.SetAnchoredPosition(position);
    return object;
  }

  // Keeps the order of the hits, so comparing names also checks which graphic is on top.
  static std::vector<std::string> Names(const std::vector<Graphic*>& hits) {
    std::vector<std::string> names;
    for (Graphic* g : hits) names.push_back(g->gameObject().name());
    return names;
  }

  ScopedWorld world;
  Transform* canvas = nullptr;
};

TEST_F(UiTest, PressRunsTheListenersOnlyWhenTheButtonCanBePressed) {
  GameObject& object = Element("button", nullptr, {0, 0}, 100);
  Button& button = object.AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  EXPECT_TRUE(button.Press());
  EXPECT_EQ(clicks, 1);

  struct Case {
    const char* what;
    std::function<void()> block, unblock;
  };
  GameObject& group = world->CreateObject("group", canvas);
  CanvasGroup& groupComponent = group.AddComponent<CanvasGroup>();
  // Each case blocks the button in one way and lifts that block again, so a refusal in the next
  // case can only come from its own block.
  const Case cases[] = {
      {"not interactable", [&] { button.interactable = false; },
       [&] { button.interactable = true; }},
      {"disabled", [&] { button.SetEnabled(false); }, [&] { button.SetEnabled(true); }},
      {"inactive", [&] { object.SetActive(false); }, [&] { object.SetActive(true); }},
      {"under a group that is not interactable",
       [&] {
         // This move is not undone by the unblock step, which only resets the group's flag: the
         // last press succeeds with the button still below the group.
         object.transform().SetParent(&group.transform());
         groupComponent.interactable = false;
       },
       [&] { groupComponent.interactable = true; }},
  };
  for (const Case& c : cases) {
    c.block();
    EXPECT_FALSE(button.IsInteractable()) << c.what;
    EXPECT_FALSE(button.Press()) << c.what;
    c.unblock();
    EXPECT_TRUE(button.Press()) << c.what;
  }
  // One click from the first press and one for each of the four unblocked presses. A listener run
  // by a refused press would raise the count.
  EXPECT_EQ(clicks, 1 + 4);

  button.onClick.Invoke();  // input may call the list directly
  EXPECT_EQ(clicks, 6);
}

TEST_F(UiTest, ListenersChangedDuringAClickTakeEffectNextTime) {
  Button& button = Element("button", nullptr, {0, 0}, 100).AddComponent<Button>();
  std::vector<std::string> calls;
  // Declared ahead of the listener, which captures it by reference: the token is only known once
  // AddListener returns, and a copy taken in the lambda would still be 0.
  Button::ClickEvent::Token once = 0;
  once = button.onClick.AddListener([&] {
    calls.push_back("once");
    // The listener removes itself while it runs and then goes on using its captures, so the event
    // must keep it alive until the call returns.
    button.onClick.RemoveListener(once);
    button.onClick.AddListener([&] { calls.push_back("added"); });
  });
  button.onClick.AddListener([&] { calls.push_back("always"); });
  button.Press();
  button.Press();
  // The first press gives "once" and "always", without the listener added during it. The second
  // gives "always" and then "added", which joined at the end of the list.
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always", "added"}));
  button.onClick.RemoveAllListeners();
  EXPECT_EQ(button.onClick.listenerCount(), 0u);
  button.Press();
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(UiTest, AFilledImageShowsItsFillAmountFromItsOrigin) {
  Image& image = Element("bar", nullptr, {0, 0}, 0).AddComponent<Image>();
  image.gameObject().GetComponent<RectTransform>()->sizeDelta = {200, 40};
  image.type = Image::Type::Filled;
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect local, uv;
  };
  using M = Image::FillMethod;
  // The rectangle spans -100..100 by -20..20. A quarter from the right starts at 100 - 50 = 50 and
  // at u 0.75. Local y grows upwards but v downwards, so the bottom half, y -20..0, takes v
  // 0.5..1. Amounts of 1.5 and -1 act as 1 and 0.
  const Case cases[] = {
      {M::Horizontal, 0, 0.25f, {-100, -20, 50, 40}, {0, 0, 0.25f, 1}},
      {M::Horizontal, 1, 0.25f, {50, -20, 50, 40}, {0.75f, 0, 0.25f, 1}},
      {M::Vertical, 0, 0.5f, {-100, -20, 200, 20}, {0, 0.5f, 1, 0.5f}},
      {M::Vertical, 1, 0.5f, {-100, 0, 200, 20}, {0, 0, 1, 0.5f}},
      {M::Horizontal, 0, 1.5f, {-100, -20, 200, 40}, {0, 0, 1, 1}},
      {M::Horizontal, 0, -1, {-100, -20, 0, 40}, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    Rect local, uv;
    image.FilledRect(local, uv);
    SCOPED_TRACE(testing::Message()
                 << "method " << int(c.method) << " origin " << c.origin << " amount " << c.amount);
    for (auto [got, want] : {std::pair{local, c.local}, std::pair{uv, c.uv}}) {
      EXPECT_FLOAT_EQ(got.x, want.x);
      EXPECT_FLOAT_EQ(got.y, want.y);
      EXPECT_FLOAT_EQ(got.w, want.w);
      EXPECT_FLOAT_EQ(got.h, want.h);
    }
  }
  // The fill amount is still -1 from the last case, which would give a filled image no width.
  image.type = Image::Type::Simple;  // a simple image ignores the fill
  Rect local, uv;
  image.FilledRect(local, uv);
  EXPECT_FLOAT_EQ(local.w, 200);
}

TEST_F(UiTest, RaycastFindsTargetsUnderThePointTopmostFirst) {
  // A panel with a button and its label; a popup on a later canvas over part of it.
  GameObject& panel = Element("panel", nullptr, {0, 0}, 800);
  panel.AddComponent<Image>();
  GameObject& button = Element("button", &panel.transform(), {100, 0}, 200);
  button.AddComponent<Image>();
  GameObject& label = Element("label", &button.transform(), {0, 0}, 200);
  label.AddComponent<Text>().SetText("OK");
  // A later sibling of the button that also covers (320, 480), spanning x 295..345. If it took
  // hits it would show up in the first result below.
  GameObject& decoration = Element("decoration", &panel.transform(), {100, 0}, 100);
  decoration.AddComponent<Image>().raycastTarget = false;

  GameObject& popupCanvas = world->CreateObject("PopupCanvas");
  popupCanvas.AddComponent<Canvas>().sortingOrder = 5;
  GameObject& popup = Element("popup", &popupCanvas.transform(), {-300, 0}, 200);
  popup.AddComponent<Image>();

  GameObject& worldLabel = world->CreateObject("worldLabel");  // not on a canvas
  // Made huge so that its size cannot be the reason it is missing from the results.
  worldLabel.AddComponent<RectTransform>().sizeDelta = {10000, 10000};
  worldLabel.AddComponent<Text>();

  // Screen = (270 + x / 2, 480 + y / 2).
  EXPECT_EQ(Names(RaycastUi({320, 480})), (std::vector<std::string>{"label", "button", "panel"}));
  // The popup covers x 70..170 and the panel x 70..470, so both lie under x 120, and the canvas
  // with the higher sorting order comes first.
  EXPECT_EQ(Names(RaycastUi({120, 480})), (std::vector<std::string>{"popup", "panel"}));
  EXPECT_EQ(Names(RaycastUi({270, 670})), (std::vector<std::string>{"panel"}));
  EXPECT_TRUE(RaycastUi({5, 5}).empty());

  label.GetComponent<Text>()->raycastTarget = false;
  button.GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(Names(RaycastUi({320, 480})), (std::vector<std::string>{"panel"}));
  button.GetComponent<Image>()->SetEnabled(true);
  // The label is still off from the step above, so this checks that a group also covers the
  // graphic on its own object.
  button.AddComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(Names(RaycastUi({320, 480})), (std::vector<std::string>{"panel"}));
  popup.SetActive(false);
  EXPECT_EQ(Names(RaycastUi({120, 480})), (std::vector<std::string>{"panel"}));
}

TEST_F(UiTest, ARadialFillSweepsFromItsOriginInItsDirection) {
  Image& image = Element("dial", nullptr, {0, 0}, 0).AddComponent<Image>();
  image.gameObject().GetComponent<RectTransform>()->sizeDelta = {200, 100};  // x ±100, y ±50
  image.type = Image::Type::Filled;
  image.fillMethod = Image::FillMethod::Radial360;
  // The fan's area, and the side of the centre its points lie on (-1 below/left, 0 either).
  struct Case {
    int origin;
    bool clockwise;
    float amount;
    float area;
    int sideX, sideY;
  };
  // The whole rectangle is 20000, so each area is 20000 times the amount. An eighth reaches the
  // corner although the sides differ: the triangle (0, 0), (0, -50), (-100, -50) has area 2500,
  // where a true 45° would stop at (-50, -50) with 1250.
  const Case cases[] = {
      {Image::kBottom, true, 0.25f, 5000, -1, -1},  // bottom, then round to the left
      {Image::kBottom, false, 0.25f, 5000, 1, -1},  // bottom, round to the right
      {Image::kTop, true, 0.25f, 5000, 1, 1},
      {Image::kLeft, true, 0.25f, 5000, -1, 1},
      {Image::kRight, false, 0.25f, 5000, 1, 1},
      {Image::kBottom, true, 0.125f, 2500, -1, -1},  // to the bottom-left corner
      {Image::kBottom, true, 0.5f, 10000, -1, 0},
      {Image::kTop, false, 0.75f, 15000, 0, 0},
  };
  // Reused for every call, so the last loop also shows that RadialFan empties a list that still
  // holds points.
  std::vector<Vec2> fan;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin " << c.origin << " clockwise " << c.clockwise
                                    << " amount " << c.amount);
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    image.RadialFan(fan);
    ASSERT_GE(fan.size(), 3u);
    EXPECT_EQ(fan[0], Vec2(0, 0));
    float area = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
      // The triangles share the centre at (0, 0), so each signed area is half the cross product of
      // two rim points. From (0, -50) to (-100, -50) it is (0 - 5000) / 2 = -2500, negative for
      // clockwise.
      area += (fan[i].x * fan[i + 1].y - fan[i + 1].x * fan[i].y) / 2;
    }
    EXPECT_NEAR(std::abs(area), c.area, 0.5f);
    EXPECT_EQ(area < 0, c.clockwise);  // clockwise fans wind clockwise
    for (const Vec2& p : fan) {
      EXPECT_LE(std::abs(p.x), 100 + 1e-3f);
      EXPECT_LE(std::abs(p.y), 50 + 1e-3f);
      // Multiplying by the side makes a point on the expected side positive or zero; a side of 0
      // accepts either.
      EXPECT_GE(p.x * static_cast<float>(c.sideX), -1e-3f);
      EXPECT_GE(p.y * static_cast<float>(c.sideY), -1e-3f);
    }
  }
  for (float whole : {0.0f, 1.0f}) {  // nothing, or the whole rectangle
    image.fillAmount = whole;
    image.RadialFan(fan);
    EXPECT_TRUE(fan.empty());
  }
}

// Panels open by growing from scale 0 and close by shrinking to it, linearly or with the
// default ease; a panel shrunk to nothing (kept active, as a closed popup is) and a hidden
// or faded-out group take no taps.
TEST_F(UiTest, PanelsOpenAndCloseByScaleAndTakeNoTapsWhileClosed) {
  GameObject& parent = world->CreateObject("panelRoot", canvas);
  GameObject& panel = Element("panel", &parent.transform(), {0, 0}, 400);
  panel.AddComponent<Image>();
  Transform& t = panel.transform();
  const Vec2 centre{270, 480};
  struct Case {
    const char* what;
    Ease ease;
    float duration, halfway;
  };
  const Case cases[] = {
      {"linear 0.3 s", Ease::Linear, 0.3f, 0.5f},
      {"default ease 0.2 s", kDefaultEase, 0.2f, 0.75f},  // out-quad: 1 - (1 - t)²
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tweens are static state, so any left from an earlier case or test must go before the steps
    // below advance them.
    Tweens::Reset();
    t.SetLocalScale({0, 0, 0});
    // In the first case the parent is active, so the scale alone explains the miss. In the second
    // the parent is still inactive from the previous close.
    EXPECT_TRUE(RaycastUi(centre).empty());  // scaled to nothing: not hit
    parent.SetActive(true);
    bool opened = false;
    Tweens::Scale(t, 1, c.duration).SetEase(c.ease).OnComplete([&] { opened = true; });
    Tweens::Step(c.duration / 2, c.duration / 2);
    EXPECT_NEAR(t.localScale().x, c.halfway, 1e-4f);
    // Halving a float is exact, so the two steps add up to the full duration and the tween
    // completes here, while `opened` is still in scope.
    Tweens::Step(c.duration / 2, c.duration / 2);
    EXPECT_TRUE(opened);
    EXPECT_EQ(t.localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(Names(RaycastUi(centre)), std::vector<std::string>{"panel"});

    Tweens::Scale(t, 0, c.duration).SetEase(c.ease).OnComplete([&] { parent.SetActive(false); });
    Tweens::Step(c.duration, c.duration);
    EXPECT_EQ(t.localScale(), Vec3(0, 0, 0));
    EXPECT_FALSE(parent.activeSelf());
    EXPECT_TRUE(RaycastUi(centre).empty());
  }
  parent.SetActive(true);
  // The last close left the scale at 0 and the parent inactive. Both are undone so that only the
  // group's flag can keep the ray cast empty.
  t.SetLocalScale({1, 1, 1});
  CanvasGroup& group = parent.AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  EXPECT_TRUE(RaycastUi(centre).empty());
}

}  // namespace
}  // namespace Velmora::Platform
