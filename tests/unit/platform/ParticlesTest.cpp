// The pooled particle bursts: movement and death, block reuse, and drawing in one batch.
#include <gtest/gtest.h>

#include "RecordingScene.h"
#include "platform/Engine.h"
#include "platform/particles/ParticlePool.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace Velmora::Platform {
namespace {

// Bursts in a world drawn to a recording device, from an empty particle pool.
class Particles : public Testing::RecordingScene {
 protected:
  Particles() { ParticlePool::Instance().Reset(); }
  ~Particles() override { ParticlePool::Instance().Reset(); }

  // Equal minimum and maximum lifetimes make all particles of a burst die in the same frame, and
  // zero gravity keeps speed out of the result unless a test sets it.
  ParticleSystem& AddBurst(Vec2 at, int count = 8, float life = 0.5f) {
    GameObject& object = world->CreateObject("Burst");
    object.transform().SetLocalPosition({at.x, at.y, 0});
    auto& burst = object.AddComponent<ParticleSystem>();
    burst.burstCount = count;
    burst.minLifetime = burst.maxLifetime = life;
    burst.drawsInWorld = true;
    burst.gravity = 0;
    return burst;
  }
  // With the default step of 0.25 s, a life of 0.5 s is over after two frames, and the block comes
  // back on the third.
  void Frames(int count, float dt = 0.25f) {
    for (int i = 0; i < count; ++i) RunFrame(world.world(), dt);
  }
};

TEST_F(Particles, AParticleRisesUnderGravityAndTheBurstEndsWhenItsLifeIsOver) {
  // Straight up at 100 units/s, pulled down by 200 units/s each second, living 1 s.
  ParticleSystem& burst = AddBurst({0, 0}, 1, 1);
  burst.spreadDegrees = 0;
  burst.minSpeed = burst.maxSpeed = 100;
  burst.gravity = -200;  // the others float
  burst.Play();
  // Frame one gives 100 - 200 * 0.25 = 50 for the speed, then 0 + 50 * 0.25 = 12.5 for the height.
  // Frame two brings the speed to 0 and leaves the height; frame three gives -50 and 12.5 - 12.5 =
  // 0.
  struct Step {
    float vy, y;
  };
  // Speed first, then position, per 0.25 s frame.
  for (const Step s : {Step{50, 12.5f}, Step{0, 12.5f}, Step{-50, 0}}) {
    Frames(1);
    const Particle& p = ParticlePool::Instance().block(0)[0];
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_FLOAT_EQ(p.vy, s.vy);
    EXPECT_FLOAT_EQ(p.y, s.y);
    EXPECT_TRUE(burst.IsAlive());
  }
  Frames(1);  // 1 s: its life is over
  EXPECT_FALSE(burst.IsAlive());
  EXPECT_EQ(burst.particleCount(), 0);
  Frames(1);  // the next frame hands the block back
  EXPECT_FALSE(burst.isPlaying());
  EXPECT_EQ(ParticlePool::Instance().claimedBlocks(), 0);
}

TEST_F(Particles, RepeatedBurstsReuseTheBlocksOfTheFirstOnes) {
  struct Case {
    int atOnce;  // bursts playing together
    int rounds;
  };
  for (const Case c : {Case{1, 20}, Case{3, 10}, Case{12, 5}}) {
    SCOPED_TRACE(c.atOnce);
    // Each case needs an empty pool, or blocks grown by the case before it would hide growth in
    // this one.
    ParticlePool::Instance().Reset();
    std::vector<ParticleSystem*> bursts;
    for (int i = 0; i < c.atOnce; ++i) bursts.push_back(&AddBurst({0, 0}));
    int blocksAfterWarmUp = -1, growthsAfterWarmUp = -1;
    for (int round = 0; round < c.rounds; ++round) {
      for (ParticleSystem* b : bursts) b->Play();
      EXPECT_EQ(ParticlePool::Instance().claimedBlocks(), c.atOnce);
      Frames(3);  // 0.75 s: every particle of 0.5 s has died and its block is back
      EXPECT_EQ(ParticlePool::Instance().claimedBlocks(), 0);
      if (round == 0) {
        blocksAfterWarmUp = ParticlePool::Instance().blockCount();
        growthsAfterWarmUp = ParticlePool::Instance().growths();
      }
    }
    // The first round may grow the pool to one block per simultaneous burst. Later rounds must
    // leave both the block count and the growth count as they were.
    EXPECT_EQ(blocksAfterWarmUp, c.atOnce);
    EXPECT_EQ(ParticlePool::Instance().blockCount(), blocksAfterWarmUp);
    EXPECT_EQ(ParticlePool::Instance().growths(), growthsAfterWarmUp);
    for (ParticleSystem* b : bursts) world->Destroy(b->gameObject());
    Frames(1);
  }
}

TEST_F(Particles, ReplayingMidBurstRestartsInTheSameBlockAndSwitchingOffDropsIt) {
  ParticleSystem& burst = AddBurst({0, 0}, 10, 1);
  burst.Play();
  Frames(2);
  // Half of the one-second life has passed here. Without a restart the particles would reach 1.25
  // s after the three frames below, so being alive then shows that their ages began again.
  burst.Play();
  EXPECT_EQ(ParticlePool::Instance().claimedBlocks(), 1);
  EXPECT_EQ(burst.particleCount(), 10);
  Frames(3);  // 0.75 s of the second burst: still alive
  EXPECT_TRUE(burst.IsAlive());
  // The block is handed back inside SetActive, with no frame in between.
  burst.gameObject().SetActive(false);
  EXPECT_FALSE(burst.isPlaying());
  EXPECT_EQ(ParticlePool::Instance().claimedBlocks(), 0);
}

TEST_F(Particles, ABurstTooBigForABlockIsCutToTheBlock) {
  ParticleSystem& burst = AddBurst({0, 0}, ParticlePool::kBlockSize * 3);
  burst.Play();
  EXPECT_EQ(burst.particleCount(), ParticlePool::kBlockSize);
}

using ParticleDrawing = Particles;

TEST_F(ParticleDrawing, OverlappingBurstsOfOnePictureAreOneDrawCallAndAPlainOneAnother) {
  for (float x : {-0.5f, 0.0f, 0.5f}) {
    ParticleSystem& burst = AddBurst({x, 0}, 16, 1);
    burst.sprite = Sprite("art/box.svg");
    burst.startSize = 0.3f;
    burst.minSpeed = burst.maxSpeed = 0.5f;
    burst.Play();
  }
  ParticleSystem& plain = AddBurst({0, 0}, 5, 1);
  plain.startSize = 0.3f;
  plain.minSpeed = plain.maxSpeed = 0.5f;
  plain.Play();
  Frames(1);
  ASSERT_EQ(plain.particleCount(), 5);
  // Only the draws of the RenderFrame call below should be counted.
  device.draws.clear();
  Renderer::RenderFrame();
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_EQ(device.FileOf(device.draws[0].texture), "box.svg");
  // Three bursts of 16 particles at four vertices each make 192 vertices in a single draw.
  EXPECT_EQ(device.draws[0].vertices.size(), 3u * 16 * 4);
  EXPECT_EQ(device.draws[1].vertices.size(), 5u * 4);
  // A quarter of a one-second life gone: three quarters of the size and of the alpha.
  const Vertex& a = device.draws[1].vertices[0];
  const Vertex& c = device.draws[1].vertices[2];
  // Vertices 0 and 2 are a quad's width apart, here 0.3 * 0.75 * 96 = 21.6. The alpha works out at
  // 191.25, so the tolerance of 1 accepts the whole numbers on either side.
  EXPECT_NEAR(c.x - a.x, 0.3f * 0.75f * 96, 0.01f);
  EXPECT_NEAR(a.color.a, 255 * 0.75f, 1);
}

}  // namespace
}  // namespace Velmora::Platform
