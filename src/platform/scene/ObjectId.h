// Identity of a scene object: the world it lives in, a slot index and the generation of that
// slot. A destroyed object's slot gets a new generation and every world gets a new serial
// number, so old ids read as dead, also those kept from an earlier world.
#pragma once

#include <cstdint>
#include <functional>

namespace Velmora::Platform {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live generation: the null id
  uint32_t world = 0;       // serial number of the world that made it

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

// True while the object with this id exists in the current world (it may be inactive,
// and it stays alive until the end of the frame in which it was destroyed).
bool IsAlive(ObjectId id);

}  // namespace Velmora::Platform

template <>
struct std::hash<Velmora::Platform::ObjectId> {
  size_t operator()(const Velmora::Platform::ObjectId& id) const noexcept {
    const uint64_t slot = (uint64_t(id.generation) << 32) | id.index;
    return std::hash<uint64_t>{}(slot ^ (uint64_t(id.world) * 0x9E3779B97F4A7C15ull));
  }
};
