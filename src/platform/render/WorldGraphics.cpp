#include "platform/render/WorldGraphics.h"

#include <typeinfo>
#include <unordered_map>

#include "platform/render/Graphic.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {

namespace {
// By the world's serial, which no later world reuses (an address may be). Left to the OS at
// exit: static worlds still remove their graphics while they are destroyed.
std::unordered_map<uint32_t, WorldGraphics>& Lists() {
  static auto* lists = new std::unordered_map<uint32_t, WorldGraphics>();
  return *lists;
}
// Shared by all lists, so a list that was erased and later made again for the same world does not
// repeat a version a caller has kept. It is raised before use, which leaves 0 to the empty lists.
uint64_t lastVersion = 0;
}  // namespace

const WorldGraphics& WorldGraphics::Of(const World& world) {
  static const WorldGraphics none;
  const auto& lists = Lists();
  const auto it = lists.find(world.serial());
  return it == lists.end() ? none : it->second;
}

WorldGraphics& WorldGraphics::Of(World& world) {
  static WorldGraphics none;  // stays empty: nothing is added through it
  auto& lists = Lists();
  const auto it = lists.find(world.serial());
  return it == lists.end() ? none : it->second;
}

void WorldGraphics::Sleep(Entry& entry) {
  // The static initialiser installs the hook once, at the first sleep.
  static const bool hooked = (Transform::SetScaleHook(&WorldGraphics::Wake), true);
  (void)hooked;
  entry.asleep = true;
  entry.transform->WatchScale();
}

// Graphics on one object share its transform, so all listed ones are woken. Unlisted ones have no
// valid slot and are skipped.
void WorldGraphics::Wake(Transform& transform) {
  for (const auto& component : transform.gameObject().components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (!graphic || graphic->drawSlot_ == Graphic::kNotListed) continue;
    auto& lists = Lists();
    if (const auto it = lists.find(graphic->drawWorld_); it != lists.end()) {
      it->second.entries_[graphic->drawSlot_].asleep = false;
    }
  }
}

void WorldGraphics::Add(Graphic& graphic) {
  if (graphic.drawSlot_ != Graphic::kNotListed) return;
  GameObject& object = graphic.gameObject();
  WorldGraphics& list = Lists()[object.world().serial()];
  graphic.drawWorld_ = object.world().serial();
  graphic.drawSlot_ = static_cast<uint32_t>(list.entries_.size());
  // The type must match exactly; a class derived from SpriteRenderer gets a null sprite here.
  SpriteRenderer* sprite =
      typeid(graphic) == typeid(SpriteRenderer) ? static_cast<SpriteRenderer*>(&graphic) : nullptr;
  list.entries_.push_back({&graphic, sprite, &object.transform(), &object,
                           graphic.creationIndex(), graphic.sortingOrder, object.layer(), true,
                           false});
  list.version_ = ++lastVersion;
}

void WorldGraphics::Remove(Graphic& graphic) {
  if (graphic.drawSlot_ == Graphic::kNotListed) return;
  auto& lists = Lists();
  const auto it = lists.find(graphic.drawWorld_);
  if (it != lists.end()) {
    std::vector<Entry>& entries = it->second.entries_;
    const uint32_t slot = graphic.drawSlot_;
    if (slot + 1 != entries.size()) {
      entries[slot] = entries.back();
      entries[slot].graphic->drawSlot_ = slot;
    }
    entries.pop_back();
    it->second.version_ = ++lastVersion;
    // An emptied list stays until its world goes (Forget): a world whose only graphic is
    // hidden and shown again reuses it instead of allocating it anew.
  }
  graphic.drawSlot_ = Graphic::kNotListed;
}

void WorldGraphics::Forget(const World& world) { Lists().erase(world.serial()); }

}  // namespace Velmora::Platform
