/*
 * Keeps particles in one vector cut into fixed-size blocks that emitters address by index. Claim
 * takes a block from the free list or grows the arrays, Step moves what lives in it, and Release
 * puts it back on the list. Growth can move the array, so a pointer from block() is good only
 * until a Claim that grows or a Reset.
 */
#include "platform/particles/ParticlePool.h"

#include <algorithm>

namespace Velmora::Platform {

ParticlePool& ParticlePool::Instance() {
  static ParticlePool pool;
  return pool;
}

int ParticlePool::Claim() {
  int index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<int>(blocks_.size());
    blocks_.emplace_back();
    // Doubling keeps warm-up short; the free list is sized with it so Release never grows.
    if (particles_.capacity() < blocks_.size() * kBlockSize) ++growths_;
    particles_.resize(blocks_.size() * kBlockSize);
    free_.reserve(blocks_.capacity());
  }
  blocks_[index] = Block{true, 0, 0};
  std::fill_n(block(index), kBlockSize, Particle{});
  ++claimed_;
  return index;
}

void ParticlePool::Release(int index) {
  // A stale or repeated index is ignored, so one block cannot enter the free list twice.
  if (index < 0 || index >= blockCount() || !blocks_[index].claimed) return;
  blocks_[index].claimed = false;
  blocks_[index].alive = 0;
  free_.push_back(index);
  --claimed_;
}

void ParticlePool::Step(float dt) {
  const size_t blocks = blocks_.size();
  for (size_t b = 0; b < blocks; ++b) {
    Block& meta = blocks_[b];
    if (!meta.claimed || meta.alive == 0) continue;
    Particle* p = particles_.data() + b * kBlockSize;
    const float g = meta.gravity * dt;
    int alive = 0;
    for (int i = 0; i < kBlockSize; ++i, ++p) {
      if (p->life <= 0) continue;
      p->age += dt;
      // Zero life frees the slot and leaves it uncounted, so alive reaches 0 with the last expiry.
      if (p->age >= p->life) {
        p->life = 0;
        continue;
      }
      p->vy += g;
      p->x += p->vx * dt;
      p->y += p->vy * dt;
      ++alive;
    }
    meta.alive = alive;
  }
}

void ParticlePool::Reset() {
  particles_.clear();
  blocks_.clear();
  free_.clear();
  claimed_ = 0;
}

}  // namespace Velmora::Platform
