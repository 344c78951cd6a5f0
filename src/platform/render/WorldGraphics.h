// WorldGraphics: each world's active and enabled graphics, kept by the graphics themselves
// (Graphic's OnEnable and OnDisable) in one dense list per world.
//
// The renderer walks this list every frame instead of asking the world for its graphics,
// so a frame reads contiguous entries, knows which are sprites without a virtual call, and
// touches a graphic's own memory only when it needs its fields. The list's order is not the
// drawing order (a removal moves the last entry into the gap); `version` changes whenever
// an entry comes or goes, so a caller can keep work derived from the list until then.
//
// A sprite whose own scale has a zero axis covers nothing until that scale changes, however
// its ancestors move: the renderer puts its entry asleep and skips it without reading the
// sprite or its transform; the transform's scale hook wakes it.
#pragma once

#include <cstdint>
#include <vector>

namespace Velmora::Platform {

class GameObject;
class Graphic;
class SpriteRenderer;
class Transform;
class World;

class WorldGraphics {
 public:
  struct Entry {
    Graphic* graphic;
    SpriteRenderer* sprite;  // the same graphic when it is exactly a SpriteRenderer
    Transform* transform;    // its object's
    GameObject* object;
    uint64_t creation;       // its creation index
    // Kept by the renderer: the sortingOrder and layer last read, whether last frame read
    // the graphic's own fields, and whether it is asleep.
    int order;
    int layer;
    bool shown;
    bool asleep;
  };

  // The list of `world` (empty when it has no active graphic).
  static const WorldGraphics& Of(const World& world);
  // Puts `entry` asleep until its transform's local scale is written.
  static void Sleep(Entry& entry);

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<Entry>& entries() { return entries_; }
  static WorldGraphics& Of(World& world);
  uint64_t version() const { return version_; }

  // Called by Graphic only.
  static void Add(Graphic& graphic);
  static void Remove(Graphic& graphic);
  // Drops the list of a world that is going away (World only).
  static void Forget(const World& world);

 private:
  static void Wake(Transform& transform);

  std::vector<Entry> entries_;
  uint64_t version_ = 0;  // from one counter for every world: never seen twice
};

}  // namespace Velmora::Platform
