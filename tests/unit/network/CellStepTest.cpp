// Cells stepped by the dispatcher from its compact records, against a twin cell stepped
// by calling its own methods every frame: the flags, the burst and where the dot shows
// must agree frame by frame, whether dot and burst are drawn by the pool's batches or by
// themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "../platform/RecordingScene.h"
#include "core/EventHandler.h"
#include "network/Cell.h"
#include "network/CellBursts.h"
#include "network/CellDots.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora {
namespace {

class CellStepping : public Platform::Testing::RecordingScene {
 protected:
  CellStepping() { world->CreateObject("Dispatcher").AddComponent<EventHandler>(); }
  ~CellStepping() override { EventHandler::ResetStatics(); }

  // A cell with a drawn dot and burst, under `parent` (a pool, or none).
  Cell& MakeCell(Platform::Transform* parent) {
    Platform::GameObject& object = world->CreateObject("Cell", parent);
    Cell& c = object.AddComponent<Cell>();
    Platform::GameObject& dot = world->CreateObject("Dot", &object.transform());
    auto& dotSprite = dot.AddComponent<Platform::SpriteRenderer>();
    dotSprite.sprite = Platform::Sprite("art/dot.svg");
    dotSprite.size = {0.4f, 0.4f};
    dotSprite.sortingOrder = 40;
    Platform::GameObject& burst = world->CreateObject("Burst", &object.transform());
    auto& burstSprite = burst.AddComponent<Platform::SpriteRenderer>();
    burstSprite.sprite = Platform::Sprite("art/box.svg");
    burstSprite.sortingOrder = 41;
    c.cell = &dot;
    c.confettie = &burstSprite;
    c.isUsed = true;
    return c;
  }
  Platform::Transform& MakePool(const char* name, Platform::Vec3 at) {
    Platform::GameObject& pool = world->CreateObject(name);
    pool.transform().SetLocalPosition(at);
    pool.transform().SetLocalScale({1.5f, 1.5f, 1});
    return pool.transform();
  }
  static void StepByItsMethods(Cell& c) {
    if (c.isMoving) c.MoveCells();
    if (c.isScalling) c.ScaleUpConfettie();
    if (c.isFadding) c.FadeUpConfettie();
  }
  // The centres of the quads drawn last frame, sorted, so that two equal quads pair up.
  std::vector<Platform::Vec2> DrawnQuadCentres() const {
    std::vector<Platform::Vec2> centres;
    for (const auto& draw : device.draws) {
      for (std::size_t i = 0; i + 3 < draw.vertices.size(); i += 4) {
        Platform::Vec2 sum;
        for (std::size_t j = i; j < i + 4; ++j) sum = {sum.x + draw.vertices[j].x, sum.y + draw.vertices[j].y};
        centres.push_back({sum.x / 4, sum.y / 4});
      }
    }
    std::sort(centres.begin(), centres.end(), [](Platform::Vec2 a, Platform::Vec2 b) { return a.x < b.x; });
    return centres;
  }
};

TEST_F(CellStepping, DispatcherRecordsMatchTheCellsOwnStepsFrameByFrame) {
  struct Case {
    float travel;
    float dt;
    bool pooled;  // in a pool: the batch draws the dot
  };
  const Case cases[] = {
      {1.0f, 1.0f / 60, true},
      {1.0f, 1.0f / 60, false},
      {0.3f, 0.25f, true},  // long frames: a phase may end in the frame after it began
      {0.0f, 1.0f / 30, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "travel " << k.travel << " dt " << k.dt << " pooled " << k.pooled);
    EventHandler::ResetStatics();
    Platform::Transform* pool = k.pooled ? &MakePool("Pool", {0.5f, -0.25f, 0}) : nullptr;
    Platform::Transform* twinPool = k.pooled ? &MakePool("TwinPool", {0.5f, -0.25f, 0}) : nullptr;
    Cell& listed = MakeCell(pool);
    Cell& twin = MakeCell(twinPool);
    const Platform::Vec3 from{-2, 1, 0}, to{1.5f, -2, 0};
    Cell::ListForSteps(listed);
    listed.Init(k.travel, from, to, nullptr);
    twin.Init(k.travel, from, to, nullptr);

    const int frames = static_cast<int>((k.travel + 1.5f) / k.dt) + 2;
    bool sawBatch = false;
    for (int frame = 0; frame < frames && (twin.isUsed || listed.isUsed); ++frame) {
      SCOPED_TRACE(frame);
      Platform::RunFrame(world.world(), k.dt);
      StepByItsMethods(twin);
      ASSERT_EQ(listed.isMoving, twin.isMoving);
      ASSERT_EQ(listed.isScalling, twin.isScalling);
      ASSERT_EQ(listed.isFadding, twin.isFadding);
      ASSERT_EQ(listed.isUsed, twin.isUsed);
      EXPECT_EQ(listed.confettie->transform().localScale(), twin.confettie->transform().localScale());
      EXPECT_EQ(listed.confettie->color.a, twin.confettie->color.a);

      // The frame drew before the twin's step: drawn again, now that both have moved.
      device.ClearLog();
      Platform::Renderer::RenderFrame();
      if (!k.pooled) {
        const Platform::Vec3 a = listed.cell->transform().position(), b = twin.cell->transform().position();
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        continue;
      }
      sawBatch = sawBatch || listed.isMoving;
      // The twin's dot and burst draw themselves; the listed cell's only through the pool's
      // batches: the same quads twice, or nothing once the burst has faded.
      const std::vector<Platform::Vec2> drawn = DrawnQuadCentres();
      ASSERT_EQ(drawn.size() % 2, 0u) << drawn.size();
      for (std::size_t i = 0; i < drawn.size(); i += 2) {
        EXPECT_NEAR(drawn[i].x, drawn[i + 1].x, 0.01f) << i;
        EXPECT_NEAR(drawn[i].y, drawn[i + 1].y, 0.01f) << i;
      }
      if (twin.isMoving) {
        EXPECT_FALSE(drawn.empty());
      }
    }
    EXPECT_FALSE(listed.isUsed);
    EXPECT_FALSE(twin.isUsed);
    if (k.pooled && k.travel > 0) {
      EXPECT_TRUE(sawBatch);
      EXPECT_NE(pool->gameObject().GetComponent<CellDots>(), nullptr);
    }
    if (k.pooled) {
      EXPECT_NE(pool->gameObject().GetComponent<CellBursts>(), nullptr);
      EXPECT_FALSE(listed.confettie->enabled());  // not drawn twice
    }
  }
}

}  // namespace
}  // namespace Velmora
