/*
 * Tracks enabled colliders in slot records, finds which overlap, and turns the change since the
 * last step into reports. Colliders under a body sit in moving_, and the others with a shape sit
 * in the grid; transform and field changes mark a record stale, and Refresh rebuilds it before a
 * step or query. Step refreshes, collects sorted overlaps, merges them with the sorted pairs of
 * the last step into events, and dispatches those. Subscribers can re-enter through Unregister or
 * Reset, so while delivering_ is above 0 pairs_ keeps its size and ended pairs are only flagged.
 */
#include "platform/physics2d/Physics2DSystem.h"

#include <algorithm>
#include <tuple>

#include "platform/Log.h"
#include "platform/StepPool.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {

namespace {

using Report = Callbacks<Collider2D&> Collider2D::*;

// The member pointer selects which of the receiver's callback lists is invoked.
void Deliver(Collider2D& to, Report which, Collider2D& other) {
  CallGuarded("Physics2D report failed", [&] { (to.*which).Invoke(other); });
}

bool InMask(int layer, int layerMask) {
  // The range check keeps the shift defined. With mask ~(1 << 2), layer 2 yields 0 and layer 3
  // yields 1.
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

}  // namespace

Physics2DSystem& Physics2DSystem::Instance() {
  static Physics2DSystem system;
  return system;
}

// ---- registration -----------------------------------------------------------

void Physics2DSystem::OnTransformStale(Transform& transform) {
  Physics2DSystem& system = Instance();
  for (const auto& component : transform.gameObject().components()) {
    auto* collider = dynamic_cast<Collider2D*>(component.get());
    if (collider && collider->physicsSlot_ >= 0) {
      system.MarkStale(static_cast<uint32_t>(collider->physicsSlot_));
    }
  }
}

void Physics2DSystem::MarkStale(uint32_t slot) {
  Record& r = records_[slot];
  // The flag keeps a collider that changes many times between refreshes to one list entry.
  if (r.stale) return;
  r.stale = true;
  staleSlots_.push_back(slot);
}

void Physics2DSystem::Register(Collider2D& collider) {
  if (collider.physicsSlot_ >= 0) return;
  Transform::SetStaleHook(&OnTransformStale);
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
    placements_.emplace_back();
  }
  Record& r = records_[slot];
  r.collider = &collider;
  r.creation = collider.creationIndex();
  // A fresh serial for each registration separates this stay from earlier ones: a collider
  // disabled and enabled again has the same creation index, but its old pairs do not match.
  r.serial = ++lastSerial_;
  r.world = &collider.gameObject().world();
  r.body = nullptr;
  r.moving = false;
  r.stale = false;
  collider.physicsSlot_ = static_cast<int32_t>(slot);
  collider.transform().AddWatcher();
  ++registered_;
  Update(slot);  // reads the world matrix, so the next change reports it stale
}

void Physics2DSystem::Unregister(Collider2D& collider) {
  if (collider.physicsSlot_ < 0) return;
  const uint32_t slot = static_cast<uint32_t>(collider.physicsSlot_);
  Record& r = records_[slot];
  // Copied before the slot is released, because pairs are matched by serial and not by slot.
  const uint64_t serial = r.serial;
  if (r.moving) {
    std::erase(moving_, slot);
  } else {
    grid_.Remove(slot, placements_[slot]);
  }
  collider.transform().RemoveWatcher();
  collider.physicsSlot_ = -1;
  r.collider = nullptr;
  r.body = nullptr;
  // The slot may still be listed in staleSlots_; the cleared flag makes Refresh skip that entry.
  r.stale = false;
  r.shape.points.clear();
  freeSlots_.push_back(slot);
  --registered_;

  // Gone from the queries first, so an exit subscriber no longer finds it.
  ++delivering_;
  // Indexed over pairs_ while subscribers run: a nested Unregister may close pairs but not resize
  // the list. Closing them here, before returning, keeps any living pair from pointing at a
  // collider that is gone.
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    if (p.alive && (p.serialA == serial || p.serialB == serial)) Close(p);
  }
  --delivering_;
}

void Physics2DSystem::ShapeChanged(Collider2D& collider) {
  if (collider.physicsSlot_ >= 0) MarkStale(static_cast<uint32_t>(collider.physicsSlot_));
}

void Physics2DSystem::BodyEnabled(Rigidbody2D& body) {
  if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
  // Colliders below may change between grid and moving list, so they are marked for Update to look
  // up their body again. Unregistered ones are ignored.
  for (Collider2D* c : body.gameObject().GetComponentsInChildren<Collider2D>(true)) ShapeChanged(*c);
}

void Physics2DSystem::BodyDisabled(Rigidbody2D& body) {
  std::erase(bodies_, &body);
  for (Collider2D* c : body.gameObject().GetComponentsInChildren<Collider2D>(true)) ShapeChanged(*c);
}

const Rigidbody2D* Physics2DSystem::FindBody(const Transform& transform) const {
  if (bodies_.empty()) return nullptr;
  // Walks upward from the object itself, so the nearest enclosing body wins over one further up.
  for (const Transform* t = &transform; t; t = t->parent()) {
    for (const Rigidbody2D* body : bodies_) {
      if (&body->transform() == t) return body;
    }
  }
  return nullptr;
}

// Orders by creation index, then by registration serial to settle ties; moving_, overlaps and
// pairs all use this order.
bool Physics2DSystem::Before(uint32_t slotA, uint32_t slotB) const {
  const Record& a = records_[slotA];
  const Record& b = records_[slotB];
  return std::tie(a.creation, a.serial) < std::tie(b.creation, b.serial);
}

// ---- refresh ------------------------------------------------------------------

void Physics2DSystem::Update(uint32_t slot) {
  Record& r = records_[slot];
  Collider2D& c = *r.collider;
  r.stale = false;
  c.BuildWorldShape(r.shape);
  r.z = c.transform().worldMatrix().zt;
  r.body = FindBody(c.transform());
  const bool moving = r.body != nullptr;
  // r.moving still holds the previous state here, which tells where the slot has to be taken out.
  if (r.moving) {
    if (!moving) std::erase(moving_, slot);
  } else {
    // Must come before the insert below, while placements_ still describes where the old bounds
    // were filed.
    grid_.Remove(slot, placements_[slot]);
  }
  if (moving) {
    if (!r.moving) {
      // Inserting at the sorted position keeps moving_ in creation order without sorting it again.
      auto at = std::lower_bound(moving_.begin(), moving_.end(), slot,
                                 [this](uint32_t x, uint32_t y) { return Before(x, y); });
      moving_.insert(at, slot);
    }
  } else if (r.shape.kind != WorldShape::Kind::Empty) {
    grid_.Insert(slot, r.shape.bounds, placements_[slot]);
  }
  r.moving = moving;
}

void Physics2DSystem::Refresh() {
  // Update never runs subscriber code, so the list cannot grow under the loop.
  for (uint32_t slot : staleSlots_) {
    // Entries can outlive their reason: the collider may have left, or Step may already have
    // updated it. The flag filters out both, and repeated slots too.
    if (records_[slot].collider && records_[slot].stale) Update(slot);
  }
  staleSlots_.clear();
  if (!grid_.fits()) RebuildGrid();
}

void Physics2DSystem::RebuildGrid() {
  entries_.clear();
  for (uint32_t slot = 0; slot < records_.size(); ++slot) {
    const Record& r = records_[slot];
    // Moving and empty colliders stay out of the grid; the former are reached through moving_.
    if (r.collider && !r.moving && r.shape.kind != WorldShape::Kind::Empty) {
      entries_.push_back({slot, r.shape.bounds});
    }
  }
  grid_.Rebuild(entries_, placements_);
}

// ---- queries ------------------------------------------------------------------

void Physics2DSystem::Collect(Vec2 worldPoint, int layerMask) {
  // Brings moved colliders up to date, so a query between steps sees current transforms.
  Refresh();
  scratch_.clear();
  World* world = &World::Current();
  auto consider = [&](uint32_t slot) {
    const Record& r = records_[slot];
    if (r.world != world || !InMask(r.collider->gameObject().layer(), layerMask)) return;
    if (ShapeContains(r.shape, worldPoint)) scratch_.push_back(slot);
  };
  // Three sources cover every candidate: grid cells at the point, the grid's separate large
  // entries, and the moving list.
  grid_.VisitRect(Rect{worldPoint.x, worldPoint.y, 0, 0}, consider);
  grid_.VisitLarge(consider);
  for (uint32_t slot : moving_) consider(slot);
  // Smallest z first, and at equal z the latest created, so the front is what OverlapPoint
  // returns.
  std::sort(scratch_.begin(), scratch_.end(), [this](uint32_t x, uint32_t y) {
    const Record& a = records_[x];
    const Record& b = records_[y];
    if (a.z != b.z) return a.z < b.z;
    return std::tie(a.creation, a.serial) > std::tie(b.creation, b.serial);
  });
}

Collider2D* Physics2DSystem::OverlapPoint(Vec2 worldPoint, int layerMask) {
  Collect(worldPoint, layerMask);
  return scratch_.empty() ? nullptr : records_[scratch_.front()].collider;
}

void Physics2DSystem::OverlapPointAll(Vec2 worldPoint, std::vector<Collider2D*>& out,
                                      int layerMask) {
  Collect(worldPoint, layerMask);
  out.clear();
  for (uint32_t slot : scratch_) out.push_back(records_[slot].collider);
}

// ---- step ---------------------------------------------------------------------

void Physics2DSystem::Step() {
  if (delivering_ > 0) {
    Log::Write("Physics2D::Step refused: called from inside an overlap report");
    return;
  }
  // Pairs that ended in or since the last step are dropped only now, when no delivery can hold a
  // reference. The order of the rest is kept, as Merge needs.
  std::erase_if(pairs_, [](const Pair& p) { return !p.alive; });
  // Moving colliders pick up field changes too, so they are rebuilt every step.
  scratch_ = moving_;
  // Runs over a copy because Update erases a slot from moving_ when its body is gone.
  for (uint32_t slot : scratch_) Update(slot);
  Refresh();

  stats_ = {};
  stats_.colliders = registered_;
  stats_.movingColliders = static_cast<int>(moving_.size());
  FindOverlaps();
  stats_.overlaps = static_cast<int>(overlaps_.size());
  Merge();
  Dispatch();
}

void Physics2DSystem::FindOverlaps() {
  overlaps_.clear();
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    const uint32_t m = moving_[i];
    const Record& rm = records_[m];
    // One stamp per moving collider: a neighbour met through several cells or chain segments is
    // tested once.
    const uint32_t stamp = ++visitStamp_;
    auto test = [&](uint32_t other) {
      Record& ro = records_[other];
      if (ro.visit == stamp) return;
      ro.visit = stamp;
      if (ro.world != rm.world) return;
      ++stats_.pairsTested;
      if (!ShapesOverlap(rm.shape, ro.shape)) return;
      // Stores the earlier-created collider first, which makes it side A of the pair and the first
      // to be told.
      overlaps_.push_back(Before(m, other) ? Overlap{m, other} : Overlap{other, m});
    };
    const WorldShape& s = rm.shape;
    if (s.kind == WorldShape::Kind::Chain) {
      const std::size_t n = s.points.size();
      // Walks the chain segment by segment, visiting less of the grid than its whole bounds would.
      // The k == 0 clause gives a one-point chain a single zero-length segment.
      for (std::size_t k = 0; k + 1 < n || k == 0; ++k) {
        const Vec2 a = s.points[k], b = s.points[std::min(k + 1, n - 1)];
        grid_.VisitSegment(a, b, s.radius, test);
      }
    } else if (s.kind != WorldShape::Kind::Empty) {
      grid_.VisitRect(s.bounds, test);
    }
    if (s.kind != WorldShape::Kind::Empty) grid_.VisitLarge(test);
    // Moving against moving: each pair once, never within one body.
    for (std::size_t j = i + 1; j < moving_.size(); ++j) {
      const uint32_t other = moving_[j];
      if (records_[other].body != rm.body) test(other);
    }
  }
  // Merge walks this list beside pairs_, so both must be sorted by the same four keys.
  std::sort(overlaps_.begin(), overlaps_.end(), [this](const Overlap& x, const Overlap& y) {
    const Record &x1 = records_[x.first], &x2 = records_[x.second];
    const Record &y1 = records_[y.first], &y2 = records_[y.second];
    return std::tie(x1.creation, x1.serial, x2.creation, x2.serial) <
           std::tie(y1.creation, y1.serial, y2.creation, y2.serial);
  });
}

// Walks old pairs and new overlaps like a sorted merge. With old pairs (1,2), (3,4) and overlaps
// (1,2), (2,5), the first match continues, (2,5) enters, and (3,4) exits, in that order.
void Physics2DSystem::Merge() {
  nextPairs_.clear();
  events_.clear();
  auto emit = [this](const Pair& p, EventKind kind) {
    // The index is the place the pair is about to take in nextPairs_, which becomes pairs_ after
    // the swap.
    events_.push_back({static_cast<uint32_t>(nextPairs_.size()), kind});
    nextPairs_.push_back(p);
  };
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < overlaps_.size()) {
    int order;  // <0: the old pair comes first (ended); >0: the overlap is new
    if (i == pairs_.size()) {
      order = 1;
    } else if (j == overlaps_.size()) {
      order = -1;
    } else {
      const Pair& p = pairs_[i];
      const Record &f = records_[overlaps_[j].first], &s = records_[overlaps_[j].second];
      const auto old = std::tie(p.creationA, p.serialA, p.creationB, p.serialB);
      const auto now = std::tie(f.creation, f.serial, s.creation, s.serial);
      order = old < now ? -1 : (now < old ? 1 : 0);
    }
    if (order < 0) {
      // An ended pair is carried along once more so that Dispatch can close it; the next Step then
      // erases it.
      emit(pairs_[i++], EventKind::Exit);
    } else if (order == 0) {
      const Pair& p = pairs_[i++];
      ++j;
      // The kind was stored at the enter, so switching isTrigger during an overlap changes
      // nothing. Continuing collisions have no stay report and are kept without an event.
      if (p.trigger) {
        emit(p, EventKind::Stay);
      } else {
        nextPairs_.push_back(p);
      }
    } else {
      const Record &f = records_[overlaps_[j].first], &s = records_[overlaps_[j].second];
      ++j;
      emit(Pair{f.collider, s.collider, f.creation, f.serial, s.creation, s.serial,
                f.collider->isTrigger || s.collider->isTrigger, true, false, false},
           EventKind::Enter);
    }
  }
  pairs_.swap(nextPairs_);
}

void Physics2DSystem::Dispatch() {
  ++delivering_;
  // Reset from a subscriber empties the list; pairs_ keeps its size meanwhile.
  for (std::size_t e = 0; e < events_.size(); ++e) {
    // Copied, since a subscriber that calls Reset clears events_ while this event is being
    // handled.
    const Event event = events_[e];
    Pair& p = pairs_[event.pair];
    if (!p.alive) continue;
    switch (event.kind) {
      case EventKind::Enter: {
        const Report enter = p.trigger ? &Collider2D::onTriggerEnter2D : &Collider2D::onCollisionEnter2D;
        if (!p.toldA) {
          // Set before the call, so that if A's subscriber disables B, Close already sends A its
          // exit. B was not told of the enter and hears neither report, because alive is then
          // false.
          p.toldA = true;
          Deliver(*p.a, enter, *p.b);
        }
        if (p.alive && !p.toldB) {
          p.toldB = true;
          Deliver(*p.b, enter, *p.a);
        }
        break;
      }
      case EventKind::Stay:
        if (p.toldA) Deliver(*p.a, &Collider2D::onTriggerStay2D, *p.b);
        if (p.alive && p.toldB) Deliver(*p.b, &Collider2D::onTriggerStay2D, *p.a);
        break;
      case EventKind::Exit:
        Close(p);
        break;
    }
  }
  events_.clear();
  --delivering_;
}

// Tells each side that was told of the enter, once. A subscriber that disables the other
// side meanwhile closes the pair from there; the flags keep that from repeating.
void Physics2DSystem::Close(Pair& p) {
  if (!p.alive) return;
  const Report exit = p.trigger ? &Collider2D::onTriggerExit2D : &Collider2D::onCollisionExit2D;
  if (p.toldA) {
    p.toldA = false;
    Deliver(*p.a, exit, *p.b);
  }
  // Read again after the first call, whose subscriber may have closed this pair already.
  if (p.alive && p.toldB) {
    p.toldB = false;
    Deliver(*p.b, exit, *p.a);
  }
  p.alive = false;
}

void Physics2DSystem::Reset() {
  for (Record& r : records_) {
    if (!r.collider) continue;
    // Clearing the slot makes a later Unregister of this collider return at once, without touching
    // the emptied records.
    r.collider->physicsSlot_ = -1;
    r.collider->transform().RemoveWatcher();
  }
  records_.clear();
  placements_.clear();
  freeSlots_.clear();
  moving_.clear();
  staleSlots_.clear();
  bodies_.clear();
  grid_.Rebuild({}, placements_);
  for (Pair& p : pairs_) p.alive = false;
  events_.clear();
  // During a delivery the dead pairs stay in place, since callers up the stack still refer to
  // them; the next Step erases them.
  if (delivering_ == 0) pairs_.clear();
  overlaps_.clear();
  stats_ = {};
  registered_ = 0;
}

}  // namespace Velmora::Platform
