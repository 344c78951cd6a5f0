// Shared by the 2D physics tests: a fresh world and physics state per test, and helpers
// that place objects and colliders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora::Platform::Testing {

struct Place {
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
};

class Physics2DTest : public ::testing::Test {
 protected:
  Physics2DTest() { Physics2D::Reset(); }
  ~Physics2DTest() override { Physics2D::Reset(); }

  GameObject& Object(const std::string& name, Place place = {}, Transform* parent = nullptr) {
    GameObject& o = world->CreateObject(name, parent);
    o.transform().SetLocalPosition(Vec3(place.position));
    o.transform().SetLocalRotation(place.rotation);
    o.transform().SetLocalScale({place.scale.x, place.scale.y, 1});
    return o;
  }
  CircleCollider2D& Circle(const std::string& name, Vec2 at, float radius) {
    auto& c = Object(name, {at}).AddComponent<CircleCollider2D>();
    c.radius = radius;
    c.ShapeChanged();
    return c;
  }
  // A trigger segment on an object with a body, as the game's dragged line.
  EdgeCollider2D& Sensor(const std::string& name, Vec2 from, Vec2 to) {
    GameObject& o = Object(name);
    o.AddComponent<Rigidbody2D>();
    auto& e = o.AddComponent<EdgeCollider2D>();
    e.isTrigger = true;
    e.SetPoints({from, to});
    return e;
  }

  ScopedWorld world;
};

// Records every report a collider receives as "<receiver> <kind>:<other>".
class ReportLog {
 public:
  void Watch(Collider2D& c) {
    const std::string self = c.gameObject().name();
    auto note = [this, self](const char* kind) {
      return [this, self, kind](Collider2D& other) {
        lines.push_back(self + " " + kind + ":" + other.gameObject().name());
      };
    };
    c.onTriggerEnter2D.Add(note("enter"));
    c.onTriggerStay2D.Add(note("stay"));
    c.onTriggerExit2D.Add(note("exit"));
    c.onCollisionEnter2D.Add(note("hit"));
    c.onCollisionExit2D.Add(note("leave"));
  }
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }
  std::vector<std::string> lines;
};

}  // namespace Velmora::Platform::Testing
