// ParticlePool: every live particle of the process in one flat array, stepped in one pass.
//
// Particles live in fixed blocks of kBlockSize; an emitter claims one block when it plays
// and hands it back when its last particle has died. Blocks are reused, so once the pool
// has grown to the most bursts that ever ran at once, playing more bursts allocates
// nothing. Positions are in the emitter's local space: a burst follows its object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velmora::Platform {

struct Particle {
  float x = 0, y = 0;    // local position
  float vx = 0, vy = 0;  // local units per second
  float age = 0;         // seconds since emitted
  float life = 0;        // seconds it lives; 0 marks a free slot
  float size = 0;        // starting size, local units
};

class ParticlePool {
 public:
  static constexpr int kBlockSize = 64;
  static constexpr int kNoBlock = -1;

  static ParticlePool& Instance();

  // A cleared block for one emitter; grows the array only when every block is taken.
  int Claim();
  void Release(int block);

  // Ages and moves every particle of every claimed block. A block's gravity is added to
  // its particles' vy each second (y points up, so a fall is negative).
  void Step(float dt);

  Particle* block(int index) { return particles_.data() + static_cast<size_t>(index) * kBlockSize; }
  const Particle* block(int index) const {
    return particles_.data() + static_cast<size_t>(index) * kBlockSize;
  }
  void SetGravity(int index, float gravity) { blocks_[index].gravity = gravity; }
  // Particles still alive in a block after the last Step (or emission).
  int aliveIn(int index) const { return blocks_[index].alive; }
  void SetAlive(int index, int alive) { blocks_[index].alive = alive; }

  int blockCount() const { return static_cast<int>(blocks_.size()); }
  int claimedBlocks() const { return claimed_; }
  // How many times the particle array had to grow: stays put after warm-up.
  int growths() const { return growths_; }

  // Drops every block (tests, world swaps); emitters holding blocks must not outlive it.
  void Reset();
  // True while `index` names a claimed block (an emitter's block survives no Reset).
  bool holds(int index) const {
    return index >= 0 && index < blockCount() && blocks_[index].claimed;
  }

 private:
  struct Block {
    bool claimed = false;
    int alive = 0;
    float gravity = 0;
  };
  std::vector<Particle> particles_;
  std::vector<Block> blocks_;
  std::vector<int> free_;
  int claimed_ = 0;
  int growths_ = 0;
};

}  // namespace Velmora::Platform
