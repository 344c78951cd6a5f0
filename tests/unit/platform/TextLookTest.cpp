// UI texts drawn headless through a glyph atlas over a made-up font: fitting to the box,
// truncation, outline and shadow, and layouts kept while nothing changed.
#include <gtest/gtest.h>

#include <string>

#include "RecordingDevice.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Graphic.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Velmora::Platform {
namespace {

// Every character is p/2 pixels wide and p high (ascent 0.8p, descent 0.2p), lines p apart.
class BlockFont final : public FontRasterizer {
 public:
  FontMetrics Metrics(int p) override { return {p * 4 / 5, p - p * 4 / 5, p}; }
  bool HasGlyph(char32_t) override { return true; }
  bool RenderGlyph(char32_t, int p, GlyphBitmap& glyph) override {
    glyph.width = p / 2;
    glyph.height = p;
    glyph.left = 0;
    glyph.top = p * 4 / 5;
    glyph.advance = p / 2;
    glyph.rgba.assign(static_cast<size_t>(glyph.width * glyph.height * 4), 255);
    return true;
  }
  int Kerning(char32_t, char32_t, int) override { return 0; }
};

class TextLook : public ::testing::Test {
 protected:
  TextLook() : atlas(device, font) {
    Screen::SetSize(1080, 1920);  // canvas units are pixels
    device.width = 1080;
    device.height = 1920;
    GameObject& root = world->CreateObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& object = world->CreateObject("label", &root.transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {200, 50};
    text = &object.AddComponent<Text>();
    text->wrap = false;
  }
  ~TextLook() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // Draws the text once and returns what reached the device.
  std::vector<Testing::RecordingDevice::Draw> Draw() {
    device.ClearLog();
    DrawList list;
    list.Begin(device.width, device.height);
    DrawContext context(list, device);
    context.glyphs = &atlas;
    context.view = {1, 0, 0, -1, 0, static_cast<float>(device.height)};
    context.outputWidth = device.width;
    context.outputHeight = device.height;
    text->gameObject().GetComponent<RectTransform>()->SyncChain();
    text->Draw(context);
    list.Flush(device);
    return device.draws;
  }

  ScopedWorld world;
  Testing::RecordingDevice device;
  BlockFont font;
  GlyphAtlas atlas;
  Text* text = nullptr;
};

TEST_F(TextLook, BestFitShrinksToTheLargestSizeThatFitsAndNotBelowTheMinimum) {
  struct Case {
    int characters;
    bool wrap;
    float fitted;
  };
  // Box 200 × 50, fontSize 40 (20 pixels a character), minFontSize 10.
  const Case cases[] = {
      {5, false, 40},    // fits as it is
      {10, false, 40},   // exactly the box's width
      {20, false, 20},   // twice as wide: half the size
      {100, false, 10},  // would need 4: stays at the minimum
      {20, true, 25},    // two lines of 16 at 25 (12 pixels each) fill the 50 high box
  };
  text->fontSize = 40;
  text->minFontSize = 10;
  text->bestFit = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.characters << " characters, wrap " << c.wrap);
    text->wrap = c.wrap;
    text->SetText(std::string(static_cast<size_t>(c.characters), 'x'));
    const auto draws = Draw();
    EXPECT_FLOAT_EQ(text->fittedFontSize(), c.fitted);
    ASSERT_EQ(draws.size(), 1u);
    // Glyph quads are as high as the fitted size.
    const auto& v = draws[0].vertices;
    EXPECT_NEAR(v[3].y - v[0].y, c.fitted, 0.01f);
  }
  text->bestFit = false;
  Draw();
  EXPECT_FLOAT_EQ(text->fittedFontSize(), 40);
}

TEST_F(TextLook, TruncateKeepsTheLinesAndCharactersThatFitTheBox) {
  struct Case {
    int characters;
    bool wrap, truncate;
    size_t glyphs;
    int lines;
  };
  // fontSize 20: 10 pixels a character, 20 a line; the 200 × 50 box holds 2 lines of 20.
  const Case cases[] = {
      {30, false, false, 30, 1},  // past the box's width, drawn anyway
      {30, false, true, 20, 1},   // cut at the box's right edge
      {60, true, false, 60, 3},   // three lines, the third past the bottom
      {60, true, true, 40, 2},    // the first two lines
      {40, true, true, 40, 2},    // fits: nothing cut
  };
  text->fontSize = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.characters << " wrap " << c.wrap << " truncate " << c.truncate);
    text->wrap = c.wrap;
    text->truncate = c.truncate;
    text->SetText(std::string(static_cast<size_t>(c.characters), 'x'));
    const auto draws = Draw();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices.size(), c.glyphs * 4);
    EXPECT_EQ(text->lineCount(), c.lines);
    EXPECT_EQ(text->truncated(), c.truncate && c.glyphs < static_cast<size_t>(c.characters));
    if (c.truncate) {
      for (const Vertex& v : draws[0].vertices) {
        EXPECT_GE(v.x, 440 - 0.01f);  // the box spans 440..640 × 935..985 on the device
        EXPECT_LE(v.x, 640 + 0.01f);
        EXPECT_GE(v.y, 935 - 0.01f);
        EXPECT_LE(v.y, 985 + 0.01f);
      }
    }
  }
}

TEST_F(TextLook, ShadowAndOutlineDrawUnderTheTextInOneBatchAndFadeWithIt) {
  text->fontSize = 20;
  text->SetText("ab");
  text->color = {1, 1, 1, 0.5f};
  text->shadowColor = {0, 0, 0, 1};
  text->shadowOffset = {3, -4};
  text->outlineColor = {1, 0, 0, 0.5f};
  text->outlineWidth = 2;
  const auto draws = Draw();
  ASSERT_EQ(draws.size(), 1u);
  const auto& v = draws[0].vertices;
  ASSERT_EQ(v.size(), 2u * 4 * (1 + 8 + 1));  // shadow, eight outline copies, the text
  const size_t perPass = 8;
  const size_t textStart = 9 * perPass;
  // Colours: effects multiplied by the text's alpha.
  EXPECT_EQ(v[0].color, (Rgba8{0, 0, 0, 128}));
  EXPECT_EQ(v[perPass].color, (Rgba8{255, 0, 0, 64}));
  EXPECT_EQ(v[textStart].color, (Rgba8{255, 255, 255, 128}));
  // The shadow sits at its offset (device y runs down); outline copies 2 units around.
  EXPECT_NEAR(v[0].x - v[textStart].x, 3, 1e-3f);
  EXPECT_NEAR(v[0].y - v[textStart].y, 4, 1e-3f);
  float widest = 0;
  for (size_t pass = 1; pass <= 8; ++pass) {
    const float dx = v[pass * perPass].x - v[textStart].x;
    const float dy = v[pass * perPass].y - v[textStart].y;
    EXPECT_NEAR(dx * dx + dy * dy, 4, 1e-3f) << "outline copy " << pass;
    widest = std::max(widest, dx);
  }
  EXPECT_NEAR(widest, 2, 1e-3f);

  // Off again: only the text.
  text->outlineWidth = 0;
  text->shadowOffset = {0, 0};
  EXPECT_EQ(Draw()[0].vertices.size(), 2u * 4);
}

TEST_F(TextLook, OnlyAChangeOfWhatIsLaidOutRebuildsTheLayout) {
  text->fontSize = 30;
  text->SetText("每秒 12.5");
  Draw();
  struct Case {
    const char* what;
    std::function<void()> change;
    uint64_t rebuilds;
  };
  const Case cases[] = {
      {"nothing", [] {}, 0},
      {"the same text again", [&] { text->SetText("每秒 12.5"); }, 0},
      {"colour and alpha",
       [&] {
         text->color = {1, 0, 0, 0.3f};
       },
       0},
      {"outline and shadow",
       [&] {
         text->outlineWidth = 2;
         text->shadowOffset = {1, -1};
       },
       0},
      {"another text", [&] { text->SetText("每秒 13"); }, 1},
      {"the box",
       [&] {
         text->gameObject().GetComponent<RectTransform>()->sizeDelta = {300, 50};
       },
       1},
      {"the alignment", [&] { text->alignment = TextAnchor::UpperLeft; }, 1},
      {"a size far from the last", [&] { text->fontSize = 60; }, 1},
  };
  for (const Case& c : cases) {
    const uint64_t before = Text::RebuildCount();
    c.change();
    Draw();
    Draw();
    EXPECT_EQ(Text::RebuildCount() - before, c.rebuilds) << c.what;
  }
}

}  // namespace
}  // namespace Velmora::Platform
