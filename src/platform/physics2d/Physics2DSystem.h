// Physics2DSystem: the registry of live colliders and bodies, the broad phase, and the
// pair tracking behind Physics2D's step and queries. Internal to physics2d/: game code
// uses Physics2D.h and the components.
//
// Colliders register from OnEnable and leave from OnDisable. Each registered collider
// watches its transform, so a change marks just that collider stale; colliders under a
// Rigidbody2D ("moving") are refreshed every step, the others only when stale, and live
// in the StaticGrid. A step tests each moving collider against the grid cells its shape
// touches and against the other moving colliders.
//
// Pairs are kept sorted by their colliders' creation order, which fixes the order of the
// reports. Each pair remembers which of its two colliders has been told of the enter, so
// exits go exactly to those, once, however subscribers disable, destroy or re-enable
// colliders from inside a report.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics2d/Geometry2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/StaticGrid.h"

namespace Velmora::Platform {

class Collider2D;
class Rigidbody2D;
class Transform;
class World;

class Physics2DSystem {
 public:
  static Physics2DSystem& Instance();

  void Register(Collider2D& collider);
  // Reports the exit of every pair the collider is in, then forgets them.
  void Unregister(Collider2D& collider);
  void ShapeChanged(Collider2D& collider);
  void BodyEnabled(Rigidbody2D& body);
  void BodyDisabled(Rigidbody2D& body);

  Collider2D* OverlapPoint(Vec2 worldPoint, int layerMask);
  void OverlapPointAll(Vec2 worldPoint, std::vector<Collider2D*>& out, int layerMask);
  void Step();
  void Reset();
  const Physics2D::StepStats& stats() const { return stats_; }

 private:
  struct Record {
    Collider2D* collider = nullptr;  // null while the slot is free
    uint64_t creation = 0;
    uint64_t serial = 0;  // this registration; a re-enabled collider gets a new one
    World* world = nullptr;
    const Rigidbody2D* body = nullptr;  // the nearest enabled body above it, if any
    WorldShape shape;
    float z = 0;
    bool moving = false;
    bool stale = false;
    uint32_t visit = 0;
  };
  struct Pair {
    Collider2D* a;  // the one created first
    Collider2D* b;
    uint64_t creationA, serialA, creationB, serialB;
    bool trigger;
    bool alive;
    bool toldA, toldB;  // entered and not yet told of the exit
  };
  struct Overlap {
    uint32_t first, second;  // record slots, first created first
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  struct Event {
    uint32_t pair;
    EventKind kind;
  };

  static void OnTransformStale(Transform& transform);
  void MarkStale(uint32_t slot);
  void Update(uint32_t slot);
  void Refresh();
  void RebuildGrid();
  const Rigidbody2D* FindBody(const Transform& transform) const;
  bool Before(uint32_t slotA, uint32_t slotB) const;
  void FindOverlaps();
  void Merge();
  void Dispatch();
  void Close(Pair& pair);
  void Collect(Vec2 worldPoint, int layerMask);

  std::vector<Record> records_;
  std::vector<StaticGrid::Placement> placements_;  // by slot
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> moving_;  // slots in creation order
  std::vector<uint32_t> staleSlots_;
  std::vector<const Rigidbody2D*> bodies_;
  StaticGrid grid_;
  std::vector<Pair> pairs_;
  std::vector<Pair> nextPairs_;
  std::vector<Overlap> overlaps_;
  std::vector<Event> events_;
  std::vector<uint32_t> scratch_;
  std::vector<StaticGrid::Entry> entries_;
  Physics2D::StepStats stats_;
  uint64_t lastSerial_ = 0;
  uint32_t visitStamp_ = 0;
  int registered_ = 0;
  int delivering_ = 0;  // reports running; no step, no pair storage changes
};

}  // namespace Velmora::Platform
