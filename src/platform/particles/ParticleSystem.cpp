/*
 * Fills a pool block with a random burst and draws whatever the pool still counts as alive in it.
 * Play claims or reuses a block and writes its particles, the pool's Step ages them, Update
 * returns the block once none are left, and Draw reads positions straight from the pool. The link
 * between the two is block_, an index that is checked with holds() because a pool reset can
 * invalidate it.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/particles/ParticlePool.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteTextures.h"
#include "platform/scene/Transform.h"

namespace Velmora::Platform {

void ParticleSystem::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("sprite", sprite);
  f("sortingOrder", sortingOrder);
  f("burstCount", burstCount);
  f("minLifetime", minLifetime);
  f("maxLifetime", maxLifetime);
  f("minSpeed", minSpeed);
  f("maxSpeed", maxSpeed);
  f("startSize", startSize);
  f("gravity", gravity);
  f("spreadDegrees", spreadDegrees);
  f("playOnAwake", playOnAwake);
  f("drawsInWorld", drawsInWorld);
  f("seed", seed);
}

void ParticleSystem::OnEnable() {
  Graphic::OnEnable();  // joins the world's list of graphics to draw
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  ParticlePool& pool = ParticlePool::Instance();
  if (block_ == ParticlePool::kNoBlock) return;
  if (!pool.holds(block_)) {
    block_ = ParticlePool::kNoBlock;  // the pool was reset under us
    return;
  }
  if (pool.aliveIn(block_) == 0) Clear();
}

void ParticleSystem::OnDisable() {
  Graphic::OnDisable();
  Clear();
}
void ParticleSystem::OnDestroy() { Clear(); }

float ParticleSystem::Random01() {
  // xorshift32: a burst's look depends only on its seed, never on other bursts.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Dropping 8 bits leaves 24, which a float holds exactly, so the result is at least 0 and below
  // 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
  ParticlePool& pool = ParticlePool::Instance();
  // A replay overwrites the block already held instead of claiming a second one.
  if (!pool.holds(block_)) block_ = pool.Claim();
  // Xorshift never leaves the state 0, so 0 can mean "not seeded yet" and the derived seed is
  // forced odd. Later plays continue the sequence, so they differ from the first.
  if (rng_ == 0) {
    rng_ = seed != 0 ? seed : static_cast<uint32_t>(creationIndex() * 2654435761u) | 1u;
  }
  pool.SetGravity(block_, gravity);
  Particle* p = pool.block(block_);
  const int count = std::clamp(burstCount, 0, ParticlePool::kBlockSize);
  const float spread = std::clamp(spreadDegrees, 0.0f, 360.0f) * (3.14159265f / 180.0f);
  for (int i = 0; i < ParticlePool::kBlockSize; ++i) {
    Particle& q = p[i];
    // Slots beyond the count are wiped, or survivors of the previous burst would go on flying.
    if (i >= count) {
      q = Particle{};
      continue;
    }
    // The fan is centred on a quarter turn, straight up: a spread of 90 degrees gives angles from
    // 45 to 135.
    const float angle = 1.5707963f + (Random01() - 0.5f) * spread;
    const float speed = minSpeed + (maxSpeed - minSpeed) * Random01();
    q.x = 0;
    q.y = 0;
    q.vx = std::cos(angle) * speed;
    q.vy = std::sin(angle) * speed;
    q.age = 0;
    // The floor keeps life above 0, which would mark the slot free, and keeps Draw's division
    // valid.
    q.life = std::max(0.01f, minLifetime + (maxLifetime - minLifetime) * Random01());
    q.size = startSize;
  }
  // Set here, before any Step, so that Update does not take the new burst for a finished one.
  pool.SetAlive(block_, count);
  if (count == 0) Clear();
}

void ParticleSystem::Clear() {
  if (block_ == ParticlePool::kNoBlock) return;
  ParticlePool::Instance().Release(block_);
  block_ = ParticlePool::kNoBlock;
}

bool ParticleSystem::IsAlive() const { return particleCount() > 0; }

int ParticleSystem::particleCount() const {
  const ParticlePool& pool = ParticlePool::Instance();
  return pool.holds(block_) ? pool.aliveIn(block_) : 0;
}

void ParticleSystem::Draw(DrawContext& context) {
  ParticlePool& pool = ParticlePool::Instance();
  if (!pool.holds(block_) || pool.aliveIn(block_) == 0) return;
  const Affine2 toDevice = context.ToDevice(transform());
  const Sprite* picture = sprite.empty() ? nullptr : &sprite;
  // Particles shrink to nothing, so the picture is asked for at the burst's first size:
  // the texture then stays put instead of being remade smaller and larger with every burst.
  if (SpriteAsset* asset = picture ? picture->asset() : nullptr) {
    // The root of the determinant is the mean scale of the transform: axis scales of 2 and 8 give
    // 4.
    const float scale = std::sqrt(std::abs(toDevice.a * toDevice.d - toDevice.b * toDevice.c));
    SpriteTextures::Get(*asset, context.device, startSize * scale, context.frame);
  }
  const Particle* p = pool.block(block_);
  Color tint = color;
  for (int i = 0; i < ParticlePool::kBlockSize; ++i, ++p) {
    if (p->life <= 0) continue;
    // Falls from 1 to 0 over the life and drives both size and alpha: at age 0.5 of life 2 it is
    // 0.75, so a size of 24 draws as 18.
    const float left = 1 - p->age / p->life;
    const float s = p->size * left;
    tint.a = color.a * left;
    context.DrawSpriteRect(toDevice, Rect{p->x - s / 2, p->y - s / 2, s, s}, picture, tint);
  }
}

}  // namespace Velmora::Platform
