/*
 * Checks when components get their hooks and how a world finds objects and components, by building
 * small hierarchies and reading the journal that Recorder components write. Take empties the
 * journal as it returns it, so an expectation covers only what happened since the previous Take,
 * and a bare Take throws setup hooks away. Frame runs one whole frame, while creation, activation
 * and reparenting are checked with no frame in between. Components defined here act from inside
 * Update or vary which hooks they have, to show the effect of changes in mid-frame and of
 * inheritance.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora::Platform::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SceneLifecycle = SceneTest;

TEST_F(SceneLifecycle, HooksRunPerComponentInCreationOrder) {
  GameObject& first = world->CreateObject("first");
  first.AddComponent<Recorder>("a");
  first.AddComponent<Recorder>("b");
  GameObject& second = world->CreateObject("second");
  second.AddComponent<Recorder>("c");
  // No frame has run yet: on an active object, Awake and OnEnable run inside AddComponent itself,
  // so b is not even created when a gets both.
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake",
                                  "c.OnEnable"));

  // The frame works in passes over all components: every Start comes before the first Update, and
  // every Update before the first LateUpdate. The second frame shows that Start is not repeated.
  Frame();
  EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "c.Start", "a.Update", "b.Update",
                                  "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update", "c.Update", "a.LateUpdate",
                                  "b.LateUpdate", "c.LateUpdate"));
}

TEST_F(SceneLifecycle, InactiveObjectAwakesOnFirstActivationAndStartsOnce) {
  GameObject& parent = world->CreateObject("parent");
  parent.SetActive(false);
  // The child keeps its own active flag; only the parent makes it inactive in the hierarchy, which
  // is why activeSelf and activeInHierarchy differ below.
  GameObject& child = world->CreateObject("child", &parent.transform());
  parent.AddComponent<Recorder>("p");
  child.AddComponent<Recorder>("c");
  Frame();
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());

  // Activation delivers the postponed Awake and OnEnable before SetActive returns, parent before
  // child.
  parent.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"));
  // Uses up the one Start of both recorders and discards it, so that a second Start after the
  // reactivation below would show up as an extra entry.
  Frame();
  Take();

  parent.SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable"));
  Frame();
  EXPECT_THAT(Take(), IsEmpty());

  parent.SetActive(true);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("p.OnEnable", "c.OnEnable", "p.Update", "c.Update",
                                  "p.LateUpdate", "c.LateUpdate"));
}

TEST_F(SceneLifecycle, ChildInactiveItselfStaysAsleepWhenParentActivates) {
  GameObject& parent = world->CreateObject("parent");
  GameObject& child = world->CreateObject("child", &parent.transform());
  // Must come before AddComponent: on an active child the recorder would wake up at once and the
  // later Awake could not be observed.
  child.SetActive(false);
  child.AddComponent<Recorder>("c");
  parent.SetActive(false);
  // Switching the parent off and on does not touch the child's own flag, so the child stays
  // inactive and its recorder still has not had its Awake.
  parent.SetActive(true);
  EXPECT_THAT(Take(), IsEmpty());
  child.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable"));
}

TEST_F(SceneLifecycle, DisabledComponentWaitsForItsStartUntilEnabled) {
  GameObject& object = world->CreateObject("object");
  Recorder& r = object.AddComponent<Recorder>("r");
  // Awake and OnEnable have already run inside AddComponent, but no frame has, so Start is still
  // owed when the component is disabled.
  r.SetEnabled(false);
  Take();
  Frame();
  Frame();
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FALSE(r.isActiveAndEnabled());

  r.SetEnabled(true);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
  // Both hooks run at once, even within the same gap between frames, but Start was delivered in
  // the frame before and does not return.
  r.SetEnabled(false);
  r.SetEnabled(true);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"));
}

TEST_F(SceneLifecycle, ReparentingUnderInactiveParentDisables) {
  GameObject& hidden = world->CreateObject("hidden");
  hidden.SetActive(false);
  GameObject& object = world->CreateObject("object");
  object.AddComponent<Recorder>("r");
  Take();
  // Reparenting changes the active state in the hierarchy just as SetActive would, and the hooks
  // run before SetParent returns. Moving back to the root enables the recorder again without a
  // second Awake.
  object.transform().SetParent(&hidden.transform());
  EXPECT_THAT(Take(), ElementsAre("r.OnDisable"));
  object.transform().SetParent(nullptr);
  EXPECT_THAT(Take(), ElementsAre("r.OnEnable"));
}

// Adds a recorder to its object during Update, once.
class Spawner : public Component {
 public:
  bool spawned = false;
  void Update() override {
    // Awake and OnEnable of the new recorder run inside this call, in the middle of the Update
    // pass. Without the flag each frame would add one more.
    if (!spawned) gameObject().AddComponent<Recorder>("late");
    spawned = true;
  }
};

TEST_F(SceneLifecycle, ComponentAddedDuringUpdateFirstRunsNextFrame) {
  GameObject& object = world->CreateObject("object");
  object.AddComponent<Spawner>();
  Frame();
  // The LateUpdate pass of this same frame came after the recorder was added, yet skipped it: a
  // component gets no per-frame hook before its Start.
  EXPECT_THAT(Take(), ElementsAre("late.Awake", "late.OnEnable"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

// Destroys a target during its Update and checks its reference across the frame.
class Destroyer : public Component {
 public:
  ObjectRef<GameObject> target;
  bool validAfterDestroy = false;
  void Update() override {
    // Update runs every frame, and the reference turns false once its object is gone, so this also
    // keeps later frames from dereferencing an empty target.
    if (!target) return;
    world().Destroy(*target);
    // Read straight after Destroy, within the same Update, to record that the object is only
    // marked and still reachable.
    validAfterDestroy = bool(target);
  }
  World& world() { return gameObject().world(); }
};

TEST_F(SceneLifecycle, DestroyTakesEffectAtEndOfFrameWithChildren) {
  // Created before the victim so that its Update, and with it the Destroy, comes first; v.Update
  // in the journal then proves that a marked object still runs.
  GameObject& killer = world->CreateObject("killer");
  Destroyer& destroyer = killer.AddComponent<Destroyer>();
  GameObject& victim = world->CreateObject("victim");
  victim.AddComponent<Recorder>("v");
  GameObject& child = world->CreateObject("child", &victim.transform());
  child.AddComponent<Recorder>("c");
  destroyer.target = victim;
  ObjectRef<GameObject> childRef = child;
  Take();

  Frame();
  EXPECT_TRUE(destroyer.validAfterDestroy);
  // The victim still updates in the frame of its Destroy; the hooks come at its end.
  EXPECT_THAT(Take(), ElementsAre("v.Start", "c.Start", "v.Update", "c.Update", "v.LateUpdate",
                                  "c.LateUpdate", "v.OnDisable", "c.OnDisable", "v.OnDestroy",
                                  "c.OnDestroy"));
  // References to removed objects test false instead of dangling, for the child as well, though
  // Destroy was called only on its parent. The one object left is the killer.
  EXPECT_FALSE(destroyer.target);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(world->objectCount(), 1u);
  EXPECT_EQ(world->Find("victim"), nullptr);
}

TEST_F(SceneLifecycle, NeverActivatedObjectGetsNoHooksWhenDestroyed) {
  GameObject& object = world->CreateObject("object");
  object.SetActive(false);
  object.AddComponent<Recorder>("r");
  // OnDisable and OnDestroy answer an earlier OnEnable and Awake; this recorder had neither, so it
  // goes silently.
  world->DestroyImmediate(object);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(SceneLifecycle, DelayedDestroyCountsScaledTime) {
  GameObject& object = world->CreateObject("object");
  ObjectRef<GameObject> ref = object;
  // The delay is given before the time scale changes, and the countdown still follows the new
  // scale: 0.5 / (0.1 × 0.5) = 10 frames, where unscaled time would take 5.
  world->Destroy(object, 0.5f);
  Time::SetTimeScale(0.5f);
  int frames = 0;
  // The limit of 100 ends the test with a failure instead of a hang if the object is never
  // destroyed.
  while (ref && frames < 100) {
    Frame(0.1f);
    ++frames;
  }
  EXPECT_EQ(frames, 10);  // 0.05 scaled seconds a frame
}

TEST_F(SceneLifecycle, WorldDestructorRunsDisableAndDestroy) {
  Journal seen;
  // The destructor of the local world writes its hooks here, so the journal is declared outside
  // the block and outlives that world.
  Recorder::defaultJournal = &seen;
  {
    World local;
    GameObject& object = local.CreateObject("object");
    object.AddComponent<Recorder>("r");
  }
  EXPECT_THAT(seen, ElementsAre("r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"));
  // The local journal dies with this test, so the static pointer must not keep its address.
  Recorder::defaultJournal = &journal;
}

class Marker : public Component {};
class SpecialMarker : public Marker {};

TEST_F(SceneLifecycle, ForEachVisitsActiveComponentsOfTypeAndSubtypes) {
  GameObject& a = world->CreateObject("a");
  Marker& plain = a.AddComponent<Marker>();
  GameObject& b = world->CreateObject("b");
  SpecialMarker& special = b.AddComponent<SpecialMarker>();
  b.AddComponent<Recorder>("r");
  GameObject& c = world->CreateObject("c");
  Marker& disabled = c.AddComponent<Marker>();
  // Leaves one marker that the plain query must skip and the query with includeInactive must find.
  disabled.SetEnabled(false);

  std::vector<Marker*> seen;
  world->ForEach<Marker>([&](Marker& m) { seen.push_back(&m); });
  EXPECT_THAT(seen, ElementsAre(&plain, &special));

  // Destroy only marks the object; the frame is needed for its marker to drop out of the query.
  world->Destroy(a);
  Frame();
  seen.clear();
  world->ForEach<Marker>([&](Marker& m) { seen.push_back(&m); }, /*includeInactive=*/true);
  // The disabled marker comes first although its object was created after the one with the special
  // marker, so callers cannot rely on creation order across types.
  EXPECT_THAT(seen, ElementsAre(&disabled, &special));  // grouped by concrete type
}

TEST_F(SceneLifecycle, FindByPathAndByName) {
  GameObject& body = world->CreateObject("Body");
  GameObject& head = world->CreateObject("Head", &body.transform());
  GameObject& part = world->CreateObject("3", &head.transform());
  GameObject& other = world->CreateObject("3");  // a root with the same name
  // A leading slash ties the path to a root: /Head finds nothing below because Head is a child.
  // Without the slash, a bare name also finds nested objects.
  EXPECT_EQ(world->Find("/Body/Head/3"), &part);
  EXPECT_EQ(world->Find("Body/Head/3"), &part);
  EXPECT_EQ(world->Find("3"), &other);  // roots first
  EXPECT_EQ(world->Find("Head"), &head);
  EXPECT_EQ(world->Find("/Head"), nullptr);
  EXPECT_EQ(world->Find("/Body/Nope"), nullptr);
  EXPECT_EQ(part.Path(), "/Body/Head/3");
}

TEST_F(SceneLifecycle, ComponentQueries) {
  GameObject& root = world->CreateObject("root");
  GameObject& a = world->CreateObject("a", &root.transform());
  GameObject& a1 = world->CreateObject("a1", &a.transform());
  GameObject& b = world->CreateObject("b", &root.transform());
  Recorder& ra1 = a1.AddComponent<Recorder>("a1");
  Recorder& rb = b.AddComponent<Recorder>("b");
  Recorder& rb2 = b.AddComponent<Recorder>("b2");
  EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(b.GetComponent<Recorder>(), &rb);
  EXPECT_THAT(b.GetComponents<Recorder>(), ElementsAre(&rb, &rb2));
  // The search goes depth first: a1 lies two levels down but belongs to the first child, so it is
  // found before b.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &ra1);
  EXPECT_THAT(root.GetComponentsInChildren<Recorder>(), ElementsAre(&ra1, &rb, &rb2));
  // The search upwards starts at the object itself, not at its parent.
  EXPECT_EQ(a1.GetComponentInParent<Recorder>(), &ra1);
  a.SetActive(false);
  // With a inactive, a1 is inactive in the hierarchy and is passed over unless the caller asks for
  // inactive ones.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &rb);
  EXPECT_THAT(root.GetComponentsInChildren<Recorder>(true), ElementsAre(&ra1, &rb, &rb2));
}


// Per-frame hooks reach every type that has them, however it got them: its own override,
// one inherited from a registered base, or a subclass written without the macro.
class LateOnly : public Component {
 public:
  VELMORA_COMPONENT(LateOnly)
  void LateUpdate() override { Recorder::defaultJournal->push_back("late.LateUpdate"); }
};
class Quiet : public Component {
 public:
  VELMORA_COMPONENT(Quiet)
  void Start() override { Recorder::defaultJournal->push_back("quiet.Start"); }
};
// Gets Start from its registered base and adds an Update that the base lacks, so treating it as a
// plain Quiet would lose sub.Update.
class QuietWithUpdate : public Quiet {
 public:
  void Update() override { Recorder::defaultJournal->push_back("sub.Update"); }
};
class InheritsRecorder : public Recorder {
 public:
  VELMORA_COMPONENT(InheritsRecorder)
  InheritsRecorder() : Recorder("inherited") {}
};

TEST_F(SceneLifecycle, FrameHooksReachEveryTypeThatHasThem) {
  GameObject& object = world->CreateObject("object");
  object.AddComponent<Quiet>();
  object.AddComponent<Recorder>("r");
  object.AddComponent<LateOnly>();
  object.AddComponent<QuietWithUpdate>();
  object.AddComponent<InheritsRecorder>();
  Take();
  Frame();
  // The second quiet.Start comes from QuietWithUpdate. Within a pass the order is that of
  // attachment, whatever the type.
  EXPECT_THAT(Take(), ElementsAre("quiet.Start", "r.Start", "quiet.Start", "inherited.Start",
                                  "r.Update", "sub.Update", "inherited.Update", "r.LateUpdate",
                                  "late.LateUpdate", "inherited.LateUpdate"));

  // Destroyed ones drop out of both passes; the rest keep their order.
  GameObject& other = world->CreateObject("other");
  other.AddComponent<LateOnly>();
  object.AddComponent<Recorder>("r2");
  world->Destroy(other);
  // Removes the other object at its end and uses up the Start of r2, which the following Take
  // discards, so the last frame shows only the steady passes.
  Frame();
  Take();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("r.Update", "sub.Update", "inherited.Update", "r2.Update",
                                  "r.LateUpdate", "late.LateUpdate", "inherited.LateUpdate",
                                  "r2.LateUpdate"));
}

}  // namespace
}  // namespace Velmora::Platform::Testing
