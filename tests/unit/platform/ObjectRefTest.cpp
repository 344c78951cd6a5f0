/*
 * Checks that references to objects and components read as empty once their target is gone,
 * instead of handing back a stale pointer. Targets go in three ways: at the end of the frame, at
 * once, or together with their world. Ids carry a slot index and a generation, and the tests set
 * up reused slots on purpose to show that an old id does not match the new occupant. The last
 * tests cover what builds on this: asserts on dereferencing, and callbacks that stop with their
 * listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/Callbacks.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora::Platform::Testing {
namespace {

using ObjectRefs = SceneTest;

class Base : public Component {};
class Derived : public Base {};

TEST_F(ObjectRefs, ValidUntilEndOfFrameOfDestroyThenEmpty) {
  GameObject& object = world->CreateObject("object");
  Derived& component = object.AddComponent<Derived>();
  ObjectRef<GameObject> objectRef = object;
  ObjectRef<Derived> componentRef = component;
  ObjectRef<Transform> transformRef = object.transform();

  world->Destroy(object);
  // A round of updates between the request and the end of the frame shows that the pending
  // destruction is not carried out early.
  world->RunStartsAndUpdates();
  EXPECT_EQ(objectRef.Get(), &object);
  EXPECT_EQ(componentRef.Get(), &component);
  EXPECT_TRUE(IsAlive(object.id()));

  // The object takes its component and its transform with it, so all three references turn empty
  // together.
  world->EndOfFrame();
  EXPECT_EQ(objectRef.Get(), nullptr);
  EXPECT_EQ(componentRef.Get(), nullptr);
  EXPECT_EQ(transformRef.Get(), nullptr);
  EXPECT_FALSE(componentRef);
  EXPECT_TRUE(componentRef == nullptr);
  EXPECT_FALSE(IsAlive(objectRef.id()));
}

TEST_F(ObjectRefs, ReusedSlotDoesNotReviveOldReference) {
  GameObject& first = world->CreateObject("first");
  const ObjectId oldId = first.id();
  ObjectRef<GameObject> old = first;
  world->DestroyImmediate(first);
  GameObject& second = world->CreateObject("second");
  // This is the premise of the test: if the slot were not reused, the checks below would prove
  // nothing, hence an assert that stops here.
  ASSERT_EQ(second.id().index, oldId.index);  // the slot is reused...
  EXPECT_NE(second.id().generation, oldId.generation);
  EXPECT_EQ(old.Get(), nullptr);  // ...but the old reference stays empty
  EXPECT_EQ(world->Resolve(oldId), nullptr);
  EXPECT_EQ(world->Resolve(second.id()), &second);
}

TEST_F(ObjectRefs, EmptyConversionAndEquality) {
  ObjectRef<Base> empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.Get(), nullptr);
  EXPECT_TRUE(empty == nullptr);

  GameObject& object = world->CreateObject("object");
  Derived& derived = object.AddComponent<Derived>();
  ObjectRef<Derived> d = derived;
  ObjectRef<Base> b = d;
  ObjectRef<Component> c = d;
  EXPECT_EQ(b.Get(), &derived);
  EXPECT_EQ(c->gameObject().name(), "object");
  // One side was converted from a Derived reference and the other built from a pointer; they are
  // equal because they have the same target.
  EXPECT_TRUE(b == ObjectRef<Base>(&derived));
  EXPECT_FALSE(b == empty);
  EXPECT_EQ(&*d, &derived);
}

// A reference kept past its world (an earlier test's world, the previous game) must not
// hand out the old pointer, even when the new world has a live object in the same slot
// with the same generation.
TEST_F(ObjectRefs, ReferenceFromAnEarlierWorldReadsAsDead) {
  ObjectRef<Derived> kept;
  ObjectId keptId;
  {
    ScopedWorld earlier;
    GameObject& object = earlier->CreateObject("object");
    kept = object.AddComponent<Derived>();
    keptId = object.id();
    EXPECT_TRUE(kept);
  }
  ScopedWorld later;
  GameObject& successor = later->CreateObject("successor");
  successor.AddComponent<Derived>();
  // Index and generation both match here and yet the ids must differ, so an id has to hold
  // something more that tells one world from another.
  ASSERT_EQ(successor.id().index, keptId.index);
  ASSERT_EQ(successor.id().generation, keptId.generation);
  EXPECT_NE(successor.id(), keptId);
  EXPECT_EQ(kept.Get(), nullptr);
  EXPECT_FALSE(IsAlive(keptId));
  EXPECT_EQ(later->Resolve(keptId), nullptr);
  EXPECT_EQ(later->Resolve(successor.id()), &successor);
}

TEST_F(ObjectRefs, UsingAnEmptyOrDeadReferenceAsserts) {
  if (!kAssertsEnabled) GTEST_SKIP() << "asserts are off in this build";
  // In this style the child process runs the test again from its start up to the statement that
  // should die, rather than only forking at that point.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ObjectRef<Derived> empty;
  EXPECT_DEATH(empty->gameObject(), "ObjectRef used while empty or dead");
  GameObject& object = world->CreateObject("object");
  ObjectRef<Derived> dead = object.AddComponent<Derived>();
  world->DestroyImmediate(object);
  EXPECT_DEATH((*dead).gameObject(), "ObjectRef used while empty or dead");
}

// Records what reaches it, into a log the test owns, so calls after its death would show.
class Listener : public Component {
 public:
  // Must be set before the first call, since Heard uses it without a check.
  std::vector<std::string>* log = nullptr;
  void Heard(const std::string& word, int& times) {
    log->push_back(word);
    ++times;  // the list's own argument, not a copy
  }
};

TEST_F(ObjectRefs, WhileAliveListenerCallsUntilItsTargetIsGoneThenNothing) {
  std::vector<std::string> log;
  Callbacks<const std::string&, int&> list;
  GameObject& object = world->CreateObject("listener");
  Listener& listener = object.AddComponent<Listener>();
  listener.log = &log;
  // The test never calls Remove: the wrapper itself has to turn calls into nothing once the
  // listener is gone.
  list.Add(WhileAlive<&Listener::Heard>(listener));

  int times = 0;
  list.Invoke("alive", times);
  world->Destroy(object);
  // Destroy takes effect at the end of the frame, so the listener still hears this one. That makes
  // two calls heard and times equal to 2, with the third call leaving both log and count alone.
  list.Invoke("destroyed this frame", times);
  world->EndOfFrame();
  list.Invoke("gone", times);

  EXPECT_EQ(log, (std::vector<std::string>{"alive", "destroyed this frame"}));
  EXPECT_EQ(times, 2);
}

}  // namespace
}  // namespace Velmora::Platform::Testing
