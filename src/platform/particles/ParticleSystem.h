// ParticleSystem: a burst of small sprites thrown out from its object, which shrink and
// fade as they age. Play() emits `burstCount` particles at once into a block of the shared
// ParticlePool; the pool moves them, and Draw puts them all in the frame's DrawList one
// after another with one texture, so a burst (and neighbouring bursts of the same picture)
// is a single batch. With `drawsInWorld` false it is a UI graphic drawn by its canvas.
#pragma once

#include <cstdint>

#include "platform/particles/ParticlePool.h"
#include "platform/render/Graphic.h"
#include "platform/render/Sprite.h"

namespace Velmora::Platform {

class ParticleSystem : public Graphic {
  VELMORA_COMPONENT(ParticleSystem)

 public:
  ParticleSystem() { raycastTarget = false; }  // a burst never takes a tap

  Sprite sprite;             // empty: plain squares of `color`
  int burstCount = 24;       // at most ParticlePool::kBlockSize
  float minLifetime = 0.6f;  // seconds
  float maxLifetime = 1.2f;
  float minSpeed = 150;  // local units per second
  float maxSpeed = 400;
  float startSize = 24;  // local units; shrinks to 0 over a particle's life
  float gravity = -400;  // added to the vertical speed each second
  float spreadDegrees = 360;  // fan of directions, centred on straight up
  bool playOnAwake = false;
  bool drawsInWorld = false;
  uint32_t seed = 0;  // 0: derived from the creation order

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Emits a fresh burst, dropping what is left of the last one.
  void Play();
  // Drops every particle at once.
  void Clear();
  bool isPlaying() const { return block_ != ParticlePool::kNoBlock; }
  // True while any particle of the burst lives.
  bool IsAlive() const;
  int particleCount() const;

  bool DrawsInWorld() const override { return drawsInWorld; }
  void Draw(DrawContext& context) override;

 private:
  float Random01();

  int block_ = ParticlePool::kNoBlock;
  uint32_t rng_ = 0;
};

}  // namespace Velmora::Platform
