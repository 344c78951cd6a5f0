/*
 * Exercises the path between scene JSON and live objects: loading and building a world, writing it
 * back, and copying objects by clone or template. The tests lean on a part type with fields of
 * many kinds, so numbers, enums, lists, nested slots and references all pass through the same
 * reader and writer. Load reads a file below the fixture asset root, while Build takes a document
 * already in memory and a name for its error messages. Template loads are cached across calls, so
 * the fixture empties that cache around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "SceneTestSupport.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/scene/SceneFile.h"
#include "support/ScopedAssetsRoot.h"

namespace Velmora::Platform::Testing {
namespace {

using json = nlohmann::ordered_json;
using ::testing::HasSubstr;

class SceneFiles : public SceneTest {
 protected:
  // The member assets_ is built before this body runs and destroyed after the destructor's body,
  // so the cache is emptied both times with the fixture root in place. A template loaded by one
  // test therefore does not carry over to the next.
  SceneFiles() { ObjectTemplate::ClearCache(); }
  ~SceneFiles() override { ObjectTemplate::ClearCache(); }
  // The path must name an object that carries a TestPart, because the result is dereferenced. With
  // several parts on one object this gives the first.
  TestPart& PartAt(std::string_view path) {
    GameObject* object = world->Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<TestPart>();
  }

 private:
  Velmora::Testing::ScopedAssetsRoot assets_{std::filesystem::path(__FILE__).parent_path() /
                                              "fixtures" / "scene"};
};

// Body.json holds references that cross branches, enter a template instance and form a cycle, so
// they can only be resolved once the objects they name exist.
TEST_F(SceneFiles, LoadsFieldsReferencesByPathAndTemplates) {
  std::vector<GameObject*> tops = SceneFile::Load(world.world(), "scenes/Body.json");
  ASSERT_EQ(tops.size(), 1u);
  GameObject& three = *world->Find("/Body/Head/3");
  EXPECT_EQ(three.tag(), "Part");
  EXPECT_EQ(three.layer(), 8);
  EXPECT_EQ(three.transform().localPosition(), Vec3(0.8f, 3.1f, 0));
  EXPECT_EQ(three.transform().localRotation(), 45);
  EXPECT_EQ(three.transform().localScale(), Vec3(2, 2, 1));

  TestPart& part = PartAt("/Body/Head/3");
  EXPECT_EQ(part.uniqueId, 3);
  EXPECT_EQ(part.place, Place::Head);
  EXPECT_FLOAT_EQ(part.speed, 0.8f);
  EXPECT_TRUE(part.flag);
  EXPECT_EQ(part.title, "头部");
  EXPECT_EQ(part.offset, Vec2(1, -1));
  EXPECT_EQ(part.tint, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(part.ids, (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(part.price, (Price{1.5, 3}));
  // A template field keeps the asset path it was read from, which is also what saving writes back.
  EXPECT_EQ(part.display.path(), "templates/Locked.json");

  // The template instance: overrides on its root, its own internal references.
  TestPart& four = PartAt("/Body/Head/4");
  EXPECT_EQ(four.uniqueId, 4);
  EXPECT_EQ(four.transform().localPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(four.transform().localScale(), Vec3(3, 3, 1));
  EXPECT_EQ(four.gameObject().templateSource(), "templates/Part.json");
  // The template's own reference must land on this instance's Label, and its partner on this
  // instance's part, not on anything shared with other instances.
  EXPECT_EQ(four.root.Get(), &four.transform().Find("Label")->gameObject().transform());
  EXPECT_EQ(four.partner.Get(), &four);

  EXPECT_EQ(part.partner.Get(), &four);
  ASSERT_EQ(part.neighbours.size(), 2u);
  EXPECT_EQ(part.neighbours[0].Get(), &four);
  EXPECT_EQ(part.neighbours[1].Get(), &PartAt("/Body/Torso/0"));
  // A scene path can reach inside a template instance: part 3 refers to the Label that template
  // part 4 brought with it.
  EXPECT_EQ(part.root.Get(), four.root.Get());
  EXPECT_EQ(part.object.Get(), world->Find("/Body/Torso"));
  // This closes a cycle, since part 3 lists Torso/0 among its neighbours and Torso/0 names part 3
  // as its partner. No order of creating the objects would let each reference be resolved as its
  // owner is made.
  EXPECT_EQ(PartAt("/Body/Torso/0").partner.Get(), &part);
  ASSERT_EQ(part.slots.size(), 2u);
  EXPECT_EQ(part.slots[0].place, Place::Torso);
  EXPECT_EQ(part.slots[0].part.Get(), &PartAt("/Body/Torso/0"));
  EXPECT_EQ(part.slots[1].place, Place::Head);
  EXPECT_FALSE(part.slots[1].part);

  // Every reference was in place before the first Awake; the inactive branch sleeps.
  EXPECT_TRUE(part.partnerSetAtAwake);
  EXPECT_TRUE(four.partnerSetAtAwake);
  // The partner of Torso/0 is set, as checked above, yet the flag stays false because Awake has
  // not run under the inactive Torso.
  EXPECT_FALSE(PartAt("/Body/Torso/0").partnerSetAtAwake);
  EXPECT_FALSE(world->Find("/Body/Torso")->activeSelf());
}

TEST_F(SceneFiles, SaveWritesTheSameFormatAndRoundTripsStably) {
  std::vector<GameObject*> tops = SceneFile::Load(world.world(), "scenes/Body.json");
  const json saved = SceneFile::ToJson("Body", tops);

  // The indices follow hierarchy order: Body, then Head, then its first child, 3.
  const json& three = saved["objects"][0]["children"][0]["children"][0];
  EXPECT_EQ(three["name"], "3");
  // The float nearest 0.8 widens to about 0.800000012 as a double, so this matches only if the
  // writer picks the short decimal instead of widening.
  EXPECT_EQ(three["transform"]["position"], json::parse("[0.8, 3.1, 0]"));
  const json& fields = three["components"][0];
  EXPECT_EQ(fields["type"], "TestPart");
  EXPECT_EQ(fields["place"], 1);
  EXPECT_EQ(fields["price"], "1.5-3");
  EXPECT_EQ(fields["neighbours"], json::parse(R"(["/Body/Head/4", "/Body/Torso/0"])"));
  EXPECT_EQ(fields["display"], "templates/Locked.json");
  EXPECT_EQ(fields["slots"], json::parse(R"([{"place": 2, "part": "/Body/Torso/0"},
                                              {"place": 1, "part": null}])"));
  const json& four = saved["objects"][0]["children"][0]["children"][1];
  EXPECT_EQ(four["template"], "templates/Part.json");
  // An instance is saved as its template path without components, which is the form the reader
  // accepts: it rejects "components" on a template entry.
  EXPECT_FALSE(four.contains("components"));

  ScopedWorld second;
  const std::vector<GameObject*> reloaded = SceneFile::Build(second.world(), saved, "saved.json");
  // Saving the rebuilt world must give the same document. Objects in ordered_json compare with
  // their key order, so a change in the order of written keys fails here too.
  EXPECT_EQ(SceneFile::ToJson("Body", reloaded), saved);

  // The process id keeps test processes running at the same time from sharing one file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("velmora_scene_" + std::to_string(::getpid()));
  ASSERT_TRUE(SceneFile::Write(file, saved));
  EXPECT_EQ(SceneFile::ReadPath(file), saved);
  std::filesystem::remove(file);
}

// Whole numbers are written without a fraction, other values as the shortest decimal that
// reads back as the same float, huge ones included.
TEST_F(SceneFiles, FloatsAreWrittenAsTheShortestTextThatReadsBackTheSame) {
  // 100000000000000 is stored as the float 100000000376832, so the shortest digits must be
  // written, not the exact value. 3.4028235e+38 is, as a double, slightly above the largest float
  // but rounds to it, so the range check has to accept it, while 3.5e38 is refused in the bad data
  // cases below.
  const char* const cases[] = {"0.8", "3", "-2", "0", "100000000000000", "1e+15", "-7e+26",
                               "3.4028235e+38", "1e-45"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const json document = json::parse(std::string(R"({"objects": [{"name": "P",
        "transform": {"position": [)") + text + ", 1, 0]}}]}");
    ScopedWorld built;
    const json written = SceneFile::ToJson("S", SceneFile::Build(built.world(), document, "s.json"));
    const json& x = written["objects"][0]["transform"]["position"][0];
    // Comparing text also checks the kind of number: a double of 3 would dump as 3.0, so whole
    // values have to be stored as integers.
    EXPECT_EQ(x.dump(), text);
    EXPECT_EQ(static_cast<float>(x.get<double>()), std::strtof(text, nullptr));
  }
}

TEST_F(SceneFiles, BadDataNamesFileObjectAndFieldAndLeavesNothingBehind) {
  struct Case {
    const char* objects;
    // Matched as a substring, so some cases give only the part after the file and object path.
    const char* message;
  };
  // An entry without a name appears in the path as GameObject, as in /A/GameObject for the
  // unreadable template. The integer limits are those of a 32-bit int: 2147483648 is one past the
  // largest.
  const Case cases[] = {
      {R"([{"name": "A", "components": [{"type": "TestPart", "uniqueId": "x"}]}])",
       "bad.json: /A: TestPart.uniqueId: expected an integer, got \"x\""},
      {R"([{"name": "A", "components": [{"type": "TestPart", "uniqueId": 3000000000}]}])",
       "TestPart.uniqueId: expected an integer in range"},
      {R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "TestPart",
           "ids": [1, "b"]}]}]}])",
       "bad.json: /A/B: TestPart.ids[1]: expected an integer"},
      {R"([{"name": "A", "components": [{"type": "TestPart", "tint": [1, 2]}]}])",
       "TestPart.tint: expected [r, g, b, a]"},
      {R"([{"name": "A", "components": [{"type": "TestPart", "flag": 1}]}])",
       "TestPart.flag: expected true or false"},
      {R"([{"name": "A", "components": [{"type": "TestPart", "price": "15"}]}])",
       "TestPart.price: a price is mantissa-exponent"},
      {R"([{"name": "R", "components": [{"type": "Recorder", "label": "r"}]},
          {"name": "A", "components": [{"type": "Nope"}]}])",
       "bad.json: /A: unknown component type \"Nope\""},
      {R"([{"name": "A", "components": [{"type": "TestPart", "partner": "/Missing"}]}])",
       "bad.json: /A: TestPart.partner: no object at \"/Missing\""},
      {R"([{"name": "A", "components": [{"type": "TestPart", "neighbours": ["/A", "/B"]}]},
          {"name": "B"}])",
       "TestPart.neighbours[1]: \"/B\": the referenced object has no component"},
      {R"([{"name": "A", "components": [{"type": "TestPart", "partner": 4}]}])",
       "TestPart.partner: expected an object path"},
      {R"([{"name": "A", "components": [{"type": "TestPart", "slots": [{"place": "x"}]}]}])",
       "bad.json: /A: TestPart.slots[0].place: expected an integer"},
      {R"([{"name": "A", "components": [{"type": "TestPart", "display": "templates/No.json"}]}])",
       "TestPart.display: templates/No.json: cannot read"},
      {R"([{"name": "A", "children": [{"template": "templates/No.json"}]}])",
       "bad.json: /A/GameObject: templates/No.json: cannot read"},
      {R"([{"name": "A", "children": [{"template": "templates/Loop.json"}]}])", "includes itself"},
      {R"([{"name": "A", "childern": []}])", "bad.json: /A: unknown key \"childern\""},
      {R"([{"name": "A", "transform": {"position": [1]}}])",
       "bad.json: /A: transform.position: expected [x, y, z]"},
      {R"([{"template": "templates/Part.json", "components": []}])",
       "\"components\" cannot be set on a template instance"},
      // Numbers beyond their field's range, which a cast would turn into infinity.
      {R"([{"name": "A", "components": [{"type": "TestPart", "speed": 3.5e38}]}])",
       "bad.json: /A: TestPart.speed: expected a number within the float range"},
      {R"([{"name": "A", "components": [{"type": "TestPart", "offset": [1, -1e39]}]}])",
       "TestPart.offset: expected a number within the float range"},
      {R"([{"name": "A", "transform": {"rotation": 1e300}}])",
       "bad.json: /A: transform.rotation: expected a number within the float range"},
      {R"([{"name": "A", "components": [{"type": "TestPart", "place": 2147483648}]}])",
       "TestPart.place: expected an integer in range"},
      // Values that make no sense below zero.
      {R"([{"name": "A", "components": [{"type": "TestPart", "speed": -0.5}]}])",
       "bad.json: /A: TestPart.speed: must not be negative, got -0.5"},
      {R"([{"name": "A", "components": [{"type": "TestPart", "ids": [1, -2]}]}])",
       "bad.json: /A: TestPart.ids[1]: must not be negative, got -2"},
  };
  for (const Case& c : cases) {
    const json document = {{"name", "Bad"}, {"objects", json::parse(c.objects)}};
    try {
      SceneFile::Build(world.world(), document, "bad.json");
      ADD_FAILURE() << "accepted: " << c.objects;
    } catch (const SceneFileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
    // The cases share one world, so anything left by a failed build would show here. The case with
    // R matters most, as a valid object precedes the bad one.
    EXPECT_EQ(world->objectCount(), 0u) << c.objects;
  }
  EXPECT_THROW(SceneFile::Load(world.world(), "scenes/Missing.json"), SceneFileError);
  EXPECT_THAT(journal, ::testing::IsEmpty());  // no hook ran for a failed build
}

TEST_F(SceneFiles, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
  GameObject& outside = world->CreateObject("outside");
  TestPart& outsidePart = outside.AddComponent<TestPart>();
  GameObject& a = world->CreateObject("a");
  TestPart& aPart = a.AddComponent<TestPart>();
  GameObject& b = world->CreateObject("b", &a.transform());
  b.transform().SetLocalPosition({1, 2, 0});
  b.SetActive(false);
  TestPart& bPart = b.AddComponent<TestPart>();
  // A second part of the same type on b means that a reference must be remapped to the matching
  // component; finding the first TestPart on the copied object would give the wrong one.
  TestPart& bSecond = b.AddComponent<TestPart>();
  aPart.uniqueId = 7;
  aPart.title = "copied";
  aPart.partner = bSecond;
  // One list mixes a target inside the cloned tree with one outside it, so the choice to remap is
  // made for each element.
  aPart.neighbours = {aPart, outsidePart};
  aPart.root = b.transform();
  bPart.partner = outsidePart;
  bPart.SetEnabled(false);

  GameObject& copy = world->Clone(a, nullptr);
  TestPart& copyA = *copy.GetComponent<TestPart>();
  GameObject& copyB = copy.transform().GetChild(0)->gameObject();
  ASSERT_EQ(copyB.components().size(), 2u);
  EXPECT_EQ(copyA.uniqueId, 7);
  EXPECT_EQ(copyA.title, "copied");
  EXPECT_EQ(copyA.partner.Get(), copyB.components()[1].get());
  ASSERT_EQ(copyA.neighbours.size(), 2u);
  EXPECT_EQ(copyA.neighbours[0].Get(), &copyA);
  EXPECT_EQ(copyA.neighbours[1].Get(), &outsidePart);
  EXPECT_EQ(copyA.root.Get(), &copyB.transform());
  EXPECT_EQ(copyB.GetComponent<TestPart>()->partner.Get(), &outsidePart);
  EXPECT_FALSE(copyB.GetComponent<TestPart>()->enabled());
  EXPECT_FALSE(copyB.activeSelf());
  EXPECT_EQ(copyB.transform().localPosition(), Vec3(1, 2, 0));
  // The copy's references are in place before its Awake runs, as they are for a loaded scene.
  EXPECT_TRUE(copyA.partnerSetAtAwake);
  EXPECT_EQ(aPart.partner.Get(), &bSecond);  // the source is untouched
}

// The position argument replaces that of the template's root; without it the second copy keeps the
// template's own (9, 9, 0).
TEST_F(SceneFiles, InstantiateMakesIndependentCopiesAndNeverThrows) {
  const ObjectTemplate part = ObjectTemplate::Load("templates/Part.json");
  GameObject& parent = world->CreateObject("parent");
  GameObject& first = world->Instantiate(part, &parent.transform(), {1, 0, 0});
  GameObject& second = world->Instantiate(part, &parent.transform());
  EXPECT_EQ(first.transform().localPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(second.transform().localPosition(), Vec3(9, 9, 0));
  EXPECT_EQ(first.GetComponent<TestPart>()->root.Get(), first.transform().Find("Label"));
  EXPECT_EQ(second.GetComponent<TestPart>()->root.Get(), second.transform().Find("Label"));
  EXPECT_EQ(ObjectTemplate::Load("templates/Part.json"), part);  // cached

  Log::ScopedCapture log;
  // FromJson accepts the unknown component type, and the error only appears on instantiation,
  // where it is logged once and an empty object named after the source, "code", is returned. A
  // document with no objects is refused by FromJson itself.
  const ObjectTemplate bad = ObjectTemplate::FromJson(
      json::parse(R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})"), "code");
  GameObject& placeholder = world->Instantiate(bad, nullptr);
  EXPECT_EQ(placeholder.name(), "code");
  EXPECT_TRUE(placeholder.components().empty());
  EXPECT_EQ(log.Count("unknown component type"), 1);
  EXPECT_THROW(ObjectTemplate::FromJson(json::parse(R"({"objects": []})"), "empty"),
               SceneFileError);
}

}  // namespace
}  // namespace Velmora::Platform::Testing
