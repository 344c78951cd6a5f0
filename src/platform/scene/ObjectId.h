// Identity of a scene object: a slot index and the generation of that slot.
// A destroyed object's slot gets a new generation, so old ids read as dead.
#pragma once

#include <cstdint>
#include <functional>

namespace Velmora::Platform {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live generation: the null id

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr uint64_t Key() const { return (uint64_t(generation) << 32) | index; }
};

// True while the object with this id exists in the current world (it may be inactive,
// and it stays alive until the end of the frame in which it was destroyed).
bool IsAlive(ObjectId id);

}  // namespace Velmora::Platform

template <>
struct std::hash<Velmora::Platform::ObjectId> {
  size_t operator()(const Velmora::Platform::ObjectId& id) const noexcept {
    return std::hash<uint64_t>{}(id.Key());
  }
};
