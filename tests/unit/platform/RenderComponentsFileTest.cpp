// The render and UI components in scene files: every field loads and saves back unchanged.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Velmora::Platform {
namespace {

using nlohmann::ordered_json;

// One document is built into a world, spot-checked through typed fields, then walked again and
// compared with the JSON each object saves. The typed checks are needed because a value misread
// and written back the same way would survive the round trip.
TEST(RenderComponentsFile, EveryFieldLoadsAndSavesBack) {
  RegisterPlatformComponents();
  ScopedWorld world;
  const ordered_json document = ordered_json::parse(R"({
    "name": "Fields",
    "objects": [
      { "name": "Main Camera", "tag": "MainCamera",
        "components": [ { "type": "Camera", "orthographicSize": 7.5,
                          "backgroundColor": [0, 0, 0.5, 1], "clearFlags": 1, "depth": 2,
                          "cullingMask": 5 } ] },
      { "name": "Node",
        "components": [
          { "type": "SpriteRenderer", "enabled": false,
            "sprite": { "path": "art/node.svg", "pixelsPerUnit": 50, "pivot": [0.5, 0] },
            "color": [1, 0, 0, 1], "sortingOrder": 3, "flipX": true, "flipY": false,
            "size": [1, 2], "maskInteraction": 1 },
          { "type": "Text", "enabled": true, "text": "等级 1", "fontSize": 40,
            "color": [0, 0, 0, 1], "alignment": 3, "wrap": false, "characterSize": 0.02,
            "sortingOrder": 4, "raycastTarget": false } ] },
      { "name": "Line",
        "components": [
          { "type": "LineRenderer", "enabled": true, "color": [1, 1, 1, 0.5], "sortingOrder": 6,
            "positions": [[0, 0, 0], [1, 0.5, 0]], "width": 0.25, "useWorldSpace": false,
            "material": { "color": [1, 0, 0, 1], "dashLength": 0.5, "gapLength": 0.25,
                          "texture": "art/dash.svg" } },
          { "type": "SpriteMask", "enabled": true, "sprite": "art/square.svg", "size": [2, 1],
            "alphaCutoff": 0.5 } ] },
      { "name": "Hud",
        "components": [
          { "type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 1,
            "sortingOrder": 2 },
          { "type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false } ],
        "children": [
          { "name": "Bar",
            "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                "pivot": [0.5, 1], "sizeDelta": [-40, 60], "anchoredPosition": [0, -20] },
              { "type": "Image", "enabled": true, "sprite": "art/bar.svg", "color": [1, 1, 1, 0.5],
                "imageType": 1, "fillMethod": 1, "fillOrigin": 1, "fillAmount": 0.25,
                "preserveAspect": true, "raycastTarget": false },
              { "type": "Button", "enabled": true, "interactable": false } ] } ] } ] })");
  SceneFile::Build(world.world(), document, "inline");

  SpriteRenderer* sprite = world->Find("Node")->GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(sprite->enabled());
  EXPECT_FALSE(sprite->isActiveAndEnabled());
  // A sprite may be an object with pixelsPerUnit and pivot, as here, or a bare path string, as for
  // the dash texture below. Since the saved value must equal the one in the file, each has to be
  // written back in the form it came in.
  EXPECT_EQ(sprite->sprite, Sprite("art/node.svg", 50, {0.5f, 0}));
  EXPECT_EQ(sprite->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
  LineRenderer* line = world->Find("Line")->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
  // inside the braces.
  EXPECT_EQ(line->positions, (std::vector<Vec3>{{0, 0, 0}, {1, 0.5f, 0}}));
  // 0.25 is exact in binary, so plain equality works on the float.
  EXPECT_EQ(line->material.gapLength, 0.25f);
  EXPECT_EQ(line->material.texture, Sprite("art/dash.svg"));
  ASSERT_NE(world->Find("Line")->GetComponent<SpriteMask>(), nullptr);
  Image* image = world->Find("/Hud/Bar")->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  // Enums are stored as numbers in the file; this and the next check tie imageType 1 to Filled and
  // fillMethod 1 to Vertical.
  EXPECT_EQ(image->type, Image::Type::Filled);
  EXPECT_EQ(image->fillMethod, Image::FillMethod::Vertical);
  EXPECT_EQ(Camera::Main(), world->Find("Main Camera")->GetComponent<Camera>());

  // Saving writes each component's fields as they were read.
  for (const ordered_json& entry : document.at("objects")) {
    // A stack of file entries paired with the objects built from them, starting at one root. The
    // pointers into document stay valid because it is const and outlives the loop.
    std::vector<std::pair<const ordered_json*, GameObject*>> pending{
        {&entry, world->Find(entry.at("name").get<std::string>())}};
    while (!pending.empty()) {
      // The pair is copied out before pop_back destroys the stored one; binding by reference would
      // leave both names dangling.
      auto [in, object] = pending.back();
      pending.pop_back();
      // A failed lookup is pushed as null and stops the test here, before the object is
      // dereferenced.
      ASSERT_NE(object, nullptr);
      const ordered_json out = SceneFile::ObjectToJson(*object);
      const ordered_json& inComponents = in->at("components");
      // Equal counts are required before indexing, since the loop pairs saved and read components
      // by position; component order therefore has to survive saving too.
      ASSERT_EQ(out.at("components").size(), inComponents.size()) << object->name();
      for (size_t i = 0; i < inComponents.size(); ++i) {
        // The file's keys drive the comparison, "type" included, so further fields in the saved
        // output do not fail the test.
        for (const auto& [key, value] : inComponents[i].items()) {
          // Values such as characterSize 0.02 have no exact float. Widening the float directly
          // would give about 0.0199999996, which differs from the double parsed from the file, so
          // the saved number has to come back as 0.02.
          EXPECT_EQ(out["components"][i][key], value) << object->name() << " " << key;
        }
      }
      // Leaf objects have no "children" key, and at() would throw on them.
      if (in->contains("children")) {
        for (const ordered_json& child : in->at("children")) {
          // Children are looked up by a path built from their parent's, so Bar is found beneath
          // Hud and not by its bare name.
          pending.push_back(
              {&child, world->Find(object->Path() + "/" + child.at("name").get<std::string>())});
        }
      }
    }
  }
}

}  // namespace
}  // namespace Velmora::Platform
